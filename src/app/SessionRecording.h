#pragma once
// The app's side of record and replay: starting the recorder (always, for the crash ring; to a
// file with --record) and the whole --replay run.

#include <string>

#include "app/Options.h"

namespace jw {
class Engine;
}

namespace jw::app {

// This build's version as recordings carry it.
std::string BuildVersion();
// Call just before the first scene opens.
void StartRecording(Engine& engine, const Options& options);
// Ends a --record file with the final state; call after the loop.
void FinishRecording(Engine& engine);
// `jellyword --replay FILE`: the process exit code (0 = the replay matched the recording).
int RunReplay(const Options& options);

}  // namespace jw::app
