/*
 * Runs the layering check on small trees written to a scratch folder, then on the real source
 * tree. A made-up case writes its files through Tree, parses a manifest given as text and compares
 * the fault with the exact message expected. The real-tree tests read this build's manifest
 * instead and expect no faults. A Tree has to stay alive until its check is done, because its
 * destructor deletes the files.
 */
#include "LayeringCheck.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace jw::layering {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path under src/, text

// A small source tree in a scratch folder, removed afterwards.
class Tree {
public:
    explicit Tree(const Files& files) {
        // The counter tells apart the trees of one process, the process id those of test processes
        // running side by side.
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("jw-layering-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        for (const auto& [path, text] : files) {
            // Makes all missing parents and accepts those already there, so several files may
            // share a folder.
            std::filesystem::create_directories((_root / path).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the check reads it.
            std::ofstream(_root / path) << text;
        }
    }
    ~Tree() {
        // The form with an error code does not throw when a file cannot be removed; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    const std::filesystem::path& root() const { return _root; }

private:
    std::filesystem::path _root;
};

// Puts each fault on its own line for the message of a failed expectation.
std::string Faults(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    return text;
}

// The engine modules have no floor, so the floor rule applies only among the game folders. That
// game/core does not declare engine/render is what the first fault case below rests on.
const char* const kManifest =
    "# module floor declared-modules...\n"
    "engine/core - \n"
    "engine/render - engine/core\n"
    "game/core 0 engine/core\n"
    "game/mechanics 1 engine/core game/core\n"
    "game/levels 2 engine/render game/core game/mechanics\n";

// Everything a clean tree may do: its own headers, declared modules, a floor down, headers that
// name no module (generated, system).
const Files kClean = {
    {"engine/core/Object.h", "#pragma once\n"},
    {"engine/core/Object.cpp", "#include \"engine/core/Object.h\"\n#include <vector>\n"},
    {"engine/render/Mesh.h", "#pragma once\n#include \"engine/core/Object.h\"\n"},
    {"game/core/Letter.h", "#pragma once\n#include \"engine/core/Object.h\"\n"},
    {"game/mechanics/Sling.h", "#pragma once\n#include \"game/core/Letter.h\"\n"},
    {"game/levels/Flow.cpp",
     "#include \"game/mechanics/Sling.h\"\n#include \"engine/render/Mesh.h\"\n#include \"BuildVersion.h\"\n"},
};

TEST(LayeringCheck, ACleanTreeHasNoFaults) {
    const Tree tree(kClean);
    const auto faults =
        LayeringCheck::Faults(tree.root(), ModuleManifest::Parse(kManifest, "manifest"), {"engine", "game"});
    EXPECT_TRUE(faults.empty()) << Faults(faults);
}

TEST(LayeringCheck, NamesEachFaultWhereItIs) {
    struct Case {
        const char* fault;
        std::string manifest;
        Files extra;
        const char* expected;
    };
    const Case cases[] = {
        {"an include of a module the includer does not declare",
         kManifest,
         {{"game/core/Draw.cpp", "#include \"game/core/Letter.h\"\n\n#include \"engine/render/Mesh.h\"\n"}},
         "src/game/core/Draw.cpp:3: includes \"engine/render/Mesh.h\", but game/core does not declare engine/render"},
        {"an include of a folder that is no module",
         kManifest,
         {{"engine/sound/Clip.h", "#pragma once\n"}, {"engine/render/Play.cpp", "#include \"engine/sound/Clip.h\"\n"}},
         "src/engine/render/Play.cpp:1: includes \"engine/sound/Clip.h\", which lies in no module the build declares"},
        // Declared, so only the floor is wrong.
        {"an include up a floor",
         "engine/core - \ngame/core 0 engine/core game/levels\ngame/levels 2 engine/core\n",
         {{"game/core/Hint.cpp", "#include \"game/levels/Flow.h\"\n"}, {"game/levels/Flow.h", "#pragma once\n"}},
         "src/game/core/Hint.cpp:1: includes \"game/levels/Flow.h\": up a floor, from game/core (0) to game/levels "
         "(2)"},
        // Declared and without floors, so only the cycle is wrong.
        {"a folder cycle",
         "game/a - game/b\ngame/b - game/c\ngame/c - game/a\n",
         {{"game/b/B.h", "#include \"game/c/C.h\"\n"},
          {"game/a/A.h", "#include \"game/b/B.h\"\n"},
          {"game/c/C.h", "#include \"game/a/A.h\"\n"}},
         "folder cycle: game/a -> game/b -> game/c -> game/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Cases on the shared manifest add their file to the clean tree. Those with a manifest of
        // their own start empty, since the clean files would lie in modules it does not declare
        // and add faults.
        Files files = c.manifest == kManifest ? kClean : Files{};
        files.insert(files.end(), c.extra.begin(), c.extra.end());
        const Tree tree(files);
        const auto faults =
            LayeringCheck::Faults(tree.root(), ModuleManifest::Parse(c.manifest, "manifest"), {"engine", "game"});
        // Exactly one fault shows that the case breaks no second rule. It has to be an ASSERT,
        // because the next line reads the first element.
        ASSERT_EQ(faults.size(), 1u) << Faults(faults);
        EXPECT_EQ(faults[0], c.expected);
    }
}

TEST(LayeringCheck, AManifestLineItCannotReadNamesTheFileAndLine) {
    // The inner catch checks the text and throws on, so that EXPECT_THROW still sees the type; a
    // parse that succeeds fails the outer check.
    EXPECT_THROW(
        {
            try {
                ModuleManifest::Parse("engine/core -\ngame/core first\n", "build/modules/manifest.txt");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "build/modules/manifest.txt:2: floor 'first': expected a whole number or -");
                throw;
            }
        },
        std::runtime_error);
}

// The real tree against the declarations of this build.
std::vector<std::string> RealTreeFaults(const std::vector<std::string>& scope) {
    // Read throws when the manifest is missing, so these tests then fail instead of passing on an
    // empty one.
    return LayeringCheck::Faults(std::filesystem::path(JW_SOURCE_DIR) / "src", ModuleManifest::Read(JW_MODULE_MANIFEST),
                                 scope);
}

// Fails on a cycle between engine folders too, since those are looked for in each top of the
// scope.
TEST(LayeringRealTree, TheEngineAndTheAppIncludeOnlyTheModulesTheyDeclare) {
    const auto faults = RealTreeFaults({"engine", "app"});
    EXPECT_TRUE(faults.empty()) << Faults(faults);
}

// Two folders on the same floor pass the floor rule in both directions; only the cycle search
// stops them from including each other.
TEST(LayeringRealTree, TheGameFloorsIncludeDownwardOnlyAndWithoutCycles) {
    const auto faults = RealTreeFaults({"game"});
    EXPECT_TRUE(faults.empty()) << Faults(faults);
}

}  // namespace
}  // namespace jw::layering
