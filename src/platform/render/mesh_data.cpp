/*
 * Builds indexed triangle meshes in code: round shapes are turned from a profile around the y
 * axis, flat ones laid out from corners or a grid. The make functions fill a fresh MeshData
 * through Builder, which stores vertices first and then triangles that refer to them by index.
 * Triangles are added with an outward direction and turned to match it, which keeps the front-face
 * rule of MeshData. Round shapes go through lathe, and disc closes their flat ends.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <numbers>

namespace tarvex::render {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshData& m;
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back({p, n, uv});
        return std::uint32_t(m.vertices.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    /// Adds triangle (a, b, c) turned so that it faces along `outward`.
    void triFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        // Reads the positions back, so the three vertices must have been added already. A negative
        // dot product means the order faces inwards, and b and c swap; a zero-area triangle gives
        // 0 and keeps its order.
        const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
        tri(a, b, c);
    }
};

/// Surface of revolution around y from a profile of (radius, y, normal-radial, normal-y) rings.
struct Ring {
    // nr and ny need not have unit length, since lathe normalizes them after turning; v is the
    // texture coordinate shared by the whole ring.
    float r, y, nr, ny, v;
};

// Joins neighbouring rings with quads of two triangles. A ring gets segments + 1 vertices: the
// last lies where the first does but carries u = 1 instead of 0, so the texture does not run
// backwards across the seam. Indices count from `base`, so the mesh may already hold other
// vertices.
void lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
    const auto base = std::uint32_t(b.m.vertices.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            const float cx = std::sin(a), cz = std::cos(a);
            b.vertex({ring.r * cx, ring.y, ring.r * cz}, normalize(Vec3{ring.nr * cx, ring.ny, ring.nr * cz}),
                     {float(s) / float(segments), ring.v});
        }
    const auto stride = std::uint32_t(segments + 1);
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + std::uint32_t(i) * stride + std::uint32_t(s);
            const std::uint32_t c = a + stride;
            const Vec3 out = b.m.vertices[a].normal + b.m.vertices[c + 1].normal;
            // skip degenerate triangles at poles
            if (rings[i].r > 1e-6f) b.triFacing(a, c, a + 1, out);
            // At a pole two corners of one triangle coincide: with radius 0 on the next ring, c
            // and c + 1 are the same point, so only the first triangle of the quad is kept.
            if (rings[i + 1].r > 1e-6f) b.triFacing(a + 1, c, c + 1, out);
        }
}

// The rim has its own vertices instead of sharing those of the side, so the cap keeps a flat
// normal and a hard edge.
void disc(Builder& b, float radius, float y, bool up, int segments) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto first = std::uint32_t(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        b.vertex({radius * std::sin(a), y, radius * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) b.triFacing(centre, first + std::uint32_t(s), first + std::uint32_t(s) + 1, n);
}
}  // namespace

// `other` must be a different mesh, because this one grows while `other` is read.
void MeshData::append(const MeshData& other, const Mat4& transform) {
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: for scale (2,
    // 1, 1) a normal along (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    const Mat4 normalMatrix = transpose(inverse(transform));
    const auto base = std::uint32_t(vertices.size());
    for (const Vertex& v : other.vertices)
        vertices.push_back({transformPoint(transform, v.position), normalize(transformDir(normalMatrix, v.normal)), v.uv});
    // A mirroring transform turns faces inside out; swap the order back.
    Vec3 x = transformDir(transform, {1, 0, 0}), y = transformDir(transform, {0, 1, 0}), z = transformDir(transform, {0, 0, 1});
    // This is the determinant of the three transformed axes: scale (-1, 1, 1) gives -1, so the
    // second and third index of each triangle swap.
    const bool mirrored = dot(cross(x, y), z) < 0;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
}

void MeshData::bounds(Vec3& lo, Vec3& hi) const {
    if (vertices.empty()) {
        lo = hi = {};
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of a box that does not
    // contain it.
    lo = hi = vertices[0].position;
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
}

MeshData makeBox(Vec3 size) {
    MeshData m;
    Builder b{m};
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // two axes spanning the face
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = cross(n, u);
        const Vec3 c = scale(n, h);
        const Vec3 hu = scale(u, h), hv = scale(v, h);
        // uv is measured in units of length, not 0 to 1: for size (2, 1, 3) the +x face runs to 1
        // along y and to 3 along z. abs is needed because the second axis may point down a
        // negative direction.
        const float su = std::abs(dot(u, size)), sv = std::abs(dot(v, size));
        const std::uint32_t i0 = b.vertex(c - hu - hv, n, {0, 0});
        const std::uint32_t i1 = b.vertex(c + hu - hv, n, {su, 0});
        const std::uint32_t i2 = b.vertex(c + hu + hv, n, {su, sv});
        const std::uint32_t i3 = b.vertex(c - hu + hv, n, {0, sv});
        b.triFacing(i0, i1, i2, n);
        b.triFacing(i0, i2, i3, n);
    }
    return m;
}

MeshData makeCylinder(float radius, float height, int segments) {
    MeshData m;
    Builder b{m};
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    lathe(b, {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, segments);
    disc(b, radius, h, true, segments);
    disc(b, radius, -h, false, segments);
    return m;
}

MeshData makeSphere(float radius, int rings, int segments) {
    MeshData m;
    Builder b{m};
    // With a single step both rings would be poles and lathe would emit no triangles.
    rings = std::max(rings, 2);
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = kPi * float(i) / float(rings);  // 0 at the bottom pole
        const float s = std::sin(t), c = -std::cos(t);
        profile.push_back({radius * s, radius * c, s, c, float(i) / float(rings)});
    }
    lathe(b, profile, std::max(segments, 3));
    return m;
}

MeshData makeCapsule(float radius, float height, int segments, int capRings) {
    MeshData m;
    Builder b{m};
    capRings = std::max(capRings, 2);
    // Half the length of the straight part; a height below 2 × radius gives 0 and the shape
    // becomes a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Ring> profile;
    const float total = 2 * (half + radius);
    for (int i = 0; i <= capRings; ++i) {  // bottom hemisphere
        const float t = 0.5f * kPi * float(i) / float(capRings);
        const float s = std::sin(t), c = -std::cos(t);
        const float y = -half + radius * c;
        // v follows height, not ring number. With radius 0.5 and height 2, half is 0.5 and total
        // is 2, so this hemisphere ends at y = -0.5 with v = 0.25.
        profile.push_back({radius * s, y, s, c, (y + half + radius) / total});
    }
    // This starts with a second equator ring at y = half; lathe joins it to the last ring of the
    // bottom, and that band is the straight side.
    for (int i = 0; i <= capRings; ++i) {  // top hemisphere
        const float t = 0.5f * kPi + 0.5f * kPi * float(i) / float(capRings);
        const float s = std::sin(t), c = -std::cos(t);
        const float y = half + radius * c;
        profile.push_back({radius * s, y, s, c, (y + half + radius) / total});
    }
    lathe(b, profile, std::max(segments, 3));
    return m;
}

MeshData makePlane(float width, float depth, int divisions, float uvTiles) {
    MeshData m;
    Builder b{m};
    divisions = std::max(divisions, 1);
    const Vec3 n{0, 1, 0};
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            const float u = float(i) / float(divisions), v = float(j) / float(divisions);
            b.vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, n, {u * uvTiles, v * uvTiles});
        }
    const auto stride = std::uint32_t(divisions + 1);
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            const std::uint32_t a = std::uint32_t(j) * stride + std::uint32_t(i);
            // In this corner order the cross product points to -y, so triFacing swaps two corners
            // to make the plane face up.
            b.triFacing(a, a + 1, a + stride + 1, n);
            b.triFacing(a, a + stride + 1, a + stride, n);
        }
    return m;
}

MeshData makeCone(float radius, float height, int segments) {
    MeshData m;
    Builder b{m};
    segments = std::max(segments, 3);
    // Radius 0.5 and height 1 give the normal (1, 0.5), perpendicular to the side direction (-0.5,
    // 1). The floor on the height avoids a division by zero.
    const float slope = radius / std::max(height, 1e-6f);  // outward normal leans up by this
    lathe(b, {{radius, 0, 1, slope, 0}, {0, height, 1, slope, 1}}, segments);
    disc(b, radius, 0, false, segments);
    return m;
}

MeshData makeQuad(float width, float height) {
    MeshData m;
    Builder b{m};
    const Vec3 n{0, 0, -1};
    const float w = width * 0.5f, h = height * 0.5f;
    // u runs along +x: seen from the -z side looking +z, +x is to the right
    const std::uint32_t i0 = b.vertex({-w, -h, 0}, n, {0, 0});
    const std::uint32_t i1 = b.vertex({w, -h, 0}, n, {1, 0});
    const std::uint32_t i2 = b.vertex({w, h, 0}, n, {1, 1});
    const std::uint32_t i3 = b.vertex({-w, h, 0}, n, {0, 1});
    b.triFacing(i0, i1, i2, n);
    b.triFacing(i0, i2, i3, n);
    return m;
}

MeshData makePrimitive(Primitive p) {
    switch (p) {
        case Primitive::Box: return makeBox();
        case Primitive::Cylinder: return makeCylinder();
        case Primitive::Sphere: return makeSphere();
        case Primitive::Capsule: return makeCapsule();
        case Primitive::Plane: return makePlane();
        case Primitive::Cone: return makeCone();
        case Primitive::Quad: return makeQuad();
        case Primitive::Count: break;
    }
    // Reached for Count and for values outside the enum: the result is an empty mesh.
    return {};
}

}  // namespace tarvex::render
