// What the browser tests read of the running game (the browser build only): an object of the
// active scene by path, with its label text and its rectangle on screen, and the screen with its
// safe area. The tests still play through real browser input; this only lets them see the result.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/TextLabel.h"

namespace {

nlohmann::json RectJson(float x, float y, float w, float h) { return nlohmann::json::array({x, y, w, h}); }

const char* Answer(const nlohmann::json& answer) {
    static std::string text;
    text = answer.dump();
    return text.c_str();
}

}  // namespace

extern "C" {

// {"screen": [w, h], "safe": [x, y, w, h], "scene": name, "time": unscaled game seconds, "frames": n};
// pixels with the origin at the bottom left.
EMSCRIPTEN_KEEPALIVE const char* jw_web_state() {
    const auto& screen = jw::input::Screen::Get();
    const auto safe = screen.safeArea();
    return Answer({{"screen", {screen.width(), screen.height()}},
                   {"safe", RectJson(safe.x, safe.y, safe.width, safe.height)},
                   {"scene", jw::Engine::Get().scenes().activeScene().name()},
                   {"time", jw::Time::unscaledTime()},
                   {"frames", jw::Time::frameCount()}});
}

// {"found": bool, "active": bool, "text": string or null, "rect": [x, y, w, h] or null}.
EMSCRIPTEN_KEEPALIVE const char* jw_web_probe(const char* path) {
    jw::GameObject* go = jw::Engine::Get().scenes().activeScene().Find(path ? path : "");
    if (!go) return Answer({{"found", false}});
    nlohmann::json answer = {
        {"found", true}, {"active", go->activeInHierarchy()}, {"text", nullptr}, {"rect", nullptr}};
    if (const auto* label = jw::game::TextLabel::On(*go)) answer["text"] = jw::game::TextLabel::Text(*label);
    if (const auto* rect = go->GetComponent<jw::ui::RectTransform>()) {
        const auto r = rect->screenRect();
        answer["rect"] = RectJson(r.min.x, r.min.y, r.width(), r.height());
    }
    return Answer(answer);
}

}  // extern "C"

#endif
