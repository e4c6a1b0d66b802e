/*
 * Feeds faulty scene files to the loader and checks that the LoadError says where the fault is and
 * that the scene is left empty. A table covers files with one fault each, comparing the file,
 * object, component and field of the error separately. Further tests check one message in full,
 * the undoing of many objects after a late fault, and the two limits on nesting. All of them load
 * through the fixture, which is why the file is called "test.json" throughout.
 */
#include <string>

#include "LoaderFixture.h"
#include "engine/assets/LoadError.h"

namespace jw::test {
namespace {

using assets::LoadError;

// The object, component and field are compared exactly with the location the error carries, the
// problem only as a part of the message.
struct BadFile {
    const char* what;  // the fault, for the failure message
    std::string text;
    const char* object;
    const char* component;
    const char* field;
    const char* problem;  // a part of the message
};

// One object "A" with the given components, as a scene file.
std::string WithComponents(const std::string& components) {
    // The text is pasted between the brackets as it stands, so it must be valid JSON there unless
    // the fault is meant to be in the syntax. "A" is the only root and has no children, so a path
    // such as "A/Nope" leads nowhere.
    return R"({"objects": [{"name": "A", "components": [)" + components + R"(]}]})";
}
std::string EverythingWith(const std::string& fields) {
    return WithComponents(R"({"type": "Everything", "fields": {)" + fields + "}}");
}

// An object is located by its path of names, or by its index while it has no usable name, as in
// "objects[0]" and "A/children[1]". A fault in a component entry itself is located by the field
// "components[0]"; once its fields are being read, the component's type is given and the field can
// be a nested path such as "stats[1].mana". Numeric rows lie outside what the field can hold:
// layer 32 is one above 31, 3000000000 exceeds the int maximum of 2147483647, and 1e39 exceeds the
// float maximum of about 3.4e38.
const BadFile kBadFiles[] = {
    {"broken syntax", R"({"objects": [)", "", "", "", "not valid JSON"},
    {"not an object at the top", "[]", "", "", "", R"(expected {"objects": [...]})"},
    {"an unknown top-level key", R"({"objects": [], "extra": 1})", "", "", "extra", R"(expected only "objects")"},
    {"a key twice", R"({"objects": [{"name": "A", "name": "B"}]})", "", "", "", R"(key "name" appears twice)"},
    {"an object that is a number", R"({"objects": [12]})", "objects[0]", "", "",
     "expected an object description, got 12"},
    {"no name", R"({"objects": [{"tag": "x"}]})", "objects[0]", "", "name", "expected a name"},
    {"a slash in a name", R"({"objects": [{"name": "a/b"}]})", "objects[0]", "", "name", "without '/'"},
    {"an unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "A", "", "colour",
     "'object' has no such field"},
    {"layer 32", R"({"objects": [{"name": "A", "layer": 32}]})", "A", "", "layer", "from 0 to 31, got 32"},
    {"layer -1", R"({"objects": [{"name": "A", "layer": -1}]})", "A", "", "layer", "from 0 to 31"},
    {"a layer that is text", R"({"objects": [{"name": "A", "layer": "six"}]})", "A", "", "layer",
     R"(expected a whole number between -2147483648 and 2147483647, got "six")"},
    {"active as a number", R"({"objects": [{"name": "A", "active": 1}]})", "A", "", "active",
     "expected true or false, got 1"},
    {"a short position", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", "A", "",
     "transform.position", "expected an array of 3 numbers, got [1,2]"},
    {"an unknown transform key", R"({"objects": [{"name": "A", "transform": {"rotation": [0, 0, 0]}}]})", "A", "",
     "transform.rotation", "'transform' has no such field"},
    {"children not an array", R"({"objects": [{"name": "A", "children": {}}]})", "A", "", "children",
     "expected an array of objects"},
    {"a bad child", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": 3}]}]})", "A/children[1]", "",
     "name", "expected a name (a string), got 3"},
    {"an unknown component type", WithComponents(R"({"type": "Camera"})"), "A", "", "components[0]",
     "unknown component type 'Camera'"},
    {"a Transform component", WithComponents(R"({"type": "Transform"})"), "A", "", "components[0]",
     "given by the object's \"transform\""},
    {"a component without a type", WithComponents(R"({"fields": {}})"), "A", "", "components[0]",
     R"(expected a "type")"},
    {"fields not an object", WithComponents(R"({"type": "Marker", "fields": []})"), "A", "", "components[0]",
     R"(expected "fields" to be an object)"},
    {"an unknown field", WithComponents(R"({"type": "Marker", "fields": {"valeu": 1}})"), "A", "Marker", "valeu",
     "'Marker' has no such field (it has value)"},
    {"text for an int", WithComponents(R"({"type": "Marker", "fields": {"value": "x"}})"), "A", "Marker", "value",
     R"(got "x")"},
    {"a fraction for an int", EverythingWith(R"("count": 2.5)"), "A", "Everything", "count", "expected a whole number"},
    {"an int beyond int", EverythingWith(R"("count": 3000000000)"), "A", "Everything", "count",
     "expected a whole number"},
    {"a float beyond float", EverythingWith(R"("ratio": 1e39)"), "A", "Everything", "ratio", "within float range"},
    {"a number for a string", EverythingWith(R"("label": 4)"), "A", "Everything", "label", "expected a string, got 4"},
    {"a long vector", EverythingWith(R"("v2": [1, 2, 3])"), "A", "Everything", "v2", "expected an array of 2 numbers"},
    {"text in a vector", EverythingWith(R"("v3": [1, "2", 3])"), "A", "Everything", "v3",
     "expected an array of 3 numbers"},
    {"a zero rotation", EverythingWith(R"("rot": [0, 0, 0, 0])"), "A", "Everything", "rot", "non-zero length"},
    {"a bad struct member", EverythingWith(R"("stat": {"hp": true})"), "A", "Everything", "stat.hp", "got true"},
    {"an unknown struct member", EverythingWith(R"("stats": [{}, {"mana": 1}])"), "A", "Everything", "stats[1].mana",
     "'stats[1]' has no such field"},
    {"a bad list element", EverythingWith(R"("numbers": [1, "2"])"), "A", "Everything", "numbers[1]", R"(got "2")"},
    {"an object for a list", EverythingWith(R"("numbers": {})"), "A", "Everything", "numbers",
     "expected an array, got an empty object"},
    {"a number for a reference", EverythingWith(R"("target": 12)"), "A", "Everything", "target",
     "expected a path to an object, or null, got 12"},
    {"a dangling path", EverythingWith(R"("target": "A/Nope")"), "A", "Everything", "target", "nothing is at 'A/Nope'"},
    {"a path into another root", EverythingWith(R"("targets": ["Elsewhere/X"])"), "A", "Everything", "targets[0]",
     "nothing is at 'Elsewhere'"},
    {"an empty path", EverythingWith(R"("target": "")"), "A", "Everything", "target", "nothing is at ''"},
    {"an object without the component", EverythingWith(R"("marker": "A")"), "A", "Everything", "marker",
     "with a 'Marker' component, but 'A' has none"},
    {"an asset for a reference", EverythingWith(R"("target": "asset:testmesh/cube")"), "A", "Everything", "target",
     R"(expected a path to an object or "asset:template/<name>")"},
    {"an unknown asset", EverythingWith(R"("mesh": "asset:testmesh/cone")"), "A", "Everything", "mesh",
     R"(unknown asset "asset:testmesh/cone")"},
    {"an asset of another kind", EverythingWith(R"("mesh": "asset:testclip/tone_a")"), "A", "Everything", "mesh",
     R"(expected an asset name "asset:testmesh/<name>")"},
    {"an asset the provider refuses", EverythingWith(R"("clip": "asset:testclip/beep")"), "A", "Everything", "clip",
     "unknown asset"},
    {"a path for an asset", EverythingWith(R"("meshes": ["cube"])"), "A", "Everything", "meshes[0]", R"(got "cube")"},
    {"a template name leaving the folder", EverythingWith(R"("target": "asset:template/../secret")"), "A", "Everything",
     "target", "is not a template name"},
    {"a missing template", EverythingWith(R"("target": "asset:template/none")"), "A", "Everything", "target",
     "no template 'none' (no file /"},
};

// GoogleTest builds a new fixture for each test, so tests do not share an engine or a scene, but
// the rows looped over inside one test do.
class LoadErrorTest : public LoaderFixture {};

TEST_F(LoadErrorTest, EachFaultIsRefusedNamingWhereItIsAndNothingStays) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        // Counted before each load, because a scene left behind by a failed load would not show in
        // the object count of the test scene.
        const auto scenesBefore = engine.scenes().scenes().size();
        try {
            Load(bad.text);
            ADD_FAILURE() << "loaded a file with " << bad.what;
            // Objects of a file that was wrongly accepted stay in the shared scene and can make
            // later rows fail their count too, so the first failure is the one to look at.
            continue;
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.where().file, "test.json");
            EXPECT_EQ(e.where().object, bad.object);
            EXPECT_EQ(e.where().component, bad.component);
            EXPECT_EQ(e.where().field, bad.field);
            EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file name.
            EXPECT_EQ(message.rfind("test.json: ", 0), 0u) << message;
        }
        EXPECT_EQ(scene.objectCount(), 0u) << "a failed file leaves nothing of itself";
        EXPECT_EQ(engine.scenes().scenes().size(), scenesBefore) << "nor a half-loaded template";
    }
}

TEST_F(LoadErrorTest, TheMessageReadsAsOneSentenceAboutTheFault) {
    try {
        // The line break falls between JSON tokens, where whitespace is allowed. The faulty object
        // is a child, so the message has to give the whole path "Canvas/WinScreen" and not just
        // the name.
        Load(R"({"objects": [{"name": "Canvas", "children": [{"name": "WinScreen",
            "components": [{"type": "Everything", "fields": {"target": 12}}]}]}]})");
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(),
                     "test.json: object 'Canvas/WinScreen', component 'Everything', field 'target': "
                     "expected a path to an object, or null, got 12");
    }
}

TEST_F(LoadErrorTest, AFaultFoundAfterEveryObjectWasMadeStillUndoesThemAllWithoutAHook) {
    std::string objects;
    // Makes W0 to W19, each with a child "C". Every entry ends in a comma because "Last" follows,
    // giving 41 objects in the file.
    for (int i = 0; i < 20; ++i)
        objects += R"({"name": "W)" + std::to_string(i) +
                   R"(", "components": [{"type": "Witness"}], "children": [{"name": "C"}]},)";
    // W3 exists but its only child is "C", so the path fails at its last step. The reference sits
    // in the last object, after all the others have been described.
    EXPECT_THROW(Load(R"({"objects": [)" + objects +
                      R"({"name": "Last", "components": [{"type": "Witness", "fields": {"peer": "W3/Gone"}}]}]})"),
                 LoadError);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_TRUE(Journal().empty()) << "no Awake or OnEnable for a file that failed";
    // The scene is still usable: a good file loads into it afterwards.
    EXPECT_EQ(Load(R"({"objects": [{"name": "Fine", "components": [{"type": "Witness"}]}]})").size(), 1u);
    // The entries carry no suffix: this Witness has no peer, and the fixture has made the test
    // scene the active one.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Fine.Awake", "Fine.OnEnable"}));
}

// Builds a single chain of levels + 1 objects. For 1 level the result is {"objects": [{"name":
// "L0", "children": [{"name": "L1"}]}]}: the first loop opens the children and the second closes
// them.
std::string NestedChildren(int levels) {
    std::string text = R"({"name": "L0")";
    for (int i = 1; i <= levels; ++i) text += R"(, "children": [{"name": "L)" + std::to_string(i) + "\"";
    for (int i = 1; i <= levels; ++i) text += "}]";
    return R"({"objects": [)" + text + "}]}";
}

TEST_F(LoadErrorTest, NestingIsLimitedSoAHostileFileCannotExhaustTheStack) {
    const int limit = assets::SceneFile::kMaxChildDepth;
    EXPECT_EQ(Load(NestedChildren(limit)).size(), 1u);
    // The root counts as an object but not as a level of children, hence the extra one.
    EXPECT_EQ(scene.objectCount(), static_cast<std::size_t>(limit + 1));
    // Empties the scene so that the count of zero further down speaks only for the refused file.
    scene.DestroyAllNow();

    try {
        Load(NestedChildren(limit + 1));
        FAIL() << "accepted children nested beyond the limit";
    } catch (const LoadError& e) {
        // The number is spelled out in the expected text, so a change to kMaxChildDepth has to be
        // made here as well.
        EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
    }
    EXPECT_EQ(scene.objectCount(), 0u);

    // Raw JSON nesting far beyond anything the loader would reach is stopped while parsing.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // This is a separate limit, on JSON levels. A child level costs two of them, an array and an
    // object, so 65 child levels need 3 + 2 * 65 = 133. That is below 256, and so the file above
    // is refused for its children and not by this limit.
    try {
        Load(EverythingWith(R"("grid": )" + deep));
        FAIL() << "accepted 200000 nested arrays";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 256 levels"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace jw::test
