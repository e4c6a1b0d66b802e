/*
 * Forwards each clock query to the state held by the engine, so callers need no engine reference.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace jw {

float Time::deltaTime() { return Engine::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
// Negative scales become 0, so time can pause but not run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = scale < 0.0f ? 0.0f : scale; }
// Kept as a double; the float returned gets coarser as it grows.
float Time::time() { return static_cast<float>(Engine::Get().time().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().time().unscaledTime); }
std::uint64_t Time::frameCount() { return Engine::Get().time().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Get().time().inFixedStep; }

}  // namespace jw
