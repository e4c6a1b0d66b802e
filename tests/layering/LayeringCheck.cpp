/*
 * Finds the quoted includes in each top folder of the scope and turns those that break the
 * declared layering into one line of text each. For an include that points into the tree, the
 * manifest names the folder that owns each end, and the two are compared for declaration and
 * floor. The same pass gathers edges between the folders right under the top, and the cycle search
 * runs over them once all files of that top are read.
 */
#include "LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace jw::layering {
namespace {

struct Include {
    std::string file;  // under src/, "engine/ui/Text.cpp"
    int line;
    std::string path;  // as written, "engine/render/Font.h"
};

std::vector<Include> ReadIncludes(const std::filesystem::path& srcRoot, const std::string& top) {
    // Only a quoted include at the start of a line, after blanks at most, matches; one in angle
    // brackets or behind // is passed over.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    const std::filesystem::path root = srcRoot / top;
    // The recursive iterator would throw on a folder that is not there, and a scope may name a top
    // the tree lacks.
    if (!std::filesystem::is_directory(root)) return out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting gives the faults the same order on every run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string text;
        std::smatch match;
        for (int number = 1; std::getline(in, text); ++number) {
            if (std::regex_search(text, match, kInclude))
                out.push_back({path.lexically_relative(srcRoot).generic_string(), number, match[1]});
        }
    }
    return out;
}

// Without a slash, find gives npos and the whole text comes back, which is how Faults tells a bare
// header name from a path.
std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

// The folder right under `top` that `path` lies in ("game/core" for "game/core/Letter.h").
std::string SubFolder(const std::string& path, const std::string& top) {
    // The slash is part of the comparison, so the top "game" does not take in "gameplay/A.h".
    if (path.compare(0, top.size() + 1, top + "/") != 0) return {};
    const auto end = path.find('/', top.size() + 1);
    // A file right under the top has no second slash and gives an empty name, which keeps it out
    // of the cycle search.
    return end == std::string::npos ? std::string() : path.substr(0, end);
}

void FindCycles(const std::map<std::string, std::set<std::string>>& edges, std::vector<std::string>& faults) {
    // Depth first; a back edge closes a cycle, reported once by its smallest folder first.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::vector<std::string>> seen;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        if (const auto it = edges.find(folder); it != edges.end()) {
            for (const std::string& next : it->second) {
                // The next folder is still on the path, so the path from there on is the cycle:
                // with a, b, c walked and an edge from c to a, all three are taken.
                if (state[next] == 1) {
                    std::vector<std::string> cycle(std::find(path.begin(), path.end(), next), path.end());
                    // Turned to start at its smallest name, so b, c, a becomes a, b, c and one
                    // cycle has one spelling in the set.
                    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
                    if (!seen.insert(cycle).second) continue;
                    std::string text = "folder cycle: ";
                    for (const std::string& f : cycle) text += f + " -> ";
                    faults.push_back(text + cycle.front());
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        // Done: a later arrival neither walks this folder again nor takes it for part of the
        // current path.
        state[folder] = 2;
    };
    // Each folder with an outgoing edge is tried as a start, since the graph may fall into
    // separate pieces; a folder with none cannot lie on a cycle.
    for (const auto& [folder, _] : edges)
        if (state[folder] == 0) visit(folder);
}

}  // namespace

std::vector<std::string> LayeringCheck::Faults(const std::filesystem::path& srcRoot, const ModuleManifest& manifest,
                                               const std::vector<std::string>& scope) {
    std::vector<std::string> faults;
    for (const std::string& top : scope) {
        std::map<std::string, std::set<std::string>> folderEdges;
        std::set<std::string> ownerless;
        for (const Include& include : ReadIncludes(srcRoot, top)) {
            const std::string where =
                "src/" + include.file + ":" + std::to_string(include.line) + ": includes \"" + include.path + "\"";
            // Only paths into the tree's own top folders name modules; the rest (system, generated
            // headers, a test's own) are none of the layering's business.
            if (!std::filesystem::is_directory(srcRoot / FirstPart(include.path)) ||
                FirstPart(include.path) == include.path)
                continue;
            const Module* owner = manifest.Owner(include.file);
            if (!owner) {
                // Reported once per file, however many includes it has.
                if (ownerless.insert(include.file).second)
                    faults.push_back("src/" + include.file + ": lies in no module the build declares");
                continue;
            }
            // Asks for the folder, not the module, because a folder that is only declared has no
            // module entry and is still a valid target.
            const std::string target = manifest.OwnerFolder(include.path);
            if (target.empty()) {
                faults.push_back(where + ", which lies in no module the build declares");
                continue;
            }
            if (target != owner->folder) {
                if (!owner->declared.count(target))
                    faults.push_back(where + ", but " + owner->folder + " does not declare " + target);
                // Null for a folder that is only declared. The floor rule needs a number at both
                // ends and lets equal floors pass; it is checked apart from the declaration, so
                // one include can earn both faults.
                const Module* used = manifest.Owner(include.path);
                if (owner->floor && used && used->floor && *used->floor > *owner->floor)
                    faults.push_back(where + ": up a floor, from " + owner->folder + " (" +
                                     std::to_string(*owner->floor) + ") to " + target + " (" +
                                     std::to_string(*used->floor) + ")");
            }
            const std::string from = SubFolder(include.file, top), to = SubFolder(include.path, top);
            // Includes that leave the top, such as one from game into engine, add no edge.
            if (!from.empty() && !to.empty() && from != to) folderEdges[from].insert(to);
        }
        FindCycles(folderEdges, faults);
    }
    return faults;
}

}  // namespace jw::layering
