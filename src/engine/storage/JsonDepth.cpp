/*
 * Scans the text once with a counter instead of recursion, so the check itself uses constant stack
 * however deep the nesting goes.
 */
#include "engine/storage/JsonDepth.h"

namespace jw::storage {

bool JsonDepth::Within(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and a third "[" stops the scan.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace jw::storage
