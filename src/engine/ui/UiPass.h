#pragma once
// The interface's share of a frame: every live canvas painted into the renderer's 2D screen pass
// after the world, in draw order, so later objects cover earlier ones. Headless the pass only
// records, which is what tests read.

#include <glm/glm.hpp>

namespace jw {
class SceneManager;
}
namespace jw::render {
class Font;
class ScreenPass;
}  // namespace jw::render

namespace jw::ui {

class UiTree;

class UiPass {
public:
    // The render system calls this between the world and the end of the frame. Text without a
    // font of its own uses `defaultFont`; with none it is skipped.
    static void Record(const SceneManager& scenes, render::ScreenPass& pass, render::Font* defaultFont);
    static void Record(const SceneManager& scenes, glm::vec2 screenSize, render::ScreenPass& pass,
                       render::Font* defaultFont);
    static void Paint(const UiTree& tree, render::ScreenPass& pass, render::Font* defaultFont);
};

}  // namespace jw::ui
