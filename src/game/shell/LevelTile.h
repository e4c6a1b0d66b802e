#pragma once
// One level of a mechanic's level list: its number, the best stars won there, the level the
// progress stands at marked, the levels not reached yet dimmed. Pressing a finished level (or the
// current one) closes the list and plays it through LevelManager.ReplayLevel, which leaves the
// stored progress where it is. A level counts as finished once won (stars kept), or when the
// progress has passed it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/MethodList.h"
#include "engine/ui/Text.h"

namespace jw {
class GameObject;
}

namespace jw::game {

class LevelTile final : public Component, public ui::INamedMethods {
    JW_COMPONENT(LevelTile)

public:
    enum class State { Locked, Finished, Current };

    State state() const;
    // Plays the level when it may be played; returns whether it does.
    bool Play();

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override {
        v.Field("_index", _index);
        v.Field("_number", _number);
        v.Field("_stars", _stars);
        v.Field("_background", _background);
        v.Field("_list", _list);
    }
    void ListMethods(ui::MethodList& m) override { m.Add("Play", this, &LevelTile::PlayFromButton); }

private:
    void PlayFromButton() { Play(); }

    int _index = 0;  // in the mechanic's level list, from 0
    Ref<ui::Text> _number;
    std::vector<Ref<ui::Image>> _stars;
    Ref<ui::Image> _background;
    Ref<GameObject> _list;  // the panel to close
};

}  // namespace jw::game
