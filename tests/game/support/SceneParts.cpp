/*
 * Builds the JSON pieces from which test scenes are put together: single components, whole objects
 * and lists of children. Each builder returns a value that the caller nests into a larger scene,
 * and nothing is loaded here; RegisterQuietClip is the exception in that it changes the asset
 * registry. The pieces are tied together by fixed paths, so a scene that uses the spawner
 * component also needs Effects at its root, and one that uses Level needs Cells there.
 */
#include "SceneParts.h"

#include <cstdint>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"

namespace jw::game::test::parts {

json Vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// An empty or null `components` adds no key at all, which leaves a bare marker object with just a
// name and a position.
json Point(const std::string& name, glm::vec3 p, json components) {
    json o = {{"name", name}, {"transform", {{"position", Vec(p)}}}};
    if (!components.empty()) o["components"] = std::move(components);
    return o;
}

json Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer) {
    return {
        {"name", name},
        {"layer", layer},
        {"transform", {{"position", Vec(position)}}},
        {"components", {{{"type", "BoxCollider"}, {"fields", {{"_size", Vec(size)}}}}, {{"type", "ColliderAdapter"}}}}};
}

json Line(const std::vector<glm::vec3>& points) {
    json positions = json::array();
    for (glm::vec3 p : points) positions.push_back(Vec(p));
    return {{"type", "LineRenderer"},
            {"fields", {{"_positions", positions}, {"_startWidth", 0.1}, {"_endWidth", 0.1}}}};
}

json Rect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position) {
    return {{"type", "RectTransform"},
            {"fields",
             {{"_anchorMin", {anchorMin.x, anchorMin.y}},
              {"_anchorMax", {anchorMax.x, anchorMax.y}},
              {"_sizeDelta", {size.x, size.y}},
              {"_anchoredPosition", {position.x, position.y}}}}};
}

// 8000 mono samples at 8000 per second last one second, long enough for a test to catch the sound
// playing. The constant value 1000 is about 3% of the 16-bit range.
void RegisterQuietClip(const std::string& asset, const std::string& sound) {
    assets::AssetRegistry::Get().Register<audio::AudioClip>(
        asset, audio::AudioClip::FromSamples(sound, 8000, 1, std::vector<std::int16_t>(8000, 1000)));
}

// The index in the list is the letter's grade: 0 to 25 give 'A' to 'Z' and 100 to 109 give '0' to
// '9', so slot 107 holds '7'.
json LetterTemplates(int slots) {
    json letters = json::array();
    for (int g = 0; g < slots; ++g) {
        char c = 0;
        if (g < 26) c = static_cast<char>('A' + g);
        else if (g >= 100 && g < 110) c = static_cast<char>('0' + g - 100);
        // Unused slots get a null instead of being skipped; otherwise '0' would slide from index
        // 100 to 26.
        letters.push_back(c ? json("asset:template/letters/" + std::string(1, c)) : json(nullptr));
    }
    return letters;
}

// One label per letter, in alphabetical order and named after it. Without text the mesh gets no
// fields, so the label's letter is known just from its object name.
json PanelLabels(bool withText) {
    json labels = json::array();
    for (int g = 0; g < 26; ++g) {
        const std::string name(1, static_cast<char>('A' + g));
        json mesh = {{"type", "TextMesh"}};
        if (withText) mesh["fields"] = {{"_text", name}};
        // json::array is spelled out because bare braces around a single json value can be read as
        // a copy of it instead of a list of one.
        labels.push_back({{"name", name}, {"components", json::array({mesh})}});
    }
    return labels;
}

// `shake` is a complete component, type included, so each scene chooses its own and this object
// stays the same otherwise.
json Services(json sounds, json shake) {
    return {{"name", "Services"},
            {"components",
             {{{"type", "AudioManager"}, {"fields", {{"sounds", std::move(sounds)}}}},
              {{"type", "SmoothSurroudings"}},
              {{"type", "PlayHaptic"}},
              std::move(shake)}}};
}

json Effects() {
    return {{"name", "Effects"},
            {"children",
             {{{"name", "Burst"}, {"components", {{{"type", "ParticleSystem"}}}}},
              {{"name", "Trail"}, {"components", {{{"type", "ParticleSystem"}}}}}}}};
}

// The title is a child of the switcher, and the field's path repeats both names, so they must
// change together.
json Switcher() {
    return {{"name", "Switcher"},
            {"components", {{{"type", "ScreenSwithcer"}, {"fields", {{"_levelTitle", "Switcher/Title"}}}}}},
            {"children", {{{"name", "Title"}}}}};
}

json Panel(json panelComponent, json labels) {
    return {
        {"name", "Panel"}, {"components", json::array({std::move(panelComponent)})}, {"children", std::move(labels)}};
}

// Holds the cell that the goal word of Level names as its letter template. It is parked at y 40,
// well above the goal at y 12.
json Cells() {
    return {
        {"name", "Cells"},
        {"transform", {{"position", Vec({0, 40, 0})}}},
        {"children",
         {{{"name", "Cell"},
           {"components",
            {{{"type", "MeshFilter"}},
             {{"type", "MeshRenderer"}},
             {{"type", "UILetter"}, {"fields", {{"_notOpenedMaterial", "asset:material/closedcell_ffffff80"}}}}}}}}}};
}

json Level(const std::string& goalWord, int moveCount, const std::string& spawnSequence,
           const std::vector<json>& children) {
    json level = {
        {"name", "Level"},
        {"components",
         {{{"type", "Level"}},
          {{"type", "LevelSettings"},
           {"fields", {{"_goalWord", goalWord}, {"_moveCount", moveCount}, {"_spawnSequence", spawnSequence}}}}}},
        {"children",
         {{{"name", "Goal"},
           {"transform", {{"position", Vec({0, 12, 0})}}},
           {"components", {{{"type", "LevelGoalText"}, {"fields", {{"_letterTemplate", "Cells/Cell"}}}}}}}}}};
    // Extra children go after "Goal", which therefore stays the first child of the level.
    for (const json& child : children) level["children"].push_back(child);
    return level;
}

// Returns a component, not an object: it goes into the component list passed to Spawner, and its
// particle paths lead to the objects made by Effects.
json LetterSpawner(float spawnDelay, json letters) {
    return {{"type", "LetterSpawner"},
            {"fields",
             {{"_spawnDelay", spawnDelay},
              {"_jellyLetters", std::move(letters)},
              {"_shader", "asset:shader/Jelly/SeeThrough"},
              {"_mergeParticle", "Effects/Burst"},
              {"_letterTrail", "Effects/Trail"}}}};
}

// The limits and points are written as full paths from the root, so this object must stay at the
// top level under the name "Spawner". `solver` is a whole child object and not a component, and
// "Moves" is the label whose text LetterRig::MoveLabel reads.
json Spawner(json components, glm::vec3 park, glm::vec3 aim, glm::vec3 left, glm::vec3 right, json solver) {
    return {{"name", "Spawner"},
            {"components", std::move(components)},
            {"children",
             {{{"name", "SpawnPoint"},
               {"components",
                {{{"type", "SpawnPoint"},
                  {"fields",
                   {{"_spawnPoint", "Spawner/SpawnPoint/Park"},
                    {"_movePoint", "Spawner/SpawnPoint/Aim"},
                    {"_leftMoveLimit", "Spawner/SpawnPoint/Left"},
                    {"_rightMoveLimit", "Spawner/SpawnPoint/Right"}}}}}},
               {"children", {Point("Park", park), Point("Aim", aim), Point("Left", left), Point("Right", right)}}},
              std::move(solver),
              {{"name", "Moves"}, {"components", {{{"type", "TextMesh"}}}}}}}};
}

}  // namespace jw::game::test::parts
