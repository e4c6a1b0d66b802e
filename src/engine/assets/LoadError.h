#pragma once
// The one error a scene, template or build-list file raises when it cannot be loaded. Its message
// says where (file, object path, component type, field) and what was expected, so a content author
// can fix the file without a debugger.

#include <stdexcept>
#include <string>

namespace jw::assets {

struct LoadLocation {
    std::string file;
    std::string object;     // "Canvas/WinScreen", empty when the error is about the whole file
    std::string component;  // the component's type name
    std::string field;      // "_list[2]._x"
};

class LoadError : public std::runtime_error {
public:
    LoadError(LoadLocation where, const std::string& problem);

    const LoadLocation& where() const { return _where; }
    const std::string& problem() const { return _problem; }

    // "file: object 'A/B', component 'C', field 'f': problem", leaving out the parts not known.
    static std::string Format(const LoadLocation& where, const std::string& problem);

private:
    LoadLocation _where;
    std::string _problem;
};

}  // namespace jw::assets
