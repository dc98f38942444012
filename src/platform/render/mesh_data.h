#pragma once
// Triangle meshes on the CPU side and the primitive shapes built in code.
#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace tarvex::render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Indexed triangles. Front faces: cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Appends `other` moved by `transform` (normals follow its inverse transpose).
    void append(const MeshData& other, const Mat4& transform);
    /// Smallest box holding every vertex (zero box when empty).
    void bounds(Vec3& minOut, Vec3& maxOut) const;
};

/// The primitive shapes; the renderer keeps one mesh of each at unit size.
enum class Primitive : std::uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Cone, Quad, Count };

/// Box of `size` centred on the origin.
MeshData makeBox(Vec3 size = {1, 1, 1});
/// Cylinder around the y axis, centred, `height` long, with caps.
MeshData makeCylinder(float radius = 0.5f, float height = 1, int segments = 24);
/// UV sphere centred on the origin.
MeshData makeSphere(float radius = 0.5f, int rings = 12, int segments = 24);
/// Capsule around the y axis, `height` end to end (at least 2 × radius), centred.
MeshData makeCapsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 6);
/// Horizontal plane facing +y, centred, `width` along x and `depth` along z; uv repeats `uvTiles` times.
MeshData makePlane(float width = 1, float depth = 1, int divisions = 1, float uvTiles = 1);
/// Cone around the y axis: base disc at y = 0, apex at y = `height`.
MeshData makeCone(float radius = 0.5f, float height = 1, int segments = 24);
/// Upright quad facing -z (towards a camera looking along +z), centred; uv (0,0) bottom-left.
MeshData makeQuad(float width = 1, float height = 1);
/// The unit shape of a primitive (the size of each default above).
MeshData makePrimitive(Primitive p);

}  // namespace tarvex::render
