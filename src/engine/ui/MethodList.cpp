/*
 * Wraps callbacks of different signatures in one form that takes the whole MethodArguments, so a
 * binding can call a method without knowing its type. Each wrapper picks out what its callback
 * needs, and Find looks an entry up by name.
 */
#include "engine/ui/MethodList.h"

namespace jw::ui {

void MethodList::Add(std::string name, std::function<void()> fn) {
    // The arguments are accepted and ignored to keep the common signature.
    _methods.push_back({std::move(name), Parameter::None, [fn = std::move(fn)](const MethodArguments&) { fn(); }});
}

void MethodList::AddInt(std::string name, std::function<void(int)> fn) {
    _methods.push_back(
        {std::move(name), Parameter::Int, [fn = std::move(fn)](const MethodArguments& a) { fn(a.intValue); }});
}

void MethodList::AddFloat(std::string name, std::function<void(float)> fn) {
    _methods.push_back(
        {std::move(name), Parameter::Float, [fn = std::move(fn)](const MethodArguments& a) { fn(a.floatValue); }});
}

void MethodList::AddBool(std::string name, std::function<void(bool)> fn) {
    _methods.push_back(
        {std::move(name), Parameter::Bool, [fn = std::move(fn)](const MethodArguments& a) { fn(a.boolValue); }});
}

void MethodList::AddString(std::string name, std::function<void(const std::string&)> fn) {
    _methods.push_back(
        {std::move(name), Parameter::String, [fn = std::move(fn)](const MethodArguments& a) { fn(a.stringValue); }});
}

void MethodList::AddTwoFloats(std::string name, std::function<void(float, float)> fn) {
    _methods.push_back({std::move(name), Parameter::TwoFloats,
                        [fn = std::move(fn)](const MethodArguments& a) { fn(a.floatValue, a.secondFloatValue); }});
}

void MethodList::AddObject(std::string name, std::function<void(GameObject*)> fn) {
    // The reference is read when the call runs, not when the method is listed.
    _methods.push_back({std::move(name), Parameter::Object,
                        [fn = std::move(fn)](const MethodArguments& a) { fn(a.objectValue.Get()); }});
}

// On duplicate names the first added wins. The result points into the vector, so a later add may
// leave it dangling.
const MethodList::Method* MethodList::Find(std::string_view name) const {
    for (const Method& m : _methods)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace jw::ui
