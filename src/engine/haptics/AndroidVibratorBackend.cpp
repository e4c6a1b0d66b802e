/*
 * Plays haptic patterns on the phone by calling Android's Vibrator service through JNI. The
 * constructor reads the API level and keeps a global reference to the vibrator; while that
 * reference is null, Play and Stop do nothing. Play flattens the pattern into timed spans and
 * hands them to the call that suits the API level, and Stop cancels what is running. Local
 * references are deleted by hand because native code that runs for long without returning to Java
 * would otherwise pile them up.
 */
#include "engine/haptics/AndroidVibratorBackend.h"

#ifdef __ANDROID__

#include <SDL_system.h>
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/haptics/JavaClass.h"

namespace jw::haptics {

namespace {

// A JNIEnv belongs to one thread, so it is fetched for each use and not stored.
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// True (and the exception cleared) when the last Java call threw.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    // Most JNI calls are not allowed while an exception is pending, so it has to be cleared before
    // the code goes on.
    env->ExceptionClear();
    return true;
}

// Off and on spans in milliseconds from the start, with the amplitude (0 off, 1 to 255 on) of
// each; overlapping pulses are laid end to end.
void Spans(const HapticPattern& pattern, std::vector<jlong>& timings, std::vector<jint>& amplitudes) {
    double cursor = 0.0;
    for (const HapticPulse& p : pattern.pulses) {
        // A pulse that starts before the previous one ends is pushed back to that end. Pulses at 0
        // s for 0.05 s and at 0.03 s for 0.02 s become on spans of 50 and 20 ms with no gap.
        double start = std::max(cursor, static_cast<double>(p.time));
        if (start > cursor) {
            timings.push_back(std::llround((start - cursor) * 1000.0));
            amplitudes.push_back(0);
        }
        // At least 1 ms, so a very short pulse does not round down to an empty span.
        timings.push_back(std::max(1LL, std::llround(p.duration * 1000.0)));
        // Zero would mean off, so even the faintest pulse gets 1. An intensity of 0.5 gives 127.5,
        // which rounds to 128.
        amplitudes.push_back(std::clamp(static_cast<jint>(std::lround(p.intensity * 255.0f)), 1, 255));
        cursor = start + p.duration;
    }
}

}  // namespace

AndroidVibratorBackend::AndroidVibratorBackend() {
    try {
        // The level decides in Play which vibrate call is used. If it cannot be read, the
        // constructor stops here and the vibrator stays null.
        _sdk = JavaClass("android.os.Build$VERSION").GetStaticIntField("SDK_INT");
    } catch (const JavaBridgeError& e) {
        spdlog::warn("haptics: {}; vibration is off", e.what());
        return;
    }
    JNIEnv* env = Env();
    if (!env) return;
    // SDL returns a new local reference here, which the caller has to delete.
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    jclass context = env->FindClass("android/content/Context");
    if (Threw(env) || !context || !activity) {
        spdlog::warn("haptics: no Android context; vibration is off");
        if (activity) env->DeleteLocalRef(activity);
        return;
    }
    jfieldID serviceField = env->GetStaticFieldID(context, "VIBRATOR_SERVICE", "Ljava/lang/String;");
    jobject serviceName = serviceField ? env->GetStaticObjectField(context, serviceField) : nullptr;
    jmethodID getService = env->GetMethodID(context, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jobject vibrator =
        (!Threw(env) && serviceName && getService) ? env->CallObjectMethod(activity, getService, serviceName) : nullptr;
    // The result of a call that threw must not be used.
    if (Threw(env)) vibrator = nullptr;
    if (vibrator) {
        jclass vibClass = env->GetObjectClass(vibrator);
        jmethodID has = env->GetMethodID(vibClass, "hasVibrator", "()Z");
        bool present = has && env->CallBooleanMethod(vibrator, has) && !Threw(env);
        // The local reference is only valid during this native call and on this thread; the global
        // one lasts until the destructor deletes it.
        if (present) _vibrator = env->NewGlobalRef(vibrator);
        env->DeleteLocalRef(vibClass);
        env->DeleteLocalRef(vibrator);
    }
    if (serviceName) env->DeleteLocalRef(serviceName);
    env->DeleteLocalRef(context);
    env->DeleteLocalRef(activity);
    if (!_vibrator) spdlog::info("haptics: this device has no vibrator");
}

AndroidVibratorBackend::~AndroidVibratorBackend() {
    if (_vibrator) {
        if (JNIEnv* env = Env()) env->DeleteGlobalRef(static_cast<jobject>(_vibrator));
    }
}

// The time argument is ignored: the pattern starts at once, with pulse times counted from this
// call.
void AndroidVibratorBackend::Play(const HapticPattern& pattern, double) {
    JNIEnv* env = Env();
    if (!_vibrator || !env || pattern.pulses.empty()) return;
    std::vector<jlong> timings;
    std::vector<jint> amplitudes;
    Spans(pattern, timings, amplitudes);
    auto vibrator = static_cast<jobject>(_vibrator);
    jclass vibClass = env->GetObjectClass(vibrator);
    jlongArray jt = env->NewLongArray(static_cast<jsize>(timings.size()));
    env->SetLongArrayRegion(jt, 0, static_cast<jsize>(timings.size()), timings.data());
    // VibrationEffect exists only from API 26 on, so the class is looked up by name inside this
    // branch.
    if (_sdk >= 26) {
        jclass effectClass = env->FindClass("android/os/VibrationEffect");
        jmethodID create =
            effectClass ? env->GetStaticMethodID(effectClass, "createWaveform", "([J[II)Landroid/os/VibrationEffect;")
                        : nullptr;
        jmethodID vibrate = env->GetMethodID(vibClass, "vibrate", "(Landroid/os/VibrationEffect;)V");
        if (!Threw(env) && create && vibrate) {
            jintArray ja = env->NewIntArray(static_cast<jsize>(amplitudes.size()));
            env->SetIntArrayRegion(ja, 0, static_cast<jsize>(amplitudes.size()), amplitudes.data());
            // createWaveform needs as many amplitudes as timings, which holds because Spans
            // appends to both together. The -1 means the waveform is not repeated.
            jobject effect = env->CallStaticObjectMethod(effectClass, create, jt, ja, -1);
            if (!Threw(env) && effect) {
                env->CallVoidMethod(vibrator, vibrate, effect);
                // Clears an exception raised by vibrate, such as the one for a missing permission,
                // so the pattern is dropped silently.
                Threw(env);
            }
            if (effect) env->DeleteLocalRef(effect);
            env->DeleteLocalRef(ja);
        }
        if (effectClass) env->DeleteLocalRef(effectClass);
    } else {
        // The old API takes alternating off/on spans that begin with an off span, so pulses that
        // touch merge into one on span.
        std::vector<jlong> onOff{0};
        // Matches the leading off span of 0 ms. A pattern that begins with a pulse keeps that
        // zero, while one that begins with a pause adds the pause to it.
        bool on = false;
        for (std::size_t i = 0; i < timings.size(); ++i) {
            bool spanOn = amplitudes[i] != 0;
            // Spans in the same state are added together, since a new entry would flip the motor.
            // Off 100, on 50, on 20 becomes {100, 70}; the amplitudes are lost, as this call has
            // no strength.
            if (spanOn == on) {
                onOff.back() += timings[i];
            } else {
                onOff.push_back(timings[i]);
                on = spanOn;
            }
        }
        jlongArray jp = env->NewLongArray(static_cast<jsize>(onOff.size()));
        env->SetLongArrayRegion(jp, 0, static_cast<jsize>(onOff.size()), onOff.data());
        jmethodID vibrate = env->GetMethodID(vibClass, "vibrate", "([JI)V");
        if (!Threw(env) && vibrate) {
            env->CallVoidMethod(vibrator, vibrate, jp, -1);
            Threw(env);
        }
        env->DeleteLocalRef(jp);
    }
    env->DeleteLocalRef(jt);
    env->DeleteLocalRef(vibClass);
}

// Cancels the vibration under way; an exception from the call is cleared and otherwise ignored.
void AndroidVibratorBackend::Stop() {
    JNIEnv* env = Env();
    if (!_vibrator || !env) return;
    auto vibrator = static_cast<jobject>(_vibrator);
    jclass vibClass = env->GetObjectClass(vibrator);
    jmethodID cancel = env->GetMethodID(vibClass, "cancel", "()V");
    if (!Threw(env) && cancel) {
        env->CallVoidMethod(vibrator, cancel);
        Threw(env);
    }
    env->DeleteLocalRef(vibClass);
}

}  // namespace jw::haptics

#endif
