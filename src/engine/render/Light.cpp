/*
 * Combines the light's stored settings with its object's orientation and exposes those settings to
 * field visitors.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace jw::render {

LightSetup Light::Setup() const {
    LightSetup s = _setup;
    // Overwritten on the copy at each call, so a direction written through settings() has no
    // effect here.
    s.direction = transform().forward();
    return s;
}

// The direction is left out because Setup() takes it from the transform.
void Light::Reflect(FieldVisitor& v) {
    v.Field("_color", _setup.color);
    v.Field("_intensity", _setup.intensity);
    v.Field("_skyAmbient", _setup.skyAmbient);
    v.Field("_groundAmbient", _setup.groundAmbient);
    v.Field("_ambientIntensity", _setup.ambientIntensity);
    v.Field("_shadows", _setup.shadows);
    v.Field("_shadowStrength", _setup.shadowStrength);
    v.Field("_shadowMode", _setup.shadowMode);
    v.Field("_groundHeight", _setup.groundHeight);
    v.Field("_contactFadeHeight", _setup.contactFadeHeight);
    v.Field("_shadowTint", _setup.shadowTint);
}

}  // namespace jw::render
