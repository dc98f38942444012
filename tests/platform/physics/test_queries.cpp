// Ray, line and sphere casts, overlaps and closest points, with masks and trigger filtering.
#include "physics_fixture.h"

namespace tarvex::physics::testing {
namespace {

struct Queries : PhysicsFixture {
    void SetUp() override {
        ground(1);
        staticBox({1, 1, 1}, {0, 0.5f, 5}, 10);               // solid, layer 0
        staticBox({1, 1, 1}, {0, 0.5f, 10}, 11)->setLayer(5);  // solid, layer 5
        staticBox({1, 1, 1}, {0, 0.5f, 2}, 12, {}, true);      // trigger
    }
    // Reused between calls; each query must replace what the one before left here.
    std::vector<RaycastHit> hits;
};

TEST_F(Queries, RaycastFindsTheFirstSurface) {
    // Without Ignore the trigger at z 1.5 would be the first hit.
    auto h = world.raycast({0, 0.5f, 0}, {0, 0, 1}, 100, {.triggers = QueryTriggers::Ignore});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 10u);
    EXPECT_NEAR(h->distance, 4.5f, 1e-3);
    EXPECT_NEAR(h->point.z, 4.5f, 1e-3);
    EXPECT_NEAR(h->normal.z, -1, 1e-4);
    // Static colliders belong to no body, so the hit carries null.
    EXPECT_EQ(h->body, nullptr);
    // A reach of 4 m ends half a metre short of the face at 4.5.
    EXPECT_FALSE(world.raycast({0, 0.5f, 0}, {0, 0, 1}, 4.0f, {.triggers = QueryTriggers::Ignore}));
}

TEST_F(Queries, TriggersSeenByDefaultAndIgnoredOnRequest) {
    auto h = world.raycast({0, 0.5f, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 12u);
    // The world setting decides only for queries that leave the choice open. The Collide filter
    // below overrides it and finds the trigger again.
    world.setQueriesHitTriggers(false);
    EXPECT_EQ(world.raycast({0, 0.5f, 0}, {0, 0, 1}, 100)->userId, 10u);
    EXPECT_EQ(world.raycast({0, 0.5f, 0}, {0, 0, 1}, 100, {.triggers = QueryTriggers::Collide})->userId, 12u);
}

TEST_F(Queries, RaycastAllIsSortedAndMasked) {
    // From z -1 the faces are 2.5, 5.5 and 10.5 m away, and the trigger counts because triggers
    // are seen by default.
    ASSERT_EQ(world.raycastAll({0, 0.5f, -1}, {0, 0, 1}, 100, hits), 3u);
    EXPECT_EQ(hits[0].userId, 12u);
    EXPECT_EQ(hits[1].userId, 10u);
    EXPECT_EQ(hits[2].userId, 11u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // layer 5 only
    ASSERT_EQ(world.raycastAll({0, 0.5f, -1}, {0, 0, 1}, 100, hits, {.layerMask = 1u << 5}), 1u);
    EXPECT_EQ(hits[0].userId, 11u);
}

TEST_F(Queries, LinecastStopsAtItsEnd) {
    QueryFilter solid{.triggers = QueryTriggers::Ignore};
    // Ends 0.1 m before the solid box's face.
    EXPECT_FALSE(world.linecast({0, 0.5f, 0}, {0, 0.5f, 4.4f}, solid));
    auto h = world.linecast({0, 0.5f, 0}, {0, 0.5f, 20}, solid);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 10u);
    // A line of zero length has no direction; it must give no hit.
    EXPECT_FALSE(world.linecast({0, 0.5f, 0}, {0, 0.5f, 0}));
}

TEST_F(Queries, SphereCastMeasuresTheCentreTravel) {
    QueryFilter solid{.triggers = QueryTriggers::Ignore};
    auto h = world.sphereCast({0, 0.5f, 0}, 0.25f, {0, 0, 1}, 100, solid);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 10u);
    // The distance is how far the centre moves before the surface touches: 4.5 - 0.25 = 4.25. The
    // reported point is still on the box's face, at 4.5.
    EXPECT_NEAR(h->distance, 4.25f, 0.01f);
    EXPECT_NEAR(h->point.z, 4.5f, 0.01f);
    EXPECT_NEAR(h->normal.z, -1, 0.01f);
    // passes beside the box that a ray along the same line would strike
    EXPECT_FALSE(world.sphereCast({0.8f, 0.5f, 0}, 0.25f, {0, 0, 1}, 100, {.layerMask = 1u, .triggers = QueryTriggers::Ignore}));
    // The trigger is filtered out, which leaves 10 and 11, nearest first.
    EXPECT_EQ(world.sphereCastAll({0, 0.5f, -1}, 0.25f, {0, 0, 1}, 100, hits, solid), 2u);
    EXPECT_EQ(hits[1].userId, 11u);
}

TEST_F(Queries, OverlapSphereListsEachColliderOnce) {
    std::vector<Collider*> found;
    // The sphere spans z 2.3 to 4.7, so it reaches the trigger's back face at 2.5 and the solid's
    // front face at 4.5, as well as the ground below. Box 11 is out of reach.
    world.overlapSphere({0, 0.5f, 3.5f}, 1.2f, found);
    std::vector<std::uint64_t> ids;
    for (Collider* c : found) ids.push_back(c->userId());
    // Sorted because the test does not depend on the order in which overlaps are listed.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 10, 12}));
    // The mask drops layer 0, where all three colliders found above are.
    world.overlapSphere({0, 0.5f, 3.5f}, 1.2f, found, {.layerMask = ~1u});
    EXPECT_TRUE(found.empty());
    world.overlapSphere({0, 5, 3.5f}, 1.0f, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(Queries, CompoundChildIsNamedByCasts) {
    BodyDesc bd;
    bd.useGravity = false;
    bd.pose.position = {20, 2, 0};
    RigidBody* b = world.createBody(bd);
    ColliderDesc c;
    c.shape = ShapeDesc::box({1, 1, 1});
    c.userId = 301;
    c.pose.position = {0, 0, -1};
    world.createCollider(c, b);
    c.userId = 302;
    c.pose.position = {0, 0, 1};
    // The descriptor is reused, so both children are 1 m cubes. They cover z -1.5 to -0.5 and 0.5
    // to 1.5, and the two downward rays each cross just one.
    world.createCollider(c, b);
    auto h1 = world.raycast({20, 10, -1}, {0, -1, 0}, 20);
    auto h2 = world.raycast({20, 10, 1}, {0, -1, 0}, 20);
    ASSERT_TRUE(h1 && h2);
    EXPECT_EQ(h1->userId, 301u);
    EXPECT_EQ(h2->userId, 302u);
    EXPECT_EQ(h2->body, b);
    auto s = world.sphereCast({20, 10, 1}, 0.2f, {0, -1, 0}, 20);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->userId, 302u);
    std::vector<Collider*> found;
    // Covers z 0.9 to 1.5, inside the second child and clear of the first.
    world.overlapSphere({20, 2, 1.2f}, 0.3f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->userId(), 302u);
    // the body can be left out of a query
    auto past = world.raycast({20, 10, 1}, {0, -1, 0}, 20, {.ignoreBody = b});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->userId, 1u);
}

TEST_F(Queries, ClosestPointOnEachShape) {
    ColliderDesc d;
    // The quarter turn also takes local x to world y. Every shape is off its own axes, so an
    // answer left in local space would show.
    d.pose = {{0, 10, 0}, Quat::angleAxisRadians(3.14159265f / 2, {0, 0, 1})};  // local y along world -x
    struct Case { ShapeDesc shape; Vec3 query; Vec3 expected; };
    auto quad = std::make_shared<TriangleMesh>();
    quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    auto cube = std::make_shared<TriangleMesh>();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) cube->vertices.push_back({x, y, z});
    // This single triangle lies in the local x = -0.5 face, which is world y 9.5. The expected y
    // of 10.5 therefore needs the solid spanned by all eight corners, not the triangle.
    cube->indices = {0, 1, 2};
    // Capsules are given as radius and full height: 3 / 2 = 1.5 places the end cap at world x
    // -1.5, and the side is 0.5 from the axis.
    Case cases[] = {
        {ShapeDesc::box({2, 4, 2}), {0, 20, 0}, {0, 11, 0}},          // box: local x half-extent 1 is world y
        {ShapeDesc::box({2, 4, 2}), {0.5f, 10, 0}, {0.5f, 10, 0}},    // inside: the point itself
        {ShapeDesc::sphere(2), {0, 10, 5}, {0, 10, 2}},
        {ShapeDesc::capsule(0.5f, 3), {-5, 10, 0}, {-1.5f, 10, 0}},   // end cap along world -x
        {ShapeDesc::capsule(0.5f, 3), {0, 10, 4}, {0, 10, 0.5f}},
        {ShapeDesc::triangleMesh(quad), {3, 10, 0}, {0, 10, 0}},      // the quad stands in world y-z
        {ShapeDesc::triangleMesh(cube, true), {0, 13, 0}, {0, 10.5f, 0}},
    };
    for (const Case& c : cases) {
        d.shape = c.shape;
        Collider* col = world.createCollider(d);
        ASSERT_NE(col, nullptr);
        Vec3 p = col->closestPoint(c.query);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << int(c.shape.type);
        EXPECT_NEAR(p.y, c.expected.y, 0.01f) << int(c.shape.type);
        EXPECT_NEAR(p.z, c.expected.z, 0.01f) << int(c.shape.type);
        world.destroyCollider(col);
    }
}

TEST_F(Queries, MovedStaticColliderIsFoundAtItsNewPlace) {
    Collider* c = staticBox({1, 1, 1}, {30, 0.5f, 0}, 40);
    // No step runs before the raycast, so the move must reach the query structures at once; a
    // stale entry would leave the box to be found only at z 0.
    c->setWorldPose({{30, 0.5f, 20}, {}});
    auto h = world.raycast({30, 10, 20}, {0, -1, 0}, 20);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 40u);
}

}  // namespace
}  // namespace tarvex::physics::testing
