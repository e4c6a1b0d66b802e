#pragma once
// One mechanic's button on the menu: shows the level the player has reached there (the level
// manager's saved level number) and opens that mechanic's scene through the picker. The
// scene is named by its file, so its build index is looked up rather than written into the menu,
// and a mechanic whose scene is not in the build yet reads "SOON" and does not open.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/MethodList.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Mechanic.h"

namespace jw::game {

class MechanicsPicker;

class MechanicEntry final : public Component, public ui::INamedMethods {
    JW_COMPONENT(MechanicEntry)

public:
    // The build index of the scene, or -1 when the build does not hold it.
    int SceneIndex() const;
    void Open();

    void Start() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_mechanics", _mechanics);
        v.Field("_scene", _scene);
        v.Field("_level", _level);
        v.Field("_picker", _picker);
    }
    void ListMethods(ui::MethodList& m) override { m.Add("Open", this, &MechanicEntry::Open); }

private:
    Mechanic _mechanics = Mechanic::Drop;  // stored as its number in scene files
    std::string _scene;                    // as the build list names it: "scenes/drop.json"
    Ref<ui::Text> _level;
    Ref<MechanicsPicker> _picker;
};

}  // namespace jw::game
