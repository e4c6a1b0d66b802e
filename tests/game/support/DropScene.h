#pragma once
// The shipped drag-and-drop scene (content/scenes/drop.json) on the player's engine, headless, on a
// data directory the test chooses, driven through the input module like a mouse. A second
// DropScene on the same directory is the game started again.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/bot/PointerScript.h"

namespace jw::game {
class FirstLetterMover;
class JellyLetter;
class LetterSpawner;
class LevelManager;
class ScreenSwithcer;
}  // namespace jw::game

namespace jw::game::test {

class DropScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `draw`: frames are rendered into the GL context current now (offscreen visual tests).
    // `startLevel`: the level index the stored progress points at (the first when absent).
    explicit DropScene(const std::filesystem::path& dataDir, glm::ivec2 screen = {540, 960}, bool draw = false,
                       int startLevel = -1);
    ~DropScene();
    DropScene(const DropScene&) = delete;
    DropScene& operator=(const DropScene&) = delete;

    Engine& engine() { return *_engine; }
    Scene& scene() const;
    LevelManager& manager() const;
    ScreenSwithcer& switcher() const;
    LetterSpawner& spawner() const;
    FirstLetterMover& mover() const;
    GameObject& Find(const std::string& path) const;
    bool Shown(const std::string& path) const;
    std::string Text(const std::string& path) const;  // of the label on that object
    std::string Title() const { return Text("Canvas/Title"); }

    // Frames of 1/60 s, each first fed its share of the pointer script.
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Runs frames until `done` holds (true) or `seconds` have passed (false).
    bool Until(const std::function<bool()>& done, float seconds);
    PointerScript& pointer() { return _pointer; }

    // The centre of an interface object, in pixels.
    glm::vec2 PixelOf(const std::string& path) const;
    // Clicks it through the pointer and runs until the click is done.
    void Click(const std::string& path);
    // A point on the press area clear of every other control.
    glm::vec2 PressPoint() const;

    // Start screen → game screen, and the first letter in hand at the aiming point.
    void StartPlaying();
    // The letter in hand once it stands at the aiming point; null after `seconds`.
    JellyLetter* LetterInHand(float seconds = 3.0f);
    // Press, slide by `dx` pixels, release: one drop of the letter in hand.
    void Drop(float dx);
    // The same, sliding the letter in hand to world x (75 pixels a metre); waits for it first.
    void DropAt(float x);
    // A letter of that grade lying in the arena (not in hand, not waiting), or null.
    JellyLetter* LyingLetter(int grade) const;

private:
    std::unique_ptr<Engine> _engine;
    PointerScript _pointer;
};

}  // namespace jw::game::test
