#pragma once
// The check a level template must pass before it can be played: a goal word of at least one
// character, every one in the grade table with a letter template, a spawn sequence with at least
// one letter, and at least two moves (with fewer the level is lost the moment it starts). Each
// problem names the template's file, the object, the component and the field.

#include <string>
#include <vector>

namespace jw::game {

class Level;
class LetterSpawner;

class LevelCheck {
public:
    LevelCheck() = delete;

    // `spawner` gives the letter templates; without one only the grade table is checked.
    static std::vector<std::string> Problems(const Level& level, const LetterSpawner* spawner);
    // The file a template was read from ("content/templates/levels/drop/03.json"), or the scene's
    // file for a level placed in a scene.
    static std::string SourceOf(const Level& level);
};

}  // namespace jw::game
