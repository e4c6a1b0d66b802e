/*
 * Holds the GLSL text for the mesh, shadow, background, effect, world text and screen passes. Each
 * vertex source pairs with the fragment source after it, and their varyings must match in name and
 * type or the link fails. Attribute locations are fixed in the text, so vertex layouts have to
 * follow them. The mesh shader writes colour not multiplied by alpha, while the effect, text and
 * screen shaders write premultiplied colour, so they need different blend functions.
 */
#include "engine/render/ShaderSources.h"

namespace jw::render::shaders {

// Passes world-space position and normal to the lighting. A normal of almost no length becomes
// straight up, since dividing by its length would give NaN. The normal is normalised before the
// shadow offset is applied, so uShadowNormalOffset is a world distance whatever the scale of the
// model. Only vShadowPos is moved; the drawn position stays where it is.
const char* const kMeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = uNormalMatrix * aNormal;
    float len = length(n);
    vNormal = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
    vWorldPos = world.xyz;
    vUv = aUv;
    vColor = aColor;
    // Offsetting along the normal before the light projection keeps the surface from shadowing
    // itself without a large depth bias that would detach the contact shadow from the letter.
    vShadowPos = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)GLSL";

const char* const kMeshFragment = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;

uniform vec4 uColor;          // sRGB albedo, alpha
uniform vec3 uLightDir;       // the way the light travels
uniform vec3 uLightColor;     // linear, intensity included
uniform vec3 uSkyColor;       // linear ambient from above
uniform vec3 uGroundColor;    // linear ambient from below
uniform vec3 uCameraPos;
uniform float uGloss;         // specular exponent
uniform float uRim;           // rim strength
uniform float uTranslucency;  // light through an opaque body: 0 none, 1 a gummy sweet
uniform float uOpacity;       // see-through and closed-cell coverage
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;

layout(location = 0) out vec4 fragColor;

// Gamma 2 instead of 2.2: a multiply and a square root instead of two pow() per pixel, which
// matters on software rasterisers, and nobody can tell the difference on a jelly letter.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToSrgb(vec3 c) { return sqrt(clamp(c, 0.0, 1.0)); }

// Software rasterisers run both sides of a branch under a mask, so skipping work takes a shader
// variant, not an if: only RECEIVE_SHADOWS programs sample the shadow map.
float ShadowFactor() {
#ifdef RECEIVE_SHADOWS
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    // Four taps on a rotated square, each a 2x2 hardware comparison: soft enough to read as a
    // contact shadow and cheap enough for software rasterisers. Outside the map is lit.
    vec2 r = uShadowTexel * 2.5;
    float z = min(p.z, 0.9999) - 0.0015;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.94, -0.34) * r, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.34, -0.94) * r, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.94, 0.34) * r, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.34, 0.94) * r, z));
    return mix(1.0, lit * 0.25, uShadowStrength);
#else
    return 1.0;
#endif
}

void main() {
    vec4 tint = uColor * vColor;
#ifdef UNLIT
    fragColor = vec4(tint.rgb, tint.a);
#else
    vec3 base = ToLinear(tint.rgb);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    float shadow = ShadowFactor();

    // Wrapped diffuse lets light bleed past the terminator the way it does in a gummy body.
    float wrapped = clamp((ndl + 0.55) / 1.55, 0.0, 1.0);
    vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 color = base * (hemi + uLightColor * wrapped * shadow);
    // Subsurface tint: the shadowed side keeps a deeper, saturated version of the body colour.
    color += base * base * uLightColor * (1.0 - wrapped) * 0.45;

    vec3 h = normalize(l + v);
    float ndh = clamp(dot(n, h), 0.0, 1.0);
    float n2 = ndh * ndh;
    float n4 = n2 * n2;
    // pow(ndh, gloss) ~ exp(gloss * (ndh - 1)) near the peak, where it matters: one exp2
    // instead of a log and an exp, and tails as short as the real thing.
    float tight = exp2(uGloss * 1.4427 * (ndh - 1.0));
    float highlight = tight * (uGloss + 8.0) / 25.0 + n4 * n4 * 0.06;
    float edge = 1.0 - ndv;
    float fresnel = edge * edge * edge;
    color += uLightColor * highlight * (0.25 + 0.75 * shadow);
    color += mix(base, vec3(1.0), 0.45) * fresnel * uRim;

#if !defined(SEE_THROUGH) && !defined(CLOSED_CELL)
    // Light through the body, faked on an opaque surface so soft bodies need no sorting: where the
    // view looks deep into the letter its colour glows from inside, saturated as in a gummy sweet,
    // and light arriving from behind the letter shines through its thin edges.
    float depth = ndv * ndv;
    color += base * (0.18 + 0.55 * base) * depth * uTranslucency;
    float through = clamp(dot(uLightDir, v) * 0.5 + 0.5, 0.0, 1.0);
    color += base * uLightColor * through * through * edge * 0.7 * uTranslucency;
    // A second, broad sheen from above the viewer, so every letter carries a wet highlight
    // whichever way the sun falls on it.
    vec3 h2 = normalize(v + vec3(0.0, 0.9, 0.0));
    float sheen = clamp(dot(n, h2), 0.0, 1.0);
    sheen *= sheen;
    sheen *= sheen;
    sheen *= sheen;
    color += vec3(sheen * sheen * 0.35 * uTranslucency);
#endif

#if defined(SEE_THROUGH)
    float alpha = tint.a * uOpacity * mix(0.55, 1.0, fresnel);
    fragColor = vec4(ToSrgb(color), clamp(alpha + highlight * 0.3, 0.0, 1.0));
#elif defined(CLOSED_CELL)
    // A closed cell is a dim, smoky version of its letter whose edges glow from inside.
    vec3 dim = base * 0.28 + vec3(0.02, 0.02, 0.05);
    vec3 cell = dim * (hemi + uLightColor * wrapped) + mix(base, vec3(1.0), 0.3) * fresnel * 0.9;
    cell += uLightColor * highlight * 0.5;
    float alpha = tint.a * uOpacity * mix(0.75, 1.0, fresnel);
    fragColor = vec4(ToSrgb(cell), alpha);
#else
    fragColor = vec4(ToSrgb(color), tint.a);
#endif
#endif
}
)GLSL";

// Transforms positions exactly as the mesh shader does, but without the normal offset, which is
// applied only where the shadow is received. It reads location 0 alone, so a mesh's own vertex
// buffer can be used unchanged.
const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
)GLSL";

// Depth is the useful result. In the framebuffer that ShadowMap sets up, the draw buffer is
// GL_NONE, so this colour is dropped.
const char* const kShadowFragment = R"GLSL(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)GLSL";

// Draw it as triangles with 16 * 32 * 6 = 3072 vertices; position comes from gl_VertexID alone.
// Vertex 100 is corner 4 of quad 16, the first quad of the second row, so uv is (1/16, 2/32). Both
// triangles of a quad wind counter-clockwise. Depth is 1, the far plane, so the depth test must
// let that value pass if it is on.
const char* const kBackgroundVertex = R"GLSL(
uniform vec4 uTop;
uniform vec4 uBottom;
out vec3 vColor;
// A 16 x 32 grid of quads drawn without a vertex buffer; the colour is worked out per vertex so
// the fragment stage of this full-screen pass is a single copy.
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID - quad * 6;
    int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 uv = vec2(float(quad - (quad / 16) * 16 + cx) / 16.0, float(quad / 16 + cy) / 32.0);
    float t = smoothstep(0.0, 1.0, uv.y);
    vec3 c = mix(uBottom.rgb, uTop.rgb, t);
    // A soft light spot above the middle keeps large flat backgrounds from looking dead.
    float glow = 1.0 - smoothstep(0.0, 0.75, length((uv - vec2(0.5, 0.72)) * vec2(1.0, 1.6)));
    vColor = c + glow * 0.06;
    gl_Position = vec4(uv * 2.0 - 1.0, 1.0, 1.0);
}
)GLSL";

// The interpolated colour is written as it is, with no gamma step, and alpha 1 makes the
// background opaque.
const char* const kBackgroundFragment = R"GLSL(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)GLSL";

// There is no model matrix: vertices must already be in world space, which lets effects of many
// objects share one buffer. What aUv means depends on uMode in the fragment stage: 0 to 1 across
// the quad for particles and blobs, -1 to 1 in y across a ribbon.
const char* const kEffectVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)GLSL";

// Particles and blobs fade to zero at r = 1, so the corners of their quad stay invisible. A
// particle sums a wide falloff and a small core: 1.35 at the centre, clamped to 1, and 0.25 at r =
// 0.5, where the core has ended. Ribbons soften about 1.5 pixels inside each edge; the lower limit
// on w keeps the two smoothstep edges apart, since equal edges are undefined. Any mode other than
// 0 or 2 is drawn as a ribbon.
const char* const kEffectFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform int uMode;  // 0 soft particle, 1 ribbon, 2 contact blob
layout(location = 0) out vec4 fragColor;
void main() {
    float a;
    if (uMode == 0) {
        float r = length(vUv * 2.0 - 1.0);
        float body = 1.0 - smoothstep(0.0, 1.0, r);
        a = body * body + (1.0 - smoothstep(0.0, 0.35, r)) * 0.35;
    } else if (uMode == 2) {
        // Dense under the caster, a long soft fade outward.
        float r = length(vUv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.15, 1.0, r);
        a *= a;
    } else {
        float across = abs(vUv.y);
        float w = max(fwidth(vUv.y) * 1.5, 1e-4);
        a = 1.0 - smoothstep(1.0 - w, 1.0, across);
    }
    a = clamp(a, 0.0, 1.0) * vColor.a;
    // Premultiplied: the same output serves additive (one, one) and alpha (one, 1 - src alpha).
    fragColor = vec4(vColor.rgb * a, a);
}
)GLSL";

// Only the view and projection are applied here, so a label's model matrix and its turn towards
// the camera must already be in the vertex positions.
const char* const kTextVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)GLSL";

// The atlas stores a distance field whose value 0.5 is the glyph's outline. fwidth scales the soft
// edge to the screen: if d changes by 0.1 per pixel, w is 0.075 and alpha climbs from 0.425 to
// 0.575. Fragments with alpha below 0.004, about one step of 255, are discarded so that they
// cannot write depth either.
const char* const kTextFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-3);
    float a = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
    if (a < 0.004) discard;
    fragColor = vec4(vColor.rgb * a, a);
}
)GLSL";

// Maps pixels to clip space: on a 1920 x 1080 screen, (960, 540) lands at (0, 0). uScreen must be
// nonzero and in the same pixels as aPosition. aParams is interpolated like any varying, so all
// vertices of a shape must carry the same values.
const char* const kScreenVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;    // mode, half width, half height, corner radius
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// One shader serves three kinds of quad, chosen by vParams.x: below 0.5 a rectangle, below 1.5 a
// texture, otherwise a distance-field glyph. For a rectangle with half size 50 x 20 and radius 8,
// the offset (50, 0) gives q = (8, -12) and sd = 0, so alpha is 0.5 right on the edge. The soft
// edge reaches half its width outside the shape, so the quad must be that much larger. The radius
// is capped at the shorter half side, which yields a pill. Textures must hold colour not yet
// multiplied by alpha, because that happens at the end.
const char* const kScreenFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = 1.0;
    vec3 rgb = vColor.rgb;
    if (vParams.x < 0.5) {
        // Rounded rectangle by its signed distance; vUv is the offset from its centre in pixels
        // and -vParams.x the width of the soft edge (1 = antialiased, more = a blurred shadow).
        vec2 half_ = vParams.yz;
        float r = min(vParams.w, min(half_.x, half_.y));
        vec2 q = abs(vUv) - (half_ - vec2(r));
        float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float soft = max(-vParams.x, 1.0);
        a = clamp(0.5 - sd / soft, 0.0, 1.0);
    } else if (vParams.x < 1.5) {
        vec4 t = texture(uTexture, vUv);
        rgb *= t.rgb;
        a = t.a;
    } else {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        a = smoothstep(0.5 - w, 0.5 + w, d);
    }
    a *= vColor.a;
    fragColor = vec4(rgb * a, a);
}
)GLSL";

}  // namespace jw::render::shaders
