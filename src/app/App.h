#pragma once
// Everything main() does after parsing flags: services, the first scene, the loop.

#include "app/Options.h"

namespace jw::app {

int RunApp(const Options& options);

}  // namespace jw::app
