// The picker and the menu's mechanic entries: a scene opens by build index at normal speed even
// when it was left paused, a bad index loads nothing, and an entry shows its mechanic's level or
// that its scene is not in the build yet.

#include <fstream>

#include "ShellFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Mechanic.h"
#include "game/shell/MechanicEntry.h"
#include "game/shell/MechanicsPicker.h"

namespace jw::game::test {
namespace {

// Opens small generated scenes through the picker and through menu entries. The constructor writes
// two scene files, each with one root object named after its file, and makes them the build list,
// so the root's name tells which scene is open. Loads are requested first and take effect in a
// later frame, so the tests run a frame before they look.
class PickerTest : public ShellFixture {
protected:
    PickerTest() {
        for (const char* name : {"first", "second"}) {
            const auto file = dataDir / (std::string(name) + ".json");
            // For "first" the file reads {"objects": [{"name": "first"}]}. The stream is a
            // temporary, so the file is closed and complete by the end of this statement.
            std::ofstream(file) << R"({"objects": [{"name": ")" << name << R"("}]})";
            build.push_back(file.string());
        }
        engine->scenes().SetBuildList(build);
    }
    MechanicEntry& MakeEntry(Mechanic mechanic, const std::string& scenePath, ui::Text*& label) {
        GameObject& go = Make("Entry");
        go.AddComponent<ui::Button>();
        auto* picker = go.AddComponent<MechanicsPicker>();
        auto* entry = go.AddComponent<MechanicEntry>();
        GameObject& labelObject = Make("Level", &go);
        // Make returns its objects switched off, and activating the parent later does not change a
        // child's own flag.
        labelObject.SetActive(true);
        label = labelObject.AddComponent<ui::Text>();
        // Fills two plain fields by their editor names, as SetRef does for references, and leaves
        // the others alone. The using line keeps the base's other Visit overloads visible, which
        // these overrides would otherwise hide.
        struct Fields final : FieldPicker {
            using FieldPicker::Visit;
            int mechanics;
            std::string scene;
            void Visit(const char* n, int& v) override {
                if (std::string(n) == "_mechanics") v = mechanics;
            }
            void Visit(const char* n, std::string& v) override {
                if (std::string(n) == "_scene") v = scene;
            }
        } fields;
        fields.mechanics = StoredNumber(mechanic);
        fields.scene = scenePath;
        entry->Reflect(fields);
        SetRef(*entry, "_level", label);
        SetRef(*entry, "_picker", picker);
        // Only now does the entry wake, with its mechanic, scene, label and picker all set.
        go.SetActive(true);
        Run(0.02f);
        return *entry;
    }
    Scene& Active() { return engine->scenes().activeScene(); }
    std::string ActiveSceneRoot() { return Active().roots().at(0)->name(); }

    std::vector<std::string> build;
};

TEST_F(PickerTest, ASceneLeftPausedOpensAtNormalSpeedAndABadIndexLoadsNothing) {
    GameObject& go = Make("Picker");
    auto* picker = go.AddComponent<MechanicsPicker>();
    go.SetActive(true);
    Time::SetTimeScale(0.0f);
    picker->LoadScene(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Run(0.02f);
    EXPECT_EQ(ActiveSceneRoot(), "second");
    // The first picker left with its scene; the new scene's own is asked.
    picker = Active().CreateGameObject("Picker")->AddComponent<MechanicsPicker>();
    // A half is neither paused nor normal, so a reset to 1 by a refused load would be noticed. The
    // list has two scenes, so 7 lies past its end and -1 before its start.
    Time::SetTimeScale(0.5f);
    picker->LoadScene(7);
    picker->LoadScene(-1);
    EXPECT_FALSE(engine->scenes().hasPendingLoad());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "nothing loaded, nothing changed";
    Time::SetTimeScale(1.0f);
    Run(0.02f);
    EXPECT_EQ(ActiveSceneRoot(), "second");
}

TEST_F(PickerTest, AnEntryShowsItsMechanicsLevelAndOpensItsSceneOrWaitsForIt) {
    storage::Prefs::Instance().SetInt("Global Level ID_2", 14);
    ui::Text* label = nullptr;
    MechanicEntry& missing = MakeEntry(Mechanic::Launcher, "scenes/not-yet.json", label);
    EXPECT_EQ(label->text(), "SOON");
    EXPECT_FALSE(missing.GetComponent<ui::Button>()->interactable());
    // Called directly, past the disabled button, to show that the entry itself refuses as well.
    missing.Open();
    EXPECT_FALSE(engine->scenes().hasPendingLoad());

    // The label pointer now refers to this entry's text. Its level comes from the key ending in 2,
    // the number under which this mechanic is stored.
    MechanicEntry& present = MakeEntry(Mechanic::Sling, build[1], label);
    EXPECT_EQ(label->text(), "LEVEL 14");
    EXPECT_TRUE(present.GetComponent<ui::Button>()->interactable());
    present.Open();
    Run(0.02f);
    EXPECT_EQ(ActiveSceneRoot(), "second");
}

}  // namespace
}  // namespace jw::game::test
