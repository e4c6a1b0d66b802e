/*
 * Records hooks as "label.hook" lines in one list that the tests clear and compare; a hook not
 * overridden here, such as FixedUpdate, leaves no line.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace jw::test {

// One list for the whole test program, so lines stay from test to test until someone clears them.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public Component {
    JW_COMPONENT(Probe)
public:
    std::string label;
    Ref<GameObject> other;
    Ref<Probe> otherProbe;
    std::vector<Ref<GameObject>> list;
    int number = 0;
    bool throwInUpdate = false;

    void Reflect(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("other", other);
        v.Field("otherProbe", otherProbe);
        v.Field("list", list);
        v.Field("number", number);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        // Thrown after logging, so the journal still shows that Update was entered.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // An empty label falls back to the object's name.
    void Log(const char* hook) { Journal().push_back((label.empty() ? gameObject().name() : label) + "." + hook); }
};

}  // namespace jw::test
