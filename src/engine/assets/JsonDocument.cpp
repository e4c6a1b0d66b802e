/*
 * Reads content files and parses them more strictly than the JSON library does by itself,
 * reporting problems as LoadError under the display name the caller gives. ReadFile limits the
 * size before loading the bytes; Parse then limits nesting and refuses repeated keys through a
 * callback that runs during parsing. Describe renders a value briefly for error messages.
 */
#include "engine/assets/JsonDocument.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/assets/LoadError.h"

namespace jw::assets {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kDescribeChars = 60;

// Thrown from inside the parser callback, turned into a LoadError outside it.
struct Refusal {
    std::string problem;
};

}  // namespace

Json JsonDocument::Parse(std::string_view text, const std::string& file) {
    // keysAt[d] holds the keys seen so far in the object whose members sit at depth d.
    std::vector<std::set<std::string>> keysAt;
    // The parser calls this at each step, with depth counting the containers open around the
    // event. Returning true keeps the value; a refusal leaves by exception.
    const auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        const auto d = static_cast<std::size_t>(depth);
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (depth >= kMaxDepth) throw Refusal{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
                if (event == Json::parse_event_t::object_start) {
                    // An object that starts at depth d reports its keys at d + 1. In {"a":{"b":1}}
                    // the root starts at 0 and "a" comes at 1, the inner object starts at 1 and
                    // "b" comes at 2.
                    if (keysAt.size() <= d + 1) keysAt.resize(d + 2);
                    // Siblings share a depth, so the set is emptied at each object start;
                    // otherwise [{"a":1},{"a":2}] would count as a repeated key.
                    keysAt[d + 1].clear();
                }
                break;
            case Json::parse_event_t::key:
                if (keysAt.size() <= d) keysAt.resize(d + 1);
                // insert reports false for a key already in the set. The library alone would
                // accept the repeat without an error.
                if (!keysAt[d].insert(parsed.get<std::string>()).second)
                    throw Refusal{"key \"" + parsed.get<std::string>() + "\" appears twice in one object"};
                break;
            default:
                break;
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const Refusal& r) { throw LoadError({file}, r.problem); } catch (const Json::exception& e) {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string what = e.what();
        if (const auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        throw LoadError({file}, "not valid JSON: " + what);
    }
}

std::string JsonDocument::Describe(const Json& value) {
    if (value.is_object()) return value.empty() ? "an empty object" : "an object";
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw while an error message is being built.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kDescribeChars) text = text.substr(0, kDescribeChars) + "...";
    return text;
}

std::string JsonDocument::ReadFile(const std::string& path, const std::string& file) {
    std::error_code ec;
    // The size is checked before any content is read, so an oversized file costs no memory. A file
    // of exactly 67108864 bytes still passes.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw LoadError({file}, "cannot be read: " + ec.message());
    if (size > kMaxFileBytes)
        throw LoadError({file}, "is " + std::to_string(size) + " bytes, more than a content file may be");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError({file}, "cannot be opened");
    std::ostringstream text;
    // An empty file yields an empty string here, which Parse then reports as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) throw LoadError({file}, "read failed");
    return std::move(text).str();
}

}  // namespace jw::assets
