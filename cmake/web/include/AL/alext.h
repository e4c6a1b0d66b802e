// The one OpenAL Soft extension the engine asks for, pausing the device; the browser's OpenAL
// answers for it by name, but ships no header declaring it.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
