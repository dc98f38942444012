// Shapes from descriptions, collider state changes and closest points.
#include "platform/physics/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {

using detail::fromBt;
using detail::logWarn;
using detail::toBt;

namespace detail {

// Turns shape descriptions into Bullet shapes and volumes, applies state changes to live
// colliders, and answers ray and closest-point queries. The description stays the source of truth:
// setters update it first and then the Bullet object, if there is one. The queries move their
// input into the collider's local frame, solve there and rotate or transform the result back. A
// solid collider on a body defers to that body for its layer and takes part in the body's shape,
// while a trigger keeps its own layer.
static_assert(sizeof(btScalar) == sizeof(float), "the physics layer expects single-precision Bullet");
static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 must be three packed floats for mesh data");

// Returns null after a warning when the description is invalid. Both outputs are reset first, so
// they hold null and 0 on the early failures. The caller owns the returned shape and the mesh
// arrays, which are set only for a triangle mesh; closestPoint relies on that to tell such a mesh
// from a hull.
btCollisionShape* buildShape(const ShapeDesc& s, bool onBody, btTriangleIndexVertexArray** meshArrays,
                             float* inscribed) {
    *meshArrays = nullptr;
    *inscribed = 0;
    switch (s.type) {
    case ShapeType::Box: {
        if (!isFinite(s.size) || !(s.size.x > 0 && s.size.y > 0 && s.size.z > 0)) {
            logWarn("createCollider: shape.size must be > 0 and finite on every axis (got %g, %g, %g)",
                    double(s.size.x), double(s.size.y), double(s.size.z));
            return nullptr;
        }
        btVector3 half = toBt(s.size * 0.5f);
        auto* box = new btBoxShape(half);  // keeps its margin below a tenth of the thinnest side
        *inscribed = std::min({half.x(), half.y(), half.z()});
        return box;
    }
    case ShapeType::Sphere:
        // The negated comparison also rejects a NaN radius, which a plain radius <= 0 would let
        // through.
        if (!(s.radius > 0) || !std::isfinite(s.radius)) {
            logWarn("createCollider: shape.radius must be > 0 (got %g)", double(s.radius));
            return nullptr;
        }
        *inscribed = s.radius;
        return new btSphereShape(s.radius);
    case ShapeType::Capsule: {
        if (!(s.radius > 0) || !std::isfinite(s.radius) || !std::isfinite(s.height)) {
            logWarn("createCollider: shape.radius must be > 0 and shape.height finite (got %g, %g)",
                    double(s.radius), double(s.height));
            return nullptr;
        }
        // Bullet's capsule height leaves out the caps: a total height of 2 with radius 0.5 gives a
        // cylinder of 1. A height below the diameter gives 0, which makes a sphere.
        float cyl = std::max(s.height - 2 * s.radius, 0.0f);
        *inscribed = s.radius;
        return new btCapsuleShape(s.radius, cyl);
    }
    case ShapeType::Mesh: {
        const TriangleMesh* m = s.mesh.get();
        if (!m || m->vertices.empty() || m->indices.empty() || m->indices.size() % 3 != 0) {
            logWarn("createCollider: shape.mesh must hold vertices and a multiple of 3 indices");
            return nullptr;
        }
        // Bullet follows these indices without checking them against the vertex count, so one bad
        // index would read past the array.
        for (std::uint32_t i : m->indices) {
            if (i >= m->vertices.size()) {
                logWarn("createCollider: shape.mesh index %u is past the %zu vertices", i, m->vertices.size());
                return nullptr;
            }
        }
        // The bounds start inside out, so the first vertex sets both corners.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (Vec3 v : m->vertices) {
            if (!isFinite(v)) {
                logWarn("createCollider: shape.mesh has a vertex that is not finite");
                return nullptr;
            }
            lo.setMin(toBt(v));
            hi.setMax(toBt(v));
        }
        // A mesh on a body becomes a hull even when convex is not set, because Bullet's BVH
        // triangle mesh is meant for objects that do not move dynamically.
        if (s.convex || onBody) {
            auto* hull = new btConvexHullShape();
            // Passing false puts off the bounds update, which then runs once after the last point
            // instead of once per point.
            for (Vec3 v : m->vertices) hull->addPoint(toBt(v), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(0.004f);
            // A hull need not fill its box, so this is an estimate: half of the smallest half
            // extent. A hull spanning 2 x 4 x 6 gives 0.5, and a flat one gives 0.
            btVector3 e = (hi - lo) * 0.5f;
            *inscribed = 0.5f * std::min({e.x(), e.y(), e.z()});
            return hull;
        }
        // Bullet reads the shared mesh data in place; the collider keeps the mesh alive
        auto* arrays = new btTriangleIndexVertexArray(
            static_cast<int>(m->indices.size() / 3),
            reinterpret_cast<int*>(const_cast<std::uint32_t*>(m->indices.data())), 3 * sizeof(int),
            static_cast<int>(m->vertices.size()), const_cast<btScalar*>(&m->vertices.data()->x), sizeof(Vec3));
        *meshArrays = arrays;
        return new btBvhTriangleMeshShape(arrays, true);
    }
    }
    return nullptr;
}

// Does no validation of its own. A mesh counts as its bounding box, so the result is the box
// volume and not that of the enclosed solid.
float shapeVolume(const ShapeDesc& s) {
    constexpr float kPi = 3.14159265f;
    switch (s.type) {
    case ShapeType::Box: return s.size.x * s.size.y * s.size.z;
    case ShapeType::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeType::Capsule: {
        float cyl = std::max(s.height - 2 * s.radius, 0.0f);
        // The cylinder plus two half spheres: radius 0.5 and height 2 give about 0.785 + 0.524 =
        // 1.309.
        return kPi * s.radius * s.radius * cyl + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    case ShapeType::Mesh: {
        if (!s.mesh || s.mesh->vertices.empty()) return 0;
        Vec3 lo = s.mesh->vertices.front(), hi = lo;
        for (Vec3 v : s.mesh->vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        Vec3 e = hi - lo;
        return e.x * e.y * e.z;
    }
    }
    return 0;
}

}  // namespace detail

Collider::~Collider() {
    // The shape goes first because a triangle mesh shape refers to the arrays.
    delete shape_;
    delete meshArrays_;
}

int Collider::layer() const { return body_ && !desc_.isTrigger ? body_->layer_ : desc_.layer; }

void Collider::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logWarn("Collider::setLayer: layer must be 0..31 (got %d)", layer);
        return;
    }
    if (body_ && !desc_.isTrigger) {
        logWarn("Collider::setLayer: a solid collider on a body takes the body's layer; use RigidBody::setLayer");
        return;
    }
    desc_.layer = layer;
    // Bullet takes the filter group and mask when an object is added, so a live object has to
    // leave and re-enter. A disabled collider only stores the layer, and setEnabled passes it on
    // later.
    if (object_ && inWorld_) {
        world_->forgetPairs(this);
        world_->removeObject(object_);
        world_->addObject(object_, layer);
    }
}

Pose Collider::worldPose() const {
    // Without a body the stored pose is already in world space; with one it is relative to the
    // body.
    if (!body_) return desc_.pose;
    Pose b = body_->pose();
    return {transformPoint(b, desc_.pose.position), b.rotation * desc_.pose.rotation};
}

void Collider::setWorldPose(const Pose& pose) {
    if (body_) {
        logWarn("Collider::setWorldPose: a collider on a body moves with the body");
        return;
    }
    if (!isFinite(pose.position) || !isFinite(pose.rotation)) {
        logWarn("Collider::setWorldPose: pose must be finite");
        return;
    }
    desc_.pose = {pose.position, detail::normalizedQuat(pose.rotation)};
    if (!object_) return;
    object_->setWorldTransform(toBt(desc_.pose));
    if (inWorld_) {
        // The order matters: touching bodies are woken while the object still has its old bounds,
        // and nearby ones after the bounds have moved to the new place.
        world_->wakeTouching(object_);
        world_->world.updateSingleAabb(object_);
        world_->wakeBodiesNearObject(object_);
    }
}

void Collider::setEnabled(bool on) {
    // Repeated calls stop here, so the object is not added or removed twice.
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) world_->forgetPairs(this);
    if (object_) {
        if (on) {
            // The pose is worked out afresh because the body may have moved while the collider was
            // disabled.
            object_->setWorldTransform(toBt(worldPose()));
            world_->addObject(object_, layer());
            if (!body_) world_->wakeBodiesNearObject(object_);
        } else {
            world_->wakeTouching(object_);
            world_->removeObject(object_);
        }
        inWorld_ = on;
    }
    // Runs after enabled_ has changed, so the body rebuilds its shape from the new state.
    if (body_ && !desc_.isTrigger) body_->rebuildShape();
}

void Collider::setFriction(float f) {
    // A negative value becomes 0, and a value that is not finite leaves the old friction in place.
    desc_.friction = std::isfinite(f) ? std::max(f, 0.0f) : desc_.friction;
    if (object_) object_->setFriction(desc_.friction);
    // A Bullet rigid body has a single friction value, and the first child supplies it; changes to
    // later children do not reach the body here. setBounciness follows the same rule.
    if (body_ && !body_->children_.empty() && body_->children_.front() == this) body_->rb_->setFriction(desc_.friction);
}

void Collider::setBounciness(float b) {
    desc_.bounciness = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : desc_.bounciness;
    if (object_) object_->setRestitution(desc_.bounciness);
    if (body_ && !body_->children_.empty() && body_->children_.front() == this) body_->rb_->setRestitution(desc_.bounciness);
}

namespace {

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    // Corners are tested before edges, and edges before the face. The dot products are reused from
    // step to step, so the order of the tests must stay as it is.
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // With a (0,0,0), b (1,0,0), c (0,1,0) and p (0.5,-1,0), d1 is 0.5, d3 is -0.5 and vc is -1,
    // so the result is halfway along ab at (0.5,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only a point that projects inside the triangle gets here, and the three areas become its
    // barycentric weights.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

namespace {
// Smallest t in [0, 1] with |o + d·t| = r, or -1.
float raySphere(Vec3 o, Vec3 d, float r) {
    // b is half the usual linear coefficient, which removes the factors 2 and 4 from the formula.
    // For o (-3,0,0), d (4,0,0) and r 1, disc is 16 and t is (12 - 4) / 16 = 0.5, the point x =
    // -1.
    float a = dot(d, d), b = dot(o, d), c = dot(o, o) - r * r;
    float disc = b * b - a * c;
    if (a <= 0 || disc < 0) return -1;
    // Only the entry root is tried, so a start inside the sphere gives a negative t and counts as
    // a miss.
    float t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= 1 ? t : -1;
}
}  // namespace

// Solves the ray against the described shape in local space. The direction is not normalized, so t
// is directly the fraction from `from` to `to`. The outputs are written only on a hit.
bool Collider::exactRayHit(Vec3 from, Vec3 to, float* fraction, Vec3* normal) const {
    Pose wp = worldPose();
    Quat inv = conjugate(wp.rotation);
    Vec3 o = rotate(inv, from - wp.position);
    Vec3 d = rotate(inv, to - from);
    const ShapeDesc& s = desc_.shape;
    float t = -1;
    Vec3 n;
    switch (s.type) {
    case ShapeType::Box: {
        Vec3 h = s.size * 0.5f;
        float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {h.x, h.y, h.z};
        float tmin = -1e30f, tmax = 1e30f;
        int axis = -1;
        float sign = 0;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces cannot cross them: it misses if it starts
            // outside them, and otherwise the axis sets no limit.
            if (std::fabs(da[i]) < 1e-12f) {
                if (std::fabs(oa[i]) > ha[i]) return false;
                continue;
            }
            // For a unit box, o.x = -2 and d.x = 4 give t1 = 0.375 and t2 = 0.625. The latest
            // entry over the axes is the hit, here on the -x face.
            float t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
            float sgn = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sgn = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = sgn;
            }
            tmax = std::min(tmax, t2);
        }
        // A zero-length ray leaves axis at -1, and a start inside the box leaves tmin negative;
        // both count as misses.
        if (axis < 0 || tmin > tmax || tmin < 0 || tmin > 1) return false;
        t = tmin;
        float na[3] = {0, 0, 0};
        na[axis] = sign;
        n = {na[0], na[1], na[2]};
        break;
    }
    case ShapeType::Sphere:
        t = raySphere(o, d, s.radius);
        if (t < 0) return false;
        n = normalize(o + d * t);
        break;
    case ShapeType::Capsule: {
        float a = std::max(s.height * 0.5f - s.radius, 0.0f), r = s.radius;
        // Any value above 1 means no hit so far.
        float best = 2;
        // the side: x² + z² = r² with |y| ≤ a
        float qa = d.x * d.x + d.z * d.z, qb = o.x * d.x + o.z * d.z, qc = o.x * o.x + o.z * o.z - r * r;
        float disc = qb * qb - qa * qc;
        // A ray along the capsule's axis has qa = 0 and can only meet the caps.
        if (qa > 0 && disc >= 0) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            float y = o.y + d.y * tc;
            if (tc >= 0 && tc <= 1 && std::fabs(y) <= a) {
                best = tc;
                n = normalize(Vec3{o.x + d.x * tc, 0, o.z + d.z * tc});
            }
        }
        // Each cap is tested as a whole sphere, and the earliest hit among side and caps wins.
        for (float cy : {-a, a}) {
            Vec3 oc = o - Vec3{0, cy, 0};
            float ts = raySphere(oc, d, r);
            if (ts >= 0 && ts < best) {
                best = ts;
                n = normalize(oc + d * ts);
            }
        }
        if (best > 1) return false;
        t = best;
        break;
    }
    case ShapeType::Mesh: return false;  // Bullet's triangle test is exact already
    }
    *fraction = t;
    *normal = rotate(wp.rotation, n);
    return true;
}

// A point inside a box, sphere, capsule or hull comes back unchanged, up to rounding. The work
// uses the description and the pose, so it does not need the collider to be in the world.
Vec3 Collider::closestPoint(Vec3 point) const {
    Pose wp = worldPose();
    Vec3 local = rotate(conjugate(wp.rotation), point - wp.position);
    Vec3 out = local;
    const ShapeDesc& s = desc_.shape;
    switch (s.type) {
    case ShapeType::Box: {
        Vec3 h = s.size * 0.5f;
        out = {std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
        break;
    }
    case ShapeType::Sphere: {
        float l = length(local);
        // The test also prevents a division by zero when the point is at the centre.
        if (l > s.radius) out = local * (s.radius / l);
        break;
    }
    case ShapeType::Capsule: {
        float half = std::max(s.height * 0.5f - s.radius, 0.0f);
        // The nearest point on the capsule's inner segment reduces the rest to the sphere case.
        Vec3 axis{0, std::clamp(local.y, -half, half), 0};
        Vec3 d = local - axis;
        float l = length(d);
        if (l > s.radius) out = axis + d * (s.radius / l);
        break;
    }
    case ShapeType::Mesh: {
        // The arrays are tested rather than s.convex, because a mesh on a body is a hull without
        // that flag.
        if (!meshArrays_) {  // convex hull: GJK between the hull and the point
            btSphereShape dot0(0);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            btGjkPairDetector gjk(static_cast<const btConvexShape*>(shape_), &dot0, &simplex, &epa);
            btGjkPairDetector::ClosestPointInput in;
            in.m_transformA = btTransform::getIdentity();
            in.m_transformB = btTransform(btQuaternion::getIdentity(), toBt(local));
            btPointCollector pc;
            gjk.getClosestPoints(in, pc, nullptr);
            // The reported point lies on the zero-radius sphere, so going the distance along the
            // normal reaches the hull. Without a positive distance the point is touching or
            // inside, and out stays at local.
            if (pc.m_hasResult && pc.m_distance > 0)
                out = fromBt(pc.m_pointInWorld + pc.m_normalOnBInWorld * pc.m_distance);
            break;
        }
        // Every triangle is visited, so the cost grows with the mesh. There is no inside test: a
        // point within a closed mesh still moves to its surface.
        const TriangleMesh& m = *s.mesh;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec3 q = closestOnTriangle(local, m.vertices[m.indices[i]], m.vertices[m.indices[i + 1]],
                                       m.vertices[m.indices[i + 2]]);
            Vec3 d = q - local;
            float d2 = dot(d, d);
            if (d2 < best) {
                best = d2;
                out = q;
            }
        }
        break;
    }
    }
    return transformPoint(wp, out);
}

}  // namespace tarvex::physics
