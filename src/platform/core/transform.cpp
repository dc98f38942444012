/*
 * Keeps the object tree and converts placement between an object's local space and the world. The
 * local position, rotation and scale are what is stored; world values are worked out on request by
 * walking up the parents, so moving a parent carries its subtree along with nothing to update.
 * World setters go the other way, turning the wanted world value into a local one through the
 * parent's inverse. Reparenting changes both ends of the link and then passes activation on to
 * World.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tarvex {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // A loop in the tree would make the walks up the parents endless. isChildOf counts the
    // transform itself, so parenting to itself is refused here too.
    if (p && p->isChildOf(this)) {
        Log::error("cannot parent " + gameObject().name + " under its own descendant " + p->gameObject().name);
        return;
    }
    // World values must be read before relinking, since they depend on the old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        setPositionAndRotation(wp, wr);
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent scaled 2
        // becomes 3 locally. A parent axis of zero cannot be divided out, so the world value is
        // stored as it is.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // activation follows the new parent
    GameObject& g = gameObject();
    // Passing the object's own flag back leaves it unchanged but works out activity in the
    // hierarchy again under the new parent, running the enable or disable hooks where it changed.
    g.world().setObjectActive(g, g.activeSelf());
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay on the current object, so "a//b" equals "a/b" and an empty path
        // returns this transform.
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part) {
                // The first child of that name wins; a later sibling with the same name is not
                // tried if the rest of the path fails.
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition) : localPosition; }

void Transform::setPosition(Vec3 p) { localPosition = parent_ ? parent_->inverseTransformPoint(p) : p; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(Quat q) { localRotation = parent_ ? (parent_->rotation().inverse() * q).normalized() : q; }

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* t = parent_; t; t = t->parent_) s = scale(s, t->localScale);
    return s;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::trs(localPosition, localRotation, localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::transformPoint(Vec3 p) const {
    Vec3 local = localPosition + localRotation * scale(localScale, p);
    return parent_ ? parent_->transformPoint(local) : local;
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    // The parents are undone first, from the root downwards, then this transform's own offset,
    // rotation and scale: the reverse of transformPoint. An axis scaled to zero has no inverse and
    // gives 0.
    Vec3 local = parent_ ? parent_->inverseTransformPoint(p) : p;
    Vec3 d = localRotation.inverse() * (local - localPosition);
    return {localScale.x != 0 ? d.x / localScale.x : 0, localScale.y != 0 ? d.y / localScale.y : 0,
            localScale.z != 0 ? d.z / localScale.z : 0};
}

Vec3 Transform::transformVector(Vec3 v) const {
    Vec3 r = localRotation * scale(localScale, v);
    return parent_ ? parent_->transformVector(r) : r;
}

void Transform::translate(Vec3 d, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
    Quat q = Quat::euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) localRotation = (localRotation * q).normalized();
    else setRotation((q * rotation()).normalized());
}

void Transform::rotate(Vec3 axis, float deg, Space space) {
    if (space == Space::Self) localRotation = (localRotation * Quat::angleAxis(deg, axis)).normalized();
    else setRotation((Quat::angleAxis(deg, axis) * rotation()).normalized());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float deg) {
    Quat q = Quat::angleAxis(deg, axis);
    setPosition(point + q * (position() - point));
    setRotation((q * rotation()).normalized());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, worldUp));
}

}  // namespace tarvex
