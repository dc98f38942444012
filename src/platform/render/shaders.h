/*
 * Declares the shader sources as NUL-terminated strings, a vertex and a fragment stage per
 * program; the definitions include this header to get external linkage.
 */
#pragma once
// GLSL 330 sources of the renderer's programs.

namespace tarvex::render::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace tarvex::render::shaders
