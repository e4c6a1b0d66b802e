#pragma once
// Every sound the game names, each with the recipe that renders it. Recipes are independent and
// deterministic, so they may run in parallel and a rebuild gives identical files.

#include <functional>
#include <string>
#include <vector>

#include "Track.h"

namespace soundgen {

struct Recipe {
    std::string name;
    std::function<Track()> make;
};

std::vector<Recipe> EffectRecipes();
std::vector<Recipe> CharacterRecipes();
std::vector<Recipe> MusicRecipes();
std::vector<Recipe> AmbienceRecipes();

inline std::vector<Recipe> AllRecipes() {
    std::vector<Recipe> all = EffectRecipes();
    for (auto& r : CharacterRecipes()) all.push_back(std::move(r));
    for (auto& r : MusicRecipes()) all.push_back(std::move(r));
    for (auto& r : AmbienceRecipes()) all.push_back(std::move(r));
    return all;
}

}  // namespace soundgen
