#pragma once
// The bridge to Android's platform classes: open a Java class by name and read its static integer
// fields (the device's API level is "android.os.Build$VERSION", "SDK_INT"). The class handle is
// released when this goes. Everywhere but Android there are no such classes, and opening one
// throws a JavaBridgeError that says so.

#include <stdexcept>
#include <string>

namespace jw::haptics {

class JavaBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaClass {
public:
    // "android.os.Build$VERSION": dots between packages, '$' before a nested class.
    explicit JavaClass(std::string name);
    ~JavaClass();
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    const std::string& name() const { return _name; }
    int GetStaticIntField(const std::string& field) const;

private:
    std::string _name;
    void* _class = nullptr;  // jclass, a local reference
};

}  // namespace jw::haptics
