/*
 * Finds a Java class through JNI and reads its static int fields; off Android the same members are
 * built as versions that throw. Each lookup or read is followed by Check, because most JNI calls
 * must not be made while a Java exception is pending. The constructor ends with a class reference
 * or throws, so GetStaticIntField can rely on having one.
 */
#include "engine/haptics/JavaClass.h"

#include <fmt/format.h>

#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>
#endif

namespace jw::haptics {

#ifdef __ANDROID__

namespace {

// A JNI environment belongs to one thread, so it is fetched for each use and not stored.
JNIEnv* Env() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) throw JavaBridgeError("the Java bridge has no JNI environment on this thread");
    return env;
}

// A pending Java exception becomes ours, and is cleared so the VM can go on.
void Check(JNIEnv* env, const std::string& what) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        throw JavaBridgeError(what);
    }
}

}  // namespace

JavaClass::JavaClass(std::string name) : _name(std::move(name)) {
    std::string jniName = _name;
    for (char& c : jniName) {
        // FindClass wants slashes: "android.os.Build$VERSION" becomes "android/os/Build$VERSION",
        // and the '$' stays.
        if (c == '.') c = '/';
    }
    JNIEnv* env = Env();
    jclass cls = env->FindClass(jniName.c_str());
    Check(env, fmt::format("Java class '{}' was not found", _name));
    if (!cls) throw JavaBridgeError(fmt::format("Java class '{}' was not found", _name));
    // A local reference is valid only on the thread that made it, so the object must be used and
    // destroyed there.
    _class = cls;
}

JavaClass::~JavaClass() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());  // no throwing from here
    if (_class && env) env->DeleteLocalRef(static_cast<jclass>(_class));
}

int JavaClass::GetStaticIntField(const std::string& field) const {
    JNIEnv* env = Env();
    auto cls = static_cast<jclass>(_class);
    // "I" is the JNI signature for int, so a field of another type, such as long, counts as not
    // found.
    jfieldID id = env->GetStaticFieldID(cls, field.c_str(), "I");
    Check(env, fmt::format("Java class '{}' has no static int field '{}'", _name, field));
    if (!id) throw JavaBridgeError(fmt::format("Java class '{}' has no static int field '{}'", _name, field));
    jint value = env->GetStaticIntField(cls, id);
    Check(env, fmt::format("reading {}.{} failed", _name, field));
    return static_cast<int>(value);
}

#else

namespace {

const char* PlatformName() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "this platform";
#endif
}

}  // namespace

// Throws in every case, so no JavaClass object exists off Android.
JavaClass::JavaClass(std::string name) : _name(std::move(name)) {
    throw JavaBridgeError(fmt::format("Java class '{}' is not available on {}: platform classes exist only on Android",
                                      _name, PlatformName()));
}

JavaClass::~JavaClass() = default;

int JavaClass::GetStaticIntField(const std::string& field) const {
    throw JavaBridgeError(
        fmt::format("Java class '{}' is not available here, so neither is its field '{}'", _name, field));
}

#endif

}  // namespace jw::haptics
