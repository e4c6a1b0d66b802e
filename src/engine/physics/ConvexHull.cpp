#include "engine/physics/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/BulletMath.h"

namespace jw::physics {

std::shared_ptr<const ConvexHull> ConvexHull::FromPoints(const std::vector<glm::vec3>& points) {
    auto hull = std::make_shared<ConvexHull>();
    if (points.size() < 4) return hull;

    btConvexHullComputer computer;
    const btScalar result = computer.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0, 0);
    if (result < 0 || computer.vertices.size() < 4 || computer.faces.size() < 4) return hull;

    for (int i = 0; i < computer.vertices.size(); ++i) hull->vertices.push_back(ToGlm(computer.vertices[i]));
    glm::vec3 sum(0.0f);
    for (const glm::vec3& v : hull->vertices) sum += v;
    hull->centroid = sum / static_cast<float>(hull->vertices.size());

    // Each face is a loop of edges; the computer winds faces counter-clockwise seen from outside,
    // but the normal is checked against the centroid anyway so a flipped face cannot turn the
    // hull inside out.
    float inner = std::numeric_limits<float>::max();
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const glm::vec3 a = hull->vertices[static_cast<std::size_t>(first->getSourceVertex())];
        glm::vec3 normal(0.0f);
        // Newell's method over the whole loop copes with slivers better than one corner.
        const btConvexHullComputer::Edge* e = first;
        do {
            const glm::vec3 p = hull->vertices[static_cast<std::size_t>(e->getSourceVertex())];
            const glm::vec3 q = hull->vertices[static_cast<std::size_t>(e->getTargetVertex())];
            normal += glm::cross(p - hull->centroid, q - hull->centroid);
            e = e->getNextEdgeOfFace();
        } while (e != first);
        const float length = glm::length(normal);
        if (length < 1e-12f) continue;
        normal /= length;
        float offset = glm::dot(normal, a);
        if (offset < glm::dot(normal, hull->centroid)) {
            normal = -normal;
            offset = -offset;
        }
        hull->planes.emplace_back(normal, offset);
        inner = std::min(inner, offset - glm::dot(normal, hull->centroid));
    }
    hull->innerRadius = hull->planes.empty() ? 0.0f : std::max(inner, 0.0f);
    if (hull->innerRadius <= 1e-6f) {
        hull->planes.clear();  // flat: not a solid
    }
    return hull;
}

}  // namespace jw::physics
