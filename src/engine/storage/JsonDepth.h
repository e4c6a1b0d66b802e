// How deeply a JSON text nests, measured on the raw text before any parser builds (or a printer
// recurses through) a tree from it: the way a data file of ours is refused before a hostile nesting
// can run anything out of stack.
#pragma once

#include <string_view>

namespace jw::storage {

class JsonDepth {
public:
    // Our data files nest two or three levels; this leaves room for any hand edit.
    static constexpr int kMaxDepth = 64;

    // True when no array or object in `text` sits more than `maxDepth` levels deep. Brackets inside
    // strings do not count; the text need not be valid JSON (the parser says what else is wrong).
    static bool Within(std::string_view text, int maxDepth = kMaxDepth);
};

}  // namespace jw::storage
