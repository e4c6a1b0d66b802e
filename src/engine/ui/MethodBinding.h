#pragma once
// One call a scene file attaches to a UI event: a target object, "Type.Method" naming a
// component on it and one of the methods it lists (see MethodList), and the arguments to pass
// when the method takes some ("_int", "_float" and "_float2", "_bool", "_string", "_object").
// "GameObject.SetActive" (with the bool argument) is built in, so a scene can show or hide an
// object without code.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"

namespace jw::ui {

struct MethodBinding {
    Ref<GameObject> target;
    std::string method;
    MethodArguments arguments;

    struct Resolved {
        std::function<void()> call;  // empty when the binding cannot be called
        std::string error;           // why not
    };
    // Looks the method up now; nothing is cached, since the target may change between calls.
    Resolved Resolve() const;
    // Throws std::runtime_error with Resolve's error when the method cannot be found.
    void Invoke() const;

    void Reflect(FieldVisitor& v) {
        v.Field("_target", target);
        v.Field("_method", method);
        v.Field("_int", arguments.intValue);
        v.Field("_float", arguments.floatValue);
        v.Field("_float2", arguments.secondFloatValue);
        v.Field("_bool", arguments.boolValue);
        v.Field("_string", arguments.stringValue);
        v.Field("_object", arguments.objectValue);
    }
};

}  // namespace jw::ui
