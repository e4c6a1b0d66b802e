#pragma once
// The pieces the game tests build their small scenes from, as scene-file JSON: every rig writes its
// scene as a file and loads it the way the game loads its own, and most of what a level needs (the
// services, the effects, the switcher, the alphabet panel, the goal word's cells, the spawner with
// its spawn point, one level) is the same in each. Only arrays keep their order in the JSON, so the
// order of the objects in a scene is the order the rig lists them.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace jw::game::test::parts {

using nlohmann::json;

json Vec(glm::vec3 v);
// An empty object at a position, with components when given.
json Point(const std::string& name, glm::vec3 p, json components = json::array());
// A static box: a box collider of `size` with its solver adapter.
json Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0);
json Line(const std::vector<glm::vec3>& points);
json Rect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position = {0, 0});

// A short clip of a steady tone under that asset name, for sounds a scene names.
void RegisterQuietClip(const std::string& asset, const std::string& sound);

// The spawner's letter templates by grade: A to Z from 0, 0 to 9 from 100, null between.
json LetterTemplates(int slots);
// One label per letter grade A to Z, in grade order, as the panel expects; with their text when asked.
json PanelLabels(bool withText);

// The services: the audio manager with these sounds, the surroundings, haptics and the camera shake
// (given as its component).
json Services(json sounds, json shake);
// The merge's burst and the letter trail.
json Effects();
json Switcher();
json Panel(json panelComponent, json labels);
// The goal word's cell template, high above the arena.
json Cells();
// The level object: its settings, the goal word and whatever the test places in it.
json Level(const std::string& goalWord, int moveCount, const std::string& spawnSequence,
           const std::vector<json>& children = {});
// The spawner's component with the game's letter templates, the see-through shader and the effects.
json LetterSpawner(float spawnDelay, json letters);
// The spawner object: its components, and children the spawn point (park, aim and the two limits),
// the solver object given and the move label.
json Spawner(json components, glm::vec3 park, glm::vec3 aim, glm::vec3 left, glm::vec3 right, json solver);

}  // namespace jw::game::test::parts
