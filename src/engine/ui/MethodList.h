#pragma once
// The methods a component lets scene data call by name (a button's click bound in a scene file
// to "ScreenSwithcer.ShowGameScreen"). A component opts in by implementing INamedMethods and
// listing them once, the way Reflect lists fields:
//
//     void ListMethods(ui::MethodList& m) override {
//         m.Add("ShowGameScreen", this, &ScreenSwithcer::ShowGameScreen);
//         m.Add("LoadScene", this, &MechanicsPicker::LoadScene);  // takes an int
//     }
//
// A method takes nothing, one int, float, bool, string or scene object, or two floats (a power and
// a duration); the binding supplies the arguments.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace jw::ui {

struct MethodArguments {
    int intValue = 0;
    float floatValue = 0.0f;
    float secondFloatValue = 0.0f;  // the second of two floats
    bool boolValue = false;
    std::string stringValue;
    Ref<GameObject> objectValue;  // passed as null when unset or destroyed
};

class MethodList {
public:
    enum class Parameter { None, Int, Float, TwoFloats, Bool, String, Object };
    struct Method {
        std::string name;
        Parameter parameter = Parameter::None;
        std::function<void(const MethodArguments&)> call;
    };

    void Add(std::string name, std::function<void()> fn);
    void AddInt(std::string name, std::function<void(int)> fn);
    void AddFloat(std::string name, std::function<void(float)> fn);
    void AddBool(std::string name, std::function<void(bool)> fn);
    void AddString(std::string name, std::function<void(const std::string&)> fn);
    void AddTwoFloats(std::string name, std::function<void(float, float)> fn);
    void AddObject(std::string name, std::function<void(GameObject*)> fn);

    template <class T> void Add(std::string name, T* self, void (T::*fn)()) {
        Add(std::move(name), [self, fn] { (self->*fn)(); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(int)) {
        AddInt(std::move(name), [self, fn](int v) { (self->*fn)(v); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(float)) {
        AddFloat(std::move(name), [self, fn](float v) { (self->*fn)(v); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(bool)) {
        AddBool(std::move(name), [self, fn](bool v) { (self->*fn)(v); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(const std::string&)) {
        AddString(std::move(name), [self, fn](const std::string& v) { (self->*fn)(v); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(std::string)) {
        AddString(std::move(name), [self, fn](const std::string& v) { (self->*fn)(v); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(float, float)) {
        AddTwoFloats(std::move(name), [self, fn](float a, float b) { (self->*fn)(a, b); });
    }
    template <class T> void Add(std::string name, T* self, void (T::*fn)(GameObject*)) {
        AddObject(std::move(name), [self, fn](GameObject* go) { (self->*fn)(go); });
    }

    const Method* Find(std::string_view name) const;
    const std::vector<Method>& methods() const { return _methods; }

private:
    std::vector<Method> _methods;
};

class INamedMethods {
public:
    virtual ~INamedMethods() = default;
    virtual void ListMethods(MethodList& methods) = 0;
};

}  // namespace jw::ui
