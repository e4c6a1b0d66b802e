#pragma once
// An engine with one scene and nothing drawn: renderer components keep their state headless,
// which is what these tests read.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace jw::render::testing {

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() { engine.SetRenderingEnabled(false); }

    GameObject* Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f), GameObject* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        if (parent) go->transform().SetLocalPosition(position);
        else go->transform().SetPosition(position);
        return go;
    }
    void Frame(float dt = 1.0f / 60.0f) { engine.Frame(dt); }

    Engine engine;
    Scene& scene = engine.scenes().CreateScene("render");
};

}  // namespace jw::render::testing
