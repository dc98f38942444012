/*
 * Checks the generated meshes for what drawing relies on: valid indices, unit normals, outward
 * winding and known extents. Each primitive goes through one shared soundness check, and so do
 * meshes joined by append, since a transform can break winding or normals that were right before.
 * The round shapes are also compared with their exact surfaces.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_data.h"

using namespace tarvex;
using namespace tarvex::render;

namespace {
/// Every index in range, unit normals, and each triangle's winding agreeing with its normals
/// (so back-face culling keeps the outside).
void expectSound(const MeshData& m, const char* name) {
    ASSERT_FALSE(m.vertices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    // These are ASSERTs because the loops below read vertices through the indices. A failure
    // leaves only this helper, and the calling test goes on.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    for (const Vertex& v : m.vertices) EXPECT_NEAR(length(v.normal), 1, 1e-4f) << name;
    int wrong = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        // The cross product points to the side from which the winding counts as front, and its
        // length is twice the triangle's area.
        const Vec3 face = cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no facing to compare.
        if (length(face) < 1e-9f) continue;
        // The sum of the three normals is left undivided, since only the sign of the dot product
        // matters.
        if (dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name << ": triangles wound against their normals";
}
}  // namespace

TEST(Meshes, PrimitivesAreSoundAndUnitSized) {
    // The expected corners differ by shape: the capsule is 2 high, the cone stands on y = 0, and
    // the plane and quad are flat along one axis.
    struct Case {
        Primitive p;
        const char* name;
        Vec3 lo, hi;
    } cases[] = {
        {Primitive::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Cylinder, "cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {Primitive::Cone, "cone", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        const MeshData m = makePrimitive(c.p);
        expectSound(m, c.name);
        Vec3 lo, hi;
        m.bounds(lo, hi);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&lo.x)[k], (&c.lo.x)[k], 1e-4f) << c.name;
            EXPECT_NEAR((&hi.x)[k], (&c.hi.x)[k], 1e-4f) << c.name;
        }
    }
}

TEST(Meshes, SphereAndCapsulePointsLieOnTheSurfaceWithRadialNormals) {
    for (const Vertex& v : makeSphere(0.5f).vertices) {
        EXPECT_NEAR(length(v.position), 0.5f, 1e-4f);
        EXPECT_GT(dot(v.normal, normalize(v.position)), 0.999f);
    }
    for (const Vertex& v : makeCapsule(0.25f, 1.5f).vertices) {
        // Height 1.5 less two caps of 0.25 leaves a segment from -0.5 to 0.5. The top point at y =
        // 0.75 clamps to 0.5, which leaves the radius, 0.25.
        const float axisY = std::clamp(v.position.y, -0.5f, 0.5f);  // centre segment of the capsule
        const Vec3 radial = v.position - Vec3{0, axisY, 0};
        EXPECT_NEAR(length(radial), 0.25f, 1e-4f);
        EXPECT_GT(dot(v.normal, normalize(radial)), 0.999f);
    }
}

TEST(Meshes, QuadFacesTheShooterAndPlaneFacesUp) {
    for (const Vertex& v : makeQuad().vertices) EXPECT_EQ(v.normal.z, -1);
    for (const Vertex& v : makePlane(4, 2, 3, 2).vertices) EXPECT_EQ(v.normal.y, 1);
}

TEST(Meshes, AppendingThroughAMirrorKeepsFacesOutward) {
    MeshData m;
    // A scale of -1 in x turns every triangle inside out, so append has to swap the winding. The
    // uneven scale also means normals must be brought back to unit length.
    m.append(makeBox(), trs({1, 0, 0}, Quat::euler(0, 30, 0), {-1, 2, 1}));  // mirrored in x
    expectSound(m, "mirrored box");
    MeshData two;
    two.append(makeSphere(), translation({-1, 0, 0}));
    two.append(makeCone(), translation({1, 0, 0}));
    // The cone's indices must be shifted by the sphere's vertex count. Unshifted they could still
    // be in range, but would join sphere vertices.
    expectSound(two, "sphere and cone");
    EXPECT_EQ(two.vertices.size(), makeSphere().vertices.size() + makeCone().vertices.size());
}
