// Sweep-and-slide movement of a kinematic capsule: lift by the step offset, slide sideways along
// what it meets, then settle down again, landing only on ground flatter than the slope limit.
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {

using detail::fromBt;
using detail::logWarn;
using detail::toBt;

namespace {
constexpr int kSlideIterations = 4;
constexpr float kDeg = 3.14159265f / 180.0f;
const Vec3 kUp{0, 1, 0};
// True when every component of `d` is within a few float steps of `at` (at least 1e-5 m): the size
// of the rounding a resting body picks up in one move.
bool belowResolution(Vec3 d, Vec3 at) {
    auto within = [](float dc, float c) { return std::fabs(dc) <= std::max(1e-5f, 8 * 1.1920929e-7f * std::fabs(c)); };
    return within(d.x, at.x) && within(d.y, at.y) && within(d.z, at.z);
}
}  // namespace

CharacterController::~CharacterController() = default;

bool CharacterController::walkable(Vec3 n) const {
    return n.y >= std::cos(std::clamp(desc_.slopeLimit, 0.0f, 90.0f) * kDeg) - 1e-4f;
}

CharacterController::Sweep CharacterController::sweep(Vec3 from, Vec3 delta) const {
    Sweep s;
    float len = length(delta);
    if (len < 1e-7f) return s;
    QueryFilter f;
    f.layerMask = world_->matrix[desc_.layer];
    f.triggers = QueryTriggers::Ignore;
    f.ignoreCollider = collider_;
    detail::SweepCollector cb(*world_, f, false, nullptr);
    cb.moveDir = delta / len;
    world_->world.convexSweepTest(sweepShape_, btTransform(btQuaternion::getIdentity(), toBt(from)),
                                  btTransform(btQuaternion::getIdentity(), toBt(from + delta)), cb);
    if (!cb.hasBest) return s;
    s.hit = true;
    s.distance = cb.best.distance * len;
    s.point = cb.best.point;
    s.normal = cb.best.normal;
    s.collider = cb.best.collider;
    return s;
}

bool CharacterController::edgeOfGround(const Sweep& s, float maxHeight) const {
    // A capsule resting on the edge of a step sees the edge's rounded normal; look just past
    // the edge for the face it stands on. Only edges no higher than the step offset count.
    if (s.point.y > maxHeight) return false;
    Vec3 away = normalize(Vec3{-s.normal.x, 0, -s.normal.z});
    if (length(away) < 0.5f) return false;
    Vec3 from = s.point + away * 0.01f + kUp * 0.05f;
    QueryFilter f;
    f.layerMask = world_->matrix[desc_.layer];
    f.triggers = QueryTriggers::Ignore;
    f.ignoreCollider = collider_;
    detail::RayCollector cb(*world_, f, false, nullptr);
    cb.rayFrom = toBt(from);
    cb.rayTo = toBt(from - kUp * 0.1f);
    world_->world.rayTest(cb.rayFrom, cb.rayTo, cb);
    return cb.hasBest && walkable(cb.best.normal);
}

void CharacterController::record(const Sweep& s, Vec3 dir, float len) {
    ControllerHit h;
    h.collider = s.collider;
    h.body = s.collider ? s.collider->body() : nullptr;
    h.userId = s.collider ? s.collider->userId() : 0;
    h.point = s.point;
    h.normal = s.normal;
    h.moveDirection = dir;
    h.moveLength = len;
    hits_.push_back(h);
}

void CharacterController::place() {
    Pose p{position_ + desc_.center, {}};
    collider_->desc_.pose = p;
    btCollisionObject* o = collider_->object_;
    o->setWorldTransform(toBt(p));
    if (collider_->inWorld_) world_->world.updateSingleAabb(o);
}

namespace {
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
    PenetrationCollector(const detail::WorldImpl& w, const btCollisionObject* s, std::uint32_t m)
        : world(w), self(s), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse() && o->getUserIndex() > 0 && ((mask >> o->getUserIndex2()) & 1u);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f) return 0;
        // the normal points from the second object to the first
        Vec3 n = fromBt(cp.m_normalWorldOnB);
        if (w0->getCollisionObject() != self) n = -n;
        push += n * depth;
        ++count;
        return 0;
    }
    const detail::WorldImpl& world;
    const btCollisionObject* self;
    std::uint32_t mask;
    Vec3 push;
    int count = 0;
};
}  // namespace

void CharacterController::recover() {
    for (int i = 0; i < 4; ++i) {
        place();
        PenetrationCollector cb(*world_, collider_->object_, world_->matrix[desc_.layer]);
        world_->world.contactTest(collider_->object_, cb);
        if (cb.count == 0) return;
        position_ += cb.push / static_cast<float>(cb.count);
    }
    place();
}

std::uint8_t CharacterController::move(Vec3 disp) {
    bool wasGrounded = isGrounded();
    hits_.clear();
    flags_ = CollisionNone;
    lastDisplacement_ = {};
    if (!enabled_) return flags_;
    if (!isFinite(disp)) {
        logWarn("CharacterController::move: displacement must be finite");
        return flags_;
    }
    if (length(disp) < desc_.minMoveDistance) return flags_;
    Vec3 start = position_;
    recover();
    const float skin = desc_.skinWidth;
    Vec3 pos = position_ + desc_.center;
    const float startBottom = pos.y - desc_.height * 0.5f;
    Vec3 horiz{disp.x, 0, disp.z};
    float vert = disp.y;
    bool walking = length(horiz) > 1e-6f;

    // 1. up: the rising part of the move plus the step offset when walking on ground
    float stepUp = wasGrounded && walking ? desc_.stepOffset : 0.0f;
    float upWanted = stepUp + std::max(vert, 0.0f);
    float upDone = 0;
    if (upWanted > 0) {
        Sweep s = sweep(pos, kUp * upWanted);
        upDone = s.hit ? std::max(0.0f, s.distance - skin) : upWanted;
        if (s.hit) {
            record(s, kUp, upWanted);
            if (vert > 0) flags_ |= CollisionAbove;
        }
        pos.y += upDone;
    }
    float lifted = std::min(upDone, stepUp);  // taken back down below

    // 2. sideways, sliding along what is struck
    Vec3 rem = horiz;
    for (int i = 0; i < kSlideIterations && length(rem) > 1e-6f; ++i) {
        float len = length(rem);
        Vec3 dir = rem / len;
        Sweep s = sweep(pos, rem);
        if (!s.hit) {
            pos += rem;
            break;
        }
        float moved = std::max(0.0f, s.distance - skin);
        pos += dir * moved;
        record(s, dir, len);
        Vec3 left = dir * (len - moved);
        Vec3 n = s.normal;
        if (walkable(n)) {
            left -= n * dot(left, n);  // up the slope
        } else {
            flags_ |= n.y < -0.5f ? CollisionAbove : CollisionSides;
            Vec3 nh = normalize(Vec3{n.x, 0, n.z});
            if (length(nh) < 0.5f) break;
            left -= nh * dot(left, nh);  // along the wall, never up it
            left.y = 0;
        }
        rem = left;
    }

    // 3. down: the lift, plus the falling part of the move; probe a little further to know the
    // ground is there when the fall is shorter than the skin
    float downWanted = lifted + std::max(-vert, 0.0f);
    if (downWanted > 0) {
        float probe = downWanted + 2 * skin;
        Sweep s = sweep(pos, -kUp * probe);
        if (s.hit) {
            float moved = std::min(downWanted, s.distance - skin);
            pos.y -= moved;
            record(s, -kUp, downWanted);
            if (walkable(s.normal) || edgeOfGround(s, startBottom + stepUp + 2 * skin)) {
                flags_ |= CollisionBelow;
            } else {
                // too steep to stand on: slide down along it
                flags_ |= CollisionSides;
                Vec3 left = -kUp * std::max(downWanted - moved, 0.0f);
                left -= s.normal * dot(left, s.normal);
                if (length(left) > 1e-6f) {
                    Sweep t = sweep(pos, left);
                    float l = length(left);
                    pos += left / l * (t.hit ? std::max(0.0f, t.distance - skin) : l);
                    if (t.hit) record(t, left / l, l);
                }
            }
        } else {
            pos.y -= downWanted;
        }
    }
    position_ = pos - desc_.center;
    // A body at rest still comes back from the sweeps and the centre round trip an ulp or so off
    // where it started; that noise is no movement (else it reads as a walking velocity and drives
    // the head bob), so the body keeps its exact place.
    if (belowResolution(position_ - start, start)) position_ = start;
    place();
    lastDisplacement_ = position_ - start;
    return flags_;
}

Vec3 CharacterController::velocity() const { return lastDisplacement_ / world_->lastDt; }

void CharacterController::setPosition(Vec3 p) {
    if (!isFinite(p)) {
        logWarn("CharacterController::setPosition: position must be finite");
        return;
    }
    position_ = p;
    lastDisplacement_ = {};
    place();
}

void CharacterController::setEnabled(bool on) {
    enabled_ = on;
    collider_->setEnabled(on);
    if (on) place();
}

void CharacterController::rebuildShape() {
    btCollisionObject* o = collider_->object_;
    bool was = collider_->inWorld_;
    if (was) world_->removeObject(o);
    delete collider_->shape_;
    auto* cap = new btCapsuleShape(desc_.radius, std::max(desc_.height - 2 * desc_.radius, 0.0f));
    collider_->shape_ = cap;
    collider_->desc_.shape = ShapeDesc::capsule(desc_.radius, desc_.height);
    collider_->inscribedRadius_ = desc_.radius;
    sweepShape_ = cap;
    o->setCollisionShape(cap);
    if (was) world_->addObject(o, desc_.layer);
    place();
}

void CharacterController::setSize(float height, float radius) {
    if (!(radius > 0) || !std::isfinite(height) || !std::isfinite(radius)) {
        logWarn("CharacterController::setSize: radius must be > 0 and height finite");
        return;
    }
    height = std::max(height, 2 * radius);
    desc_.center.y += (height - desc_.height) * 0.5f;  // keep the bottom where it is
    desc_.height = height;
    desc_.radius = radius;
    rebuildShape();
}

CharacterController* PhysicsWorld::createCharacter(const CharacterDesc& d) {
    if (!(d.radius > 0) || !std::isfinite(d.radius) || !std::isfinite(d.height) || !isFinite(d.position) ||
        !isFinite(d.center)) {
        logWarn("createCharacter: radius must be > 0; height, position and center finite");
        return nullptr;
    }
    if (d.layer < 0 || d.layer > 31) {
        logWarn("createCharacter: layer must be 0..31 (got %d)", d.layer);
        return nullptr;
    }
    auto* cc = new CharacterController();
    cc->world_ = impl_.get();
    cc->desc_ = d;
    cc->desc_.height = std::max(d.height, 2 * d.radius);
    cc->desc_.stepOffset = std::max(d.stepOffset, 0.0f);
    cc->desc_.skinWidth = std::clamp(d.skinWidth, 0.001f, 0.1f);
    cc->desc_.minMoveDistance = std::max(d.minMoveDistance, 0.0f);
    cc->position_ = d.position;
    ColliderDesc cd;
    cd.shape = ShapeDesc::capsule(cc->desc_.radius, cc->desc_.height);
    cd.pose = {d.position + d.center, {}};
    cd.userId = d.userId;
    cd.layer = d.layer;
    cd.friction = 0;
    cc->collider_ = createCollider(cd, nullptr);
    if (!cc->collider_) {
        delete cc;
        return nullptr;
    }
    // a moving, never sleeping object: dynamic bodies collide with it and triggers see it
    btCollisionObject* o = cc->collider_->object_;
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
    cc->sweepShape_ = static_cast<btConvexShape*>(cc->collider_->shape_);
    impl_->characters.push_back(cc);
    cc->place();
    return cc;
}

void PhysicsWorld::destroyCharacter(CharacterController* cc) {
    if (!cc) return;
    auto& w = *impl_;
    destroyCollider(cc->collider_);
    w.characters.erase(std::find(w.characters.begin(), w.characters.end(), cc));
    delete cc;
}

}  // namespace tarvex::physics
