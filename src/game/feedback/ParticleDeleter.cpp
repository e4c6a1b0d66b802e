/*
 * Uses a tween on a throwaway float as a countdown whose completion destroys the object.
 */
#include "game/feedback/ParticleDeleter.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"

namespace jw::game {

void ParticleDeleter::OnEnable() {
    _timer = 0.0f;
    Ref<GameObject> self = &gameObject();
    // The 2.0 is the wait in seconds; 1.0 is just the value _timer climbs to.
    _destroyTween = tween::Float([this] { return _timer; }, [this](float v) { _timer = v; }, 1.0f, 2.0f, this)
                        .SetOwner(this)
                        .OnComplete([self] {
                            if (self) Destroy(self.Get());
                        });
}

void ParticleDeleter::DestroyParticle() {
    _destroyTween.Kill();
    Destroy(&gameObject());
}

}  // namespace jw::game
