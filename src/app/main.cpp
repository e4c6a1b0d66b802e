// jellyword: parse the flags and hand over to the app.

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = jw::app::ParseOptions(args);
    // Checked before help, so a parse error ends with 64 and the usage on stderr even if help was
    // also asked for.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "jellyword: %s\n\n%s", parsed.error.c_str(), jw::app::UsageText().c_str());
        return 64;
    }
    // Warnings go to stderr and do not stop the run.
    for (const auto& warning : parsed.warnings) std::fprintf(stderr, "jellyword: warning: %s\n", warning.c_str());
    if (parsed.options.help) {
        std::fputs(jw::app::UsageText().c_str(), stdout);
        return 0;
    }
    return jw::app::RunApp(parsed.options);
}
