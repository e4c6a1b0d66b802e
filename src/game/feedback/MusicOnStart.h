#pragma once
// Asks the audio manager for a background track when its scene starts: the menu's own music. The
// track is handed over like a level's, so it fades in after the current one has faded out.

#include <string>

#include "engine/core/Component.h"

namespace jw::game {

class MusicOnStart final : public Component {
    JW_COMPONENT(MusicOnStart)
public:
    void Start() override;
    void Reflect(FieldVisitor& v) override { v.Field("_music", _music); }

private:
    std::string _music;
};

}  // namespace jw::game
