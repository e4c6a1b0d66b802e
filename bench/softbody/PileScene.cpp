/*
 * Lays out body positions, turns and spawn times in three parallel lists, which the pile runs read
 * by one shared index.
 */
#include "PileScene.h"

#include <cmath>

PileScene PileScene::Make(int bodies, float bodyHeight, float layerRise) {
    PileScene s;
    std::uint32_t seed = 12345u;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result stays below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float pitch = 1.0f;
    for (int i = 0; i < bodies; ++i) {
        // Body 13 is cell 4 of layer 1: the centre column, at 0.3 s.
        const int layer = i / 9, cell = i % 9;
        const float x = (static_cast<float>(cell % 3) - 1.0f) * pitch;
        const float z = (static_cast<float>(cell / 3) - 1.0f) * pitch;
        s.positions.emplace_back(x, 2.5f + layerRise * static_cast<float>(layer) + bodyHeight * 0.5f, z);
        s.spawnTimes.push_back(0.3f * static_cast<float>(layer));
        const glm::quat yaw = glm::angleAxis(rnd() * 6.2831853f, glm::vec3(0, 1, 0));
        const float tiltDir = rnd() * 6.2831853f;
        const glm::quat tilt =
            glm::angleAxis((rnd() * 2.0f - 1.0f) * 0.349f, glm::vec3(std::cos(tiltDir), 0, std::sin(tiltDir)));
        s.rotations.push_back(tilt * yaw);
    }
    return s;
}
