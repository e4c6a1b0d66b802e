#include "game/puzzle/LandingSound.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/feedback/AudioManager.h"
#include "game/puzzle/JellyLetter.h"

namespace jw::game {

namespace {
constexpr float kQuietAfterThud = 0.4f;  // one landing, one thud, however long the squash rings
}

float LandingSound::LoudnessFor(float impactSpeed) {
    if (!(impactSpeed >= kThreshold)) return 0.0f;
    // A quarter of the volume at the threshold, so the softest landing that counts is still heard.
    const float t = std::min(1.0f, (impactSpeed - kThreshold) / (kFullSpeed - kThreshold));
    return 0.25f + 0.75f * t;
}

void LandingSound::Update() {
    const float dt = Time::deltaTime();
    if (!(dt > 0.0f)) return;
    // In the hand the letter is carried, not thrown: nothing it does there is a landing, nor in
    // the moment after the throw's push, while the body takes over from the carried mesh.
    if (const JellyLetter* letter = GetComponent<JellyLetter>(); letter && letter->IsAiming()) {
        _count = 0;
        _pending = 0;
        _quiet = kQuietAfterThud;
        return;
    }
    _quiet = std::max(0.0f, _quiet - dt);
    _positions[static_cast<std::size_t>(_next)] = transform().position();
    _steps[static_cast<std::size_t>(_next)] = dt;
    const int newest = _next;
    _next = (_next + 1) % static_cast<int>(_positions.size());
    if (++_count < static_cast<int>(_positions.size())) return;

    // The speed of the last frame against the highest in the window: a landing takes speed away,
    // a push (a throw, a merge's hop) adds to it and is not one, and gravity alone changes it by
    // less than the threshold within a window.
    const auto at = [this](int i) {
        const int n = static_cast<int>(_positions.size());
        return static_cast<std::size_t>((i % n + n) % n);
    };
    const auto speed = [&](int i) { return glm::length(_positions[at(i)] - _positions[at(i - 1)]) / _steps[at(i)]; };
    const float now = speed(newest);
    float before = 0.0f;
    for (int i = newest - kWindow + 1; i < newest; ++i) before = std::max(before, speed(i));
    const float drop = before - now;
    // The stop of a soft body is spread over a few frames: follow the drop to its largest, then
    // thud once with it.
    if (_pending > 0) {
        _peak = std::max(_peak, drop);
        if (--_pending == 0 || drop < _peak) {
            _pending = 0;
            Thud(_peak);
            _quiet = kQuietAfterThud;
            _count = 0;
        }
        return;
    }
    // Sliding and tumbling lose speed too, but gradually: a landing all but stops the letter.
    if (_quiet > 0.0f || drop < kThreshold || now > 0.5f * before) return;
    _pending = kFollowFrames;
    _peak = drop;
}

void LandingSound::Thud(float impactSpeed) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    const auto entry =
        std::find_if(audio->sounds.begin(), audio->sounds.end(), [](const Sound& s) { return s.name == "land"; });
    if (entry == audio->sounds.end()) return;
    audio->Volume("land", entry->volume * LoudnessFor(impactSpeed));
    audio->Play("land", false);
}

}  // namespace jw::game
