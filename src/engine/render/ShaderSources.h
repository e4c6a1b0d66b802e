#pragma once
// The renderer's built-in GLSL. Every source is written so it compiles both behind
// "#version 330 core" and behind "#version 300 es" (the device prepends the header and a block of
// #defines): explicit attribute locations, one fragment output, no desktop-only built-ins.

namespace jw::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // LIT, SEE_THROUGH, CLOSED_CELL or UNLIT
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kEffectVertex;  // particles and line ribbons
extern const char* const kEffectFragment;
extern const char* const kTextVertex;  // world labels
extern const char* const kTextFragment;
extern const char* const kScreenVertex;  // the 2D pass
extern const char* const kScreenFragment;

}  // namespace jw::render::shaders
