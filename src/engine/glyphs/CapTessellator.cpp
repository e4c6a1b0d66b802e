#include "engine/glyphs/CapTessellator.h"

#include <GL/glu.h>

#include <memory>

#include "engine/glyphs/FaceRefiner.h"

namespace jw::glyphs {
namespace {

struct TessState {
    std::vector<std::uint32_t> triangles;
    bool failed = false;
};

// GLU hands back the per-vertex data pointer we gave it; the index is stored in the pointer
// value itself, so no side table has to outlive the call.
void* IndexToData(std::uint32_t i) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(i)); }
std::uint32_t DataToIndex(void* d) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(d)); }

void GLAPIENTRY OnBegin(GLenum type, void* user) {
    // With an edge-flag callback installed GLU emits independent triangles only.
    if (type != GL_TRIANGLES) static_cast<TessState*>(user)->failed = true;
}
void GLAPIENTRY OnVertex(void* vertex, void* user) {
    static_cast<TessState*>(user)->triangles.push_back(DataToIndex(vertex));
}
void GLAPIENTRY OnEnd(void*) {}
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY OnCombine(GLdouble[3], void* [4], GLfloat[4], void** out, void* user) {
    static_cast<TessState*>(user)->failed = true;
    *out = IndexToData(0);
}
void GLAPIENTRY OnError(GLenum, void* user) { static_cast<TessState*>(user)->failed = true; }

struct TessDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

}  // namespace

std::optional<CapTessellator::Face> CapTessellator::Tessellate(const std::vector<glm::vec2>& points,
                                                               const std::vector<std::vector<std::uint32_t>>& contours,
                                                               float maxEdge) {
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess) return std::nullopt;
    TessState state;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    // GLU keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coords;
    std::size_t total = 0;
    for (const auto& c : contours) total += c.size();
    coords.reserve(total * 3);

    gluTessBeginPolygon(tess.get(), &state);
    for (const auto& contour : contours) {
        gluTessBeginContour(tess.get());
        for (std::uint32_t index : contour) {
            if (index >= points.size()) {
                state.failed = true;
                continue;
            }
            coords.push_back(points[index].x);
            coords.push_back(points[index].y);
            coords.push_back(0.0);
            gluTessVertex(tess.get(), &coords[coords.size() - 3], IndexToData(index));
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());

    if (state.failed || state.triangles.empty() || state.triangles.size() % 3 != 0) return std::nullopt;

    // GLU's orientation follows the normal we gave it, but check on the result rather than
    // trust a library detail: flip every triangle when the face came out clockwise.
    double area = 0.0;
    for (std::size_t t = 0; t < state.triangles.size(); t += 3) {
        const glm::vec2 a = points[state.triangles[t]];
        const glm::vec2 b = points[state.triangles[t + 1]];
        const glm::vec2 c = points[state.triangles[t + 2]];
        area += double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y);
    }
    if (area < 0.0) {
        for (std::size_t t = 0; t < state.triangles.size(); t += 3)
            std::swap(state.triangles[t + 1], state.triangles[t + 2]);
    }
    FaceRefiner refiner(points, state.triangles, contours);
    refiner.RemoveSlivers();
    refiner.MakeDelaunay();
    refiner.Refine(maxEdge);
    return Face{refiner.points(), refiner.Triangles()};
}

}  // namespace jw::glyphs
