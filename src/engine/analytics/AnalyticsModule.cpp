/*
 * Registers two callbacks on the engine, in separate frame phases, each fetching the Analytics
 * singleton only when it runs, not at install.
 */
#include "engine/analytics/AnalyticsModule.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"

namespace jw::analytics {

void Install(Engine& engine) {
    engine.AddSystem(FramePhase::AfterLateUpdate, 1000, "analytics", [] { Analytics::Instance().Update(); });
    engine.AddSystem(FramePhase::Quit, 1000, "analytics flush", [] { Analytics::Instance().FlushOnQuit(); });
}

}  // namespace jw::analytics
