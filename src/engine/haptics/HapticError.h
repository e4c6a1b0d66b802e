#pragma once
// What the haptics module throws: a clip file it cannot read (naming the file and the field) or a
// platform class that is not there.

#include <stdexcept>

namespace jw::haptics {

class HapticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace jw::haptics
