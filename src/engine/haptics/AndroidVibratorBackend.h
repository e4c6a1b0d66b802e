#pragma once
// Vibration through the phone's vibrator service (Android only; needs the VIBRATE permission).
// On API 26 and later a pattern becomes one waveform with per-pulse amplitudes; before that, an
// on/off pattern. A phone without a vibrator, or any failure of the Java calls, means silence.

#ifdef __ANDROID__

#include "engine/haptics/HapticBackend.h"

namespace jw::haptics {

class AndroidVibratorBackend : public HapticBackend {
public:
    AndroidVibratorBackend();
    ~AndroidVibratorBackend() override;
    AndroidVibratorBackend(const AndroidVibratorBackend&) = delete;
    AndroidVibratorBackend& operator=(const AndroidVibratorBackend&) = delete;

    const char* name() const override { return "android vibrator"; }
    void Play(const HapticPattern& pattern, double now) override;
    void Stop() override;

private:
    void* _vibrator = nullptr;  // jobject, a global reference to android.os.Vibrator
    int _sdk = 0;
};

}  // namespace jw::haptics

#endif
