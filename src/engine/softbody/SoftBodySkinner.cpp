/*
 * Bends a private copy of the blueprint's mesh to the body's particles. LateUpdate decides whether
 * a new shape is needed and Skin makes it, calling Bind first whenever the blueprint differs from
 * the one last bound. Positions are worked out in the solver frame and turned back into the
 * object's, then normals and bounds are rebuilt from them, and the version goes up last.
 */
#include "engine/softbody/SoftBodySkinner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/softbody/SoftBodyActor.h"
#include "engine/softbody/SoftBodySolver.h"

namespace jw::softbody {

void SoftBodySkinner::Bind() {
    const SoftBodyActor* actor = GetComponent<SoftBodyActor>();
    const ParticleBlueprint* bp = actor ? actor->blueprint() : nullptr;
    // Recorded even if the blueprint turns out to have no usable skin, so Skin does not bind again
    // on every call.
    _boundTo = bp;
    _offsets.clear();
    if (!bp || !bp->mesh || bp->skin.size() != bp->mesh->positions.size()) {
        _mesh.reset();
        return;
    }
    // The blueprint is shared, so the deformed vertices need a mesh of their own.
    _mesh = std::make_shared<MeshData>(*bp->mesh);
    _mesh->name = bp->mesh->name + " (skinned)";
    const std::size_t n = bp->restPositions.size();
    _offsets.resize(bp->skin.size() * 4);
    for (std::size_t v = 0; v < bp->skin.size(); ++v) {
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t p = bp->skin[v].particle[k];
            // Slot 2 of vertex 5 lies at index 22. A vertex at x = 3 bound to a particle at x = 1
            // stores 2; a slot naming no existing particle stores zero, and Skin passes over it.
            _offsets[v * 4 + static_cast<std::size_t>(k)] =
                p < n ? bp->mesh->positions[v] - bp->restPositions[p] : glm::vec3(0.0f);
        }
    }
}

void SoftBodySkinner::LateUpdate() {
    // Only a drawn frame shows the mesh: headless (bots, tests, a server) it is never made.
    if (Engine::Exists() && !Engine::Get().renderingEnabled()) return;
    const SoftBodyActor* actor = GetComponent<SoftBodyActor>();
    const SoftBodySolver* solver = actor ? actor->solver() : nullptr;
    const bool asleep = solver && solver->solver().Asleep(actor->actorId());
    // The flag is false while the body is awake, so falling asleep still gets one last skinning. A
    // changed blueprint forces another.
    if (asleep && _skinnedAsleep && actor->blueprint() == _boundTo) return;
    Skin();
    _skinnedAsleep = asleep && _mesh;
}

void SoftBodySkinner::Skin() {
    SoftBodyActor* actor = GetComponent<SoftBodyActor>();
    if (!actor) return;
    if (actor->blueprint() != _boundTo) Bind();
    const ActorState* st = actor->state();
    SoftBodySolver* solver = actor->solver();
    if (!_mesh || !st || !solver) return;
    const ParticleBlueprint& bp = *actor->blueprint();
    const ParticleRange r = actor->particles();
    // The bindings index the blueprint's particles, so a body with another count keeps its last
    // mesh.
    if (r.count != bp.restPositions.size()) return;

    // Each vertex: the weighted mean of "bound particle + its rest offset, turned and scaled with
    // the body", then brought back into the object's own frame (which the transform follows).
    const auto pos = solver->solver().positions();
    const glm::quat toLocal = glm::conjugate(st->rotation);
    const glm::vec3 scale = actor->scaleInSolver();
    // The floor keeps an axis scaled to zero from dividing by zero.
    const glm::vec3 invScale = 1.0f / glm::max(scale, glm::vec3(1e-6f));
    std::vector<glm::vec3>& out = _mesh->positions;
    for (std::size_t v = 0; v < bp.skin.size(); ++v) {
        const SkinBinding& b = bp.skin[v];
        glm::vec3 sum(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float w = b.weight[k];
            // Written as a negation so that a NaN weight is skipped too.
            if (!(w > 0.0f) || b.particle[k] >= r.count) continue;
            const glm::vec3 x(pos[r.first + b.particle[k]]);
            sum += w * (x + st->rotation * (scale * _offsets[v * 4 + static_cast<std::size_t>(k)]));
            total += w;
        }
        // Dividing by the total makes up for skipped slots. Unturned at scale 0.5, a particle at x
        // = 10 with offset 2 puts the vertex at 11; with the origin at 9 that is 2 from the
        // centre, or 4 in object space. A vertex without a usable binding keeps its position.
        if (total > 0.0f) out[v] = (toLocal * (sum / total - st->origin)) * invScale;
    }
    // Normals from the deformed triangles, area-weighted; vertices split at sharp edges keep
    // their own triangles and so their crease.
    std::vector<glm::vec3>& normals = _mesh->normals;
    normals.assign(out.size(), glm::vec3(0.0f));
    const auto& idx = _mesh->indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const std::uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        if (a >= out.size() || b >= out.size() || c >= out.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, which gives the weighting.
        const glm::vec3 n = glm::cross(out[b] - out[a], out[c] - out[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (std::size_t v = 0; v < normals.size(); ++v) {
        const float len = glm::length(normals[v]);
        // A vertex without triangles, or whose normals cancel out, takes the blueprint's normal,
        // or straight up if there is none.
        normals[v] = len > 1e-12f                  ? normals[v] / len
                     : bp.mesh->normals.size() > v ? bp.mesh->normals[v]
                                                   : glm::vec3(0, 1, 0);
    }
    _mesh->RecomputeBounds();
    ++_version;
}

}  // namespace jw::softbody
