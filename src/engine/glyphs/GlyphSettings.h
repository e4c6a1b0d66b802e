#pragma once
// How the letter assets are cut from the font: size, depth and rounding of the mesh, and the
// particle lattice of the soft body. Lengths are in letter units (cap height 1 = one metre).

#include <string>

namespace jw::glyphs {

// Where a letter's origin (its object's position) sits. The mesh and the particles always share
// one frame, so the skin holds either way; the soft-body solver follows an origin off the centre
// of mass. Centre of mass: a rigid letter turns about the right point and a letter shown as a
// plain mesh stands exactly where its particles were. Bounds centre: the mesh box is centred,
// which suits a letter placed in a slot (a lopsided L is up to 0.18 off otherwise).
enum class GlyphOrigin { CentreOfMass, BoundsCentre };

struct GlyphSettings {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    float capHeight = 1.0f;  // height of 'H'; every character uses the same scale
    GlyphOrigin origin = GlyphOrigin::CentreOfMass;
    float depth = 0.45f;        // front to back
    float bevel = 0.04f;        // radius of the rounded rim between a face and the side wall
    int bevelSegments = 3;      // facets of each quarter round
    float flatness = 0.0025f;   // largest distance between a curve and its flattened chord
    float cornerAngle = 25.0f;  // degrees; outline turns sharper than this get split normals
    // Longest mesh edge. A skinned letter bends only where it has vertices, so long straight
    // strokes and flat faces are divided finer than their shape alone would need.
    float meshEdge = 0.08f;

    float particleSpacing = 0.1f;  // lattice pitch; the particle radius is half of it
    float letterMass = 1.0f;       // kilograms, shared evenly by the particles
    float clusterRadius = 2.2f;    // in spacings, radius of a local shape-matching cluster
};

}  // namespace jw::glyphs
