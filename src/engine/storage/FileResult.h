// The outcome of a file operation: success, or one sentence naming the step, the file and the reason.
#pragma once

#include <string>
#include <utility>

namespace jw::storage {

struct FileResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }

    static FileResult Ok() { return {}; }
    static FileResult Fail(std::string message) { return {false, std::move(message)}; }
};

}  // namespace jw::storage
