#pragma once
// The benchmark scene shared by our solver and Bullet's soft bodies: bodies dropped in layers
// into an open box of thick walls, under the game's gravity.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

struct PileScene {
    float halfWidth = 1.5f;   // inner half size of the box floor (3 x 3 m)
    float wallHeight = 2.0f;  // half height: walls reach 4 m
    float wallThickness = 0.5f;
    glm::vec3 gravity{0.0f, -20.0f, 0.0f};
    std::vector<glm::vec3> positions;  // body origins
    std::vector<glm::quat> rotations;
    std::vector<float> spawnTimes;  // seconds after the start at which each body appears

    // Layers of 3 x 3 bodies, 1 m apart, dropped from 2.5 m one layer every 0.3 s, turned at
    // random about the vertical and tilted by up to 20 degrees (fixed seed), so that the pile is
    // not a crystal. Bodies of one layer never start overlapping each other; once the pile is
    // above the drop height (from about 64 bodies on) new layers appear inside it, unless each
    // layer is dropped `layerRise` higher than the one before (a quarter metre is about what
    // a layer adds to the pile) and the walls are raised to hold what falls from there.
    static PileScene Make(int bodies, float bodyHeight, float layerRise = 0.0f);

    // Count of particle centres outside the box's inner volume.
    bool Outside(glm::vec3 p) const {
        return p.x < -halfWidth || p.x > halfWidth || p.z < -halfWidth || p.z > halfWidth || p.y < 0.0f;
    }
};

struct SceneFigures {
    double msPerStep = 0;   // averaged over the last second, pile at rest
    double msSettling = 0;  // averaged over the whole run
    int outside = 0;
    int nanCount = 0;
    double meanSpeed = 0;
    double maxSpeed = 0;
    std::size_t particles = 0;
    double meanSubsteps = 0;
    double searchesPerStep = 0;   // neighbour searches per step over the last second
    double searchesSettling = 0;  // and over the whole run
    double top = 0;               // height of the highest particle at the end
    std::uint64_t hash = 0;       // of the final positions and velocities: equal runs give equal hashes
    int awakeBodies = 0;          // bodies not asleep at the end
    double asleepAt = -1;         // seconds until every body had arrived and was asleep (-1: never)
    // Milliseconds per step of each solver stage, over the last second or the whole run (as
    // the run was asked to time them).
    std::vector<std::pair<std::string, double>> stages;
};
