/*
 * Holds the GLSL text of five programs as C strings: lit surfaces, shadow depth, sky, lines and
 * particles. The two lit stages are put together at compile time by join(), which sets the shared
 * lampAt() between a stage's declarations and its main(). The lit vertex stage sums the diffuse
 * light of a few lamps and hands it on interpolated; the fragment stage adds the per-pixel lamps,
 * the directional light with its cascaded shadows, and fog. An `in` of a fragment stage must match
 * an `out` of its vertex stage in name and type, or the program does not link.
 */
#include "platform/render/shaders.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tarvex::render::shaders {

// Lamps (point and spot lights): the view's lamps in arrays, of which each drawn object takes some per
// vertex (vertex stage, by index); the ones it takes per pixel come with the object in arrays of their
// own, so the fragment stage reads them straight, without a second lookup per pixel. Both stages
// carry the same lampAt().

/// The pieces of a shader source joined at compile time.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> join(const char (&... parts)[N]) {
    // Each N counts the literal's closing NUL, so one per part is taken off and a single one
    // added: "ab" and "c" give 3 + 2 - 2 + 1 = 4 chars. The views stop at N - 1, since a NUL
    // between parts would end the source early, and the zero-filled array supplies the last one.
    std::array<char, (N + ...) - sizeof...(N) + 1> out{};
    std::size_t at = 0;
    for (std::string_view part : {std::string_view(parts, N - 1)...})
        for (char c : part) out[at++] = c;
    return out;
}

// Comes after a head, because #version has to open the source. The light falls as (1 - x²)² with x
// = distance / range, so it reaches zero smoothly at the range: at half range it is 0.75² =
// 0.5625. A spot fades in over the first quarter from its cone's cosine towards 1, so 0.8 fades
// between 0.8 and 0.85; a cosine of -1.5 or less skips the cone. `highlight` is zeroed first
// because the early returns leave it as it is, and it does not yet include uSpecular.
constexpr char kLampGlsl[] = R"(
uniform vec4 uLightPosRange[32];  // position, range
uniform vec4 uLightColour[32];    // colour × intensity
uniform vec4 uLightSpot[32];      // axis, cosine of half the cone (below -1: a point light)

// the diffuse light of a lamp (position and range, colour, spot axis and cone) at p (normal n), and
// in `highlight` its specular light towards v
vec3 lampAt(vec4 posRange, vec4 colour, vec4 spot, vec3 p, vec3 n, vec3 v, float shininess, out vec3 highlight) {
    highlight = vec3(0.0);
    vec3 d = posRange.xyz - p;
    float dist = length(d);
    float range = posRange.w;
    if (dist >= range) return vec3(0.0);
    vec3 l = d / max(dist, 1e-4);
    float x = dist / range;
    float att = (1.0 - x * x) * (1.0 - x * x);
    float cosHalf = spot.w;
    if (cosHalf > -1.5) att *= smoothstep(cosHalf, mix(cosHalf, 1.0, 0.25), dot(-l, spot.xyz));
    float ndl = max(dot(n, l), 0.0);
    if (ndl <= 0.0 || att <= 0.0) return vec3(0.0);
    highlight = colour.rgb * att * pow(max(dot(n, normalize(l + v)), 0.0), shininess);
    return colour.rgb * att * ndl;
}
)";

// uVertexLights holds indices into the 32-entry lamp arrays, so uVertexLightCount must stay within
// 4 and each index within 0..31. uCamPos and uShininess are also declared in the fragment head;
// uniforms shared by two stages of a program need the same type in both.
constexpr char kLitVertexHead[] = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform vec3 uCamPos;
uniform float uShininess;
uniform int uVertexLightCount;
uniform int uVertexLights[4];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vVertexLight;  // the lamps lit per vertex (diffuse)

)";
// vNormal goes out unnormalised, as interpolation would shorten it anyway and the fragment stage
// normalises it again; only the lamp sum here needs a unit copy. lampAt() also yields a highlight,
// which is dropped: per-vertex lamps give diffuse light alone.
constexpr char kLitVertexMain[] = R"(void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vVertexLight = vec3(0.0);
    if (uVertexLightCount > 0) {
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uCamPos - vWorld);
        vec3 highlight;
        for (int k = 0; k < uVertexLightCount; ++k) {
            int i = uVertexLights[k];
            vVertexLight += lampAt(uLightPosRange[i], uLightColour[i], uLightSpot[i], vWorld, n, v, uShininess, highlight);
        }
    }
    gl_Position = uViewProj * w;
}
)";

// The pixel lamps are copied into arrays indexed directly by the loop counter, so uPixelLightCount
// must not pass 8. uShadowMap is a comparison sampler: a lookup takes a reference depth and
// returns a lit fraction, so its texture needs depth comparison switched on. uCascadeCount is
// bounded by the arrays of 4.
constexpr char kLitFragmentHead[] = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vVertexLight;
uniform int uPixelLightCount;
uniform vec4 uPixelLightPosRange[8];  // the object's lamps lit per pixel, as uLightPosRange
uniform vec4 uPixelLightColour[8];
uniform vec4 uPixelLightSpot[8];
uniform sampler2D uTex;
uniform sampler2DArrayShadow uShadowMap;  // a layer per cascade map
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uShininess;
uniform float uAlphaCutoff;     // < 0: no cut-out
uniform int uUnlit;
uniform int uReceiveShadows;
uniform int uShadowMode;        // 0 off, 1 hard, 2 soft
uniform int uCascadeCount;      // 1..4, nearest first
uniform mat4 uLightViewProj[4];
uniform float uShadowTexel;     // 1 / map size (every cascade's)
uniform float uNormalOffset[4]; // metres
uniform vec3 uShadowCentre[4];  // the sphere each cascade covers
uniform float uShadowRadius[4];
uniform float uShadowLayer[4];  // of each cascade's map
uniform float uShadowFar;       // metres from the camera where the shadows end
uniform vec3 uLightDir;         // the way the light travels
uniform vec3 uLightColor;       // colour × intensity
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;

)";
// Shadows fade out over the last 15% of uShadowFar: with 100 m they are full up to 85 m, half at
// 92.5 m and gone at 100 m. Cascades are tried nearest first, each sphere shrunk by 8 texels so
// that the soft filter's 3 × 3 taps stay on its map; a point in no sphere counts as lit. Defining
// OPAQUE_ONLY compiles the discard out. Unlit surfaces skip the lights but still get fog, which
// keeps exp(-d²) of the colour: about 37% where distance × density is 1.
constexpr char kLitFragmentMain[] = R"(float shadowFactor(vec3 n) {
    if (uShadowMode == 0 || uReceiveShadows == 0) return 1.0;
    float fade = clamp((uShadowFar - length(vWorld - uCamPos)) / (uShadowFar * 0.15), 0.0, 1.0);
    if (fade <= 0.0) return 1.0;
    // the nearest cascade whose sphere holds the point with room for the filter taps
    int c = 0;
    for (; c < uCascadeCount; ++c) {
        float room = uShadowRadius[c] * (1.0 - 8.0 * uShadowTexel);
        if (length(vWorld - uShadowCentre[c]) < room) break;
    }
    if (c >= uCascadeCount) return 1.0;
    vec4 p = uLightViewProj[c] * vec4(vWorld + n * uNormalOffset[c], 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float layer = uShadowLayer[c];
    float lit;
    if (uShadowMode == 1) {
        lit = texture(uShadowMap, vec4(s.xy, layer, s.z));
    } else {
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec4(s.xy + vec2(x, y) * uShadowTexel * 1.25, layer, s.z));
        lit /= 9.0;
    }
    return mix(1.0, lit, fade);
}

void main() {
    vec4 albedo = texture(uTex, vUv) * uColor;
#ifndef OPAQUE_ONLY
    if (uAlphaCutoff >= 0.0 && albedo.a < uAlphaCutoff) discard;
#endif
    vec3 colour;
    if (uUnlit != 0) {
        colour = albedo.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        vec3 v = normalize(uCamPos - vWorld);
        float ndl = max(dot(n, l), 0.0);
        float sh = ndl > 0.0 ? shadowFactor(n) : 1.0;
        vec3 h = normalize(l + v);
        float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uShininess) * uSpecular : 0.0;
        vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        colour = albedo.rgb * (ambient + uLightColor * ndl * sh) + uLightColor * highlight * sh + uEmission;
        vec3 lamps = vVertexLight, lampSpec = vec3(0.0);
        for (int k = 0; k < uPixelLightCount; ++k) {
            vec3 highlight;
            lamps += lampAt(uPixelLightPosRange[k], uPixelLightColour[k], uPixelLightSpot[k], vWorld, n, v, uShininess,
                            highlight);
            lampSpec += highlight;
        }
        colour += albedo.rgb * lamps + lampSpec * uSpecular;
    }
    if (uFog != 0) {
        float d = length(uCamPos - vWorld) * uFogDensity;
        colour = mix(uFogColor, colour, exp(-d * d));
    }
    fragColor = vec4(colour, albedo.a);
}
)";

// The order matters: the head brings #version and the uniforms, and lampAt() must be defined
// before the main() that calls it.
constexpr auto kLitVertexText = join(kLitVertexHead, kLampGlsl, kLitVertexMain);
// shadowFactor() sits in the last part, ahead of main(), so it can use the uniforms of the head.
constexpr auto kLitFragmentText = join(kLitFragmentHead, kLampGlsl, kLitFragmentMain);
// The joined arrays have static storage, so these pointers hold for the whole run. The header's
// extern declaration gives them external linkage; a namespace-level const would otherwise be
// private to this file.
const char* const kLitVertex = kLitVertexText.data();
const char* const kLitFragment = kLitFragmentText.data();

// Position and UV use locations 0 and 2, as in the lit vertex stage, and the UV gets the same
// scale and offset, so cut-out holes in the shadow line up with those on the surface.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform vec4 uUvST;
out vec2 vUv;
void main() {
    vUv = aUv * uUvST.xy + uUvST.zw;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Writes no colour; only depth is left behind. With a cut-off of 0.5, a texture alpha of 0.8 and
// uAlpha 0.5 the product is 0.4 and the texel casts no shadow. A negative cut-off turns the test
// off.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlphaCutoff;
uniform float uAlpha;
void main() {
    if (uAlphaCutoff >= 0.0 && texture(uTex, vUv).a * uAlpha < uAlphaCutoff) discard;
}
)";

// Needs no vertex attributes: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole view. Its depth is 1, the far plane, so against a buffer cleared
// to 1 it needs a less-or-equal depth test.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the difference of the pixel's unprojected far and near points, which works for
// perspective and orthographic views alike. Below the horizon the colour is fully uGround once
// dir.y reaches -1/12. uSunSize is tested before it is divided by. Clouds project the ray onto a
// plane overhead; the 0.08 added to dir.y keeps the coordinates bounded near the horizon, where
// the cover also fades out. Raising uClouds lowers the noise threshold: 0.5 covers from 0.4 to
// 0.8.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uGradient;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uClouds;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 5; ++i) { s += noise(p) * a; p = p * 2.03 + vec2(1.7, 9.2); a *= 0.5; }
    return s;
}

void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (uGradient == 0) {
        c = uHorizon;
    } else if (dir.y >= 0.0) {
        c = mix(uHorizon, uZenith, pow(dir.y, 0.55));
    } else {
        c = mix(uHorizon, uGround, clamp(-dir.y * 12.0, 0.0, 1.0));
    }
    float sd = max(dot(dir, uSunDir), 0.0);
    if (uSunSize > 0.0) {
        c += uSunColor * (pow(sd, 400.0 / uSunSize) * 0.35 + pow(sd, 8.0) * 0.12);
        c = mix(c, vec3(1.0, 0.98, 0.92), smoothstep(0.99985 - 0.0002 * uSunSize, 0.99995 - 0.0002 * uSunSize, sd));
    }
    if (uClouds > 0.0 && dir.y > 0.01) {
        vec2 p = dir.xz / (dir.y + 0.08) * 1.6;
        float n = fbm(p + vec2(3.0, 1.0));
        float cover = smoothstep(1.0 - uClouds * 0.9 - 0.15, 1.0 - uClouds * 0.9 + 0.25, n);
        float fade = smoothstep(0.01, 0.25, dir.y);
        vec3 cloud = mix(vec3(0.78, 0.8, 0.84), vec3(1.0), smoothstep(0.3, 0.8, n) + pow(sd, 6.0) * 0.3);
        c = mix(c, cloud, cover * fade * 0.9);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Positions are in world space and already widened to the line's thickness, as no offset is added
// here; aSide only tells the fragment stage how far across the line it is.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSide;
uniform mat4 uViewProj;
out vec4 vColor;
out float vSide;
void main() {
    vColor = aColor;
    vSide = aSide;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Alpha falls as 1 - side²: full in the middle, 0.75 at ±0.5 and zero at ±1, which softens both
// edges without multisampling.
const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
in float vSide;
out vec4 fragColor;
void main() {
    float edge = 1.0 - vSide * vSide;
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

// aRight and aUp carry both direction and half size, so rotation and scale are settled before the
// draw. Corners run from -1 to 1: (-1, 1) becomes UV (0, 1).
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in vec3 aRight;
layout(location = 3) in vec3 aUp;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aCorner * 0.5 + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aCentre + aRight * aCorner.x + aUp * aCorner.y, 1.0);
}
)";

// Depth values are turned into metres before they are compared, as perspective depth is not
// linear: with near 1 and far 3, depth 0 gives 6 / 6 = 1 and depth 1 gives 6 / 2 = 3. A particle
// 0.25 m in front of the scene with uFade 0.5 keeps half its alpha; one behind it gets none. uFade
// must be above 0, and uDepth must match the target pixel for pixel, since it is fetched by window
// position.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2D uDepth;   // the scene's depth, when soft
uniform int uSoft;
uniform vec3 uClip;         // near, far, 1 for an orthographic view
uniform float uFade;        // metres over which a particle fades into what is behind it
out vec4 fragColor;
float linearDepth(float d) {
    if (uClip.z > 0.5) return uClip.x + d * (uClip.y - uClip.x);
    float ndc = d * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - ndc * (uClip.y - uClip.x));
}
void main() {
    fragColor = texture(uTex, vUv) * vColor;
    if (uSoft == 1) {
        float scene = linearDepth(texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r);
        fragColor.a *= clamp((scene - linearDepth(gl_FragCoord.z)) / uFade, 0.0, 1.0);
    }
}
)";

}  // namespace tarvex::render::shaders
