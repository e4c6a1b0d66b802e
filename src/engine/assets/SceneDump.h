#pragma once
// Prints components, objects and scenes as JSON in the scene file format: for tests, for the
// --dump-scene flag and for a look at what a file really loaded. Loading the printed text builds
// the same objects again (references inside it included).

#include <string>

namespace jw {
class Component;
class GameObject;
class Scene;
}  // namespace jw

namespace jw::assets {

class SceneDump {
public:
    // {"type": ..., "enabled": ..., "fields": {...}}
    static std::string Component(jw::Component& c, int indent = 2);
    // An object with its transform, components and children.
    static std::string Object(GameObject& go, int indent = 2);
    // {"objects": [...]}: every root of the scene.
    static std::string Scene(jw::Scene& scene, int indent = 2);
};

}  // namespace jw::assets
