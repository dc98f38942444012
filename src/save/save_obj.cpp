/*
 * Copies state both ways between a live object and its record: updateData() fills `data` from the
 * object and its listed components, and restoreData() writes it back. Each component list is
 * paired with a record array by position alone, so a list must keep its order from saving to
 * loading. Numbers from a record pass vec(), quat() or finite() before they reach a transform or
 * body, because a NaN there would spread through later math. The context operations at the end
 * refill the lists from the object's components and hierarchy.
 */
#include "save/save_obj.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/scene/rigidbody.h"
#include "player/player_fps.h"
#include "save/save_script.h"
#include "scripting/trigger_action_base.h"

namespace tarvex {

TARVEX_COMPONENT(SaveObj);

// indexScenes() writes the keys "index" and "indexID" into the SaveObj nodes of the scene files,
// so these two names have to match the ones used there.
void SaveObj::describe(ClassInfo<SaveObj>& c) {
    c.field("saveThis", &SaveObj::saveThis).field("index", &SaveObj::index).field("indexID", &SaveObj::indexID)
        .field("stringLabel", &SaveObj::stringLabel).field("savePosition", &SaveObj::savePosition)
        .field("saveRotation", &SaveObj::saveRotation).field("saveScale", &SaveObj::saveScale)
        .field("saveScript", &SaveObj::saveScript).field("transforms", &SaveObj::transforms)
        .field("rigidbodies", &SaveObj::rigidbodies).field("playerFPSS", &SaveObj::playerFPSS)
        .field("triggerActionBases", &SaveObj::triggerActionBases);
    c.method("contextUpdateData", &SaveObj::contextUpdateData)
        .method("contextRestoreData", &SaveObj::contextRestoreData)
        .method("contextGetSaveScripts", &SaveObj::contextGetSaveScripts)
        .method("contextGetTransforms", &SaveObj::contextGetTransforms)
        .method("contextGetRigidbodies", &SaveObj::contextGetRigidbodies)
        .method("contextGetOwnRigidbody", &SaveObj::contextGetOwnRigidbody)
        .method("contextGetOwnComponents", &SaveObj::contextGetOwnComponents);
}

namespace {

// The order x, y, z, w is fixed: vec() and quat() read the arrays back the same way.
std::array<float, 3> arr(Vec3 v) { return {v.x, v.y, v.z}; }
std::array<float, 4> arr(Quat q) { return {q.x, q.y, q.z, q.w}; }

template <std::size_t N>
bool finite(const std::array<float, N>& a) {
    for (float x : a)
        if (!std::isfinite(x)) return false;
    return true;
}
/// The stored vector, or nothing when a value is not finite.
bool vec(const std::array<float, 3>& a, Vec3& out) {
    // On failure `out` keeps its old value, so callers may use it only after a true result.
    if (!finite(a)) return false;
    out = {a[0], a[1], a[2]};
    return true;
}
/// The stored rotation made unit length; nothing for a value that is not finite or a zero quaternion.
bool quat(const std::array<float, 4>& a, Quat& out) {
    if (!finite(a)) return false;
    // The sum is taken in double because squaring a large float would overflow: 1e30 squared is
    // 1e60, past the float limit of about 3.4e38. For (0, 0, 0, 2) the length is 2, k is 0.5 and
    // the result is (0, 0, 0, 1). The all-zero array that updateData() stores when rotation is off
    // has length 0 and is refused.
    double len = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2] + double(a[3]) * a[3]);
    if (!(len > 1e-6) || !std::isfinite(len)) return false;
    float k = static_cast<float>(1.0 / len);
    out = Quat{a[0] * k, a[1] * k, a[2] * k, a[3] * k};
    return true;
}
bool finite(float f) { return std::isfinite(f); }

/// A record array of `n` new entries, replacing the old one.
template <class R>
std::vector<std::optional<R>>& fresh(RecordArray<R>& a, std::size_t n) {
    // All entries start as null, so a list position whose component is gone stays null in the
    // record and later positions keep their number.
    a.emplace(n);
    return *a;
}
/// The stored entry `i`, or null.
template <class R>
const R* entry(const RecordArray<R>& a, std::size_t i) {
    // Three cases give null: no array, an array shorter than the list, and a null entry. With 3
    // listed transforms and 2 stored ones, position 2 gets null and that transform keeps its
    // present state.
    if (!a || i >= a->size() || !(*a)[i]) return nullptr;
    return &*(*a)[i];
}

}  // namespace

void SaveObj::updateData() {
    Transform& t = transform();
    // the record always carries the object's own index and stamp
    data.index = index;
    data.indexID = indexID;
    data.stringLabel = stringLabel;
    data.isActive = gameObject().activeSelf();
    // The switches travel with the record, since restoreData() obeys the stored ones and not the
    // object's.
    data.savePosition = savePosition;
    data.saveRotation = saveRotation;
    data.saveScale = saveScale;
    // Cleared first, so that a part switched off is stored as zeros and not as the values of an
    // earlier update.
    data.position = {};
    data.rotation = {};
    data.scale = {};
    if (savePosition) data.position = arr(t.localPosition);
    if (saveRotation) data.rotation = arr(t.localRotation);
    if (saveScale) data.scale = arr(t.localScale);

    // An empty list leaves its array in the record as it was, here and in the blocks below; a list
    // with entries replaces the whole array.
    if (!saveScript.empty()) {
        auto& out = fresh(data.saveCustomData, saveScript.size());
        for (std::size_t i = 0; i < saveScript.size(); ++i)
            if (SaveScript* s = saveScript[i].get()) out[i] = s->saveCustomData;
    }
    if (!transforms.empty()) {
        auto& out = fresh(data.transforms, transforms.size());
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            Transform* c = transforms[i].get();
            if (!c) continue;
            TransformData d;
            d.isActive = c->gameObject().activeSelf();
            // World values, unlike the local ones stored for the object itself and for bodies. The
            // object's three switches apply to its listed transforms too.
            if (savePosition) d.position = arr(c->position());
            if (saveRotation) d.rotation = arr(c->rotation());
            if (saveScale) d.scale = arr(c->localScale);
            out[i] = d;
        }
    }
    if (!rigidbodies.empty()) {
        auto& out = fresh(data.rigidbodies, rigidbodies.size());
        for (std::size_t i = 0; i < rigidbodies.size(); ++i) {
            Rigidbody* b = rigidbodies[i].get();
            if (!b) continue;
            RigidbodyData d;
            Transform& bt = b->transform();
            d.isActive = b->gameObject().activeSelf();
            if (savePosition) d.position = arr(bt.localPosition);
            if (saveRotation) d.rotation = arr(bt.localRotation);
            if (saveScale) d.scale = arr(bt.localScale);
            d.mass = b->mass;
            d.drag = b->drag;
            d.angularDrag = b->angularDrag;
            d.useGravity = b->useGravity;
            d.isKinematic = b->isKinematic;
            d.velocity = arr(b->velocity());
            d.angularVelocity = arr(b->angularVelocity());
            out[i] = d;
        }
    }
    if (!playerFPSS.empty()) {
        auto& out = fresh(data.playerFPSData, playerFPSS.size());
        for (std::size_t i = 0; i < playerFPSS.size(); ++i)
            if (PlayerFPS* p = playerFPSS[i].get()) out[i] = p->SaveData();
    }
    if (!triggerActionBases.empty()) {
        auto& out = fresh(data.triggerActionBaseSaveData, triggerActionBases.size());
        // SaveData() is handed a new default record, so no values of the previous update are
        // passed in.
        for (std::size_t i = 0; i < triggerActionBases.size(); ++i)
            if (TriggerActionBase* a = triggerActionBases[i].get()) out[i] = a->SaveData(TriggerActionBaseSaveData{});
    }
}

void SaveObj::restoreData() {
    // A null label keeps the present one.
    if (data.stringLabel) stringLabel = *data.stringLabel;
    gameObject().setActive(data.isActive);
    Transform& t = transform();
    Vec3 v;
    Quat q;
    // The check has to come before the assignment: v and q are shared by all the blocks below and
    // still hold an earlier value when a check fails.
    if (data.savePosition && vec(data.position, v)) t.localPosition = v;
    if (data.saveRotation && quat(data.rotation, q)) t.localRotation = q;
    if (data.saveScale && vec(data.scale, v)) t.localScale = v;

    for (std::size_t i = 0; i < saveScript.size(); ++i) {
        SaveScript* s = saveScript[i].get();
        const SaveCustomData* d = entry(data.saveCustomData, i);
        if (s && d) s->saveCustomData = *d;
    }
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        Transform* c = transforms[i].get();
        const TransformData* d = entry(data.transforms, i);
        if (!c || !d) continue;
        c->gameObject().setActive(d->isActive);
        // A world position is reached from the parent's present place, so a parent has to come
        // before its children in the list; moving it afterwards would carry the restored children
        // along.
        if (data.savePosition && vec(d->position, v)) c->setPosition(v);
        if (data.saveRotation && quat(d->rotation, q)) c->setRotation(q);
        if (data.saveScale && vec(d->scale, v)) c->localScale = v;
    }
    for (std::size_t i = 0; i < rigidbodies.size(); ++i) {
        Rigidbody* b = rigidbodies[i].get();
        const RigidbodyData* d = entry(data.rigidbodies, i);
        if (!b || !d) continue;
        Transform& bt = b->transform();
        b->gameObject().setActive(d->isActive);
        if (data.savePosition && vec(d->position, v)) bt.localPosition = v;
        if (data.saveRotation && quat(d->rotation, q)) bt.localRotation = q;
        if (data.saveScale && vec(d->scale, v)) bt.localScale = v;
        // A mass must be above 0, while the two drags may be 0. A value outside its range leaves
        // the body's own setting.
        if (finite(d->mass) && d->mass > 0) b->mass = d->mass;
        if (finite(d->drag) && d->drag >= 0) b->drag = d->drag;
        if (finite(d->angularDrag) && d->angularDrag >= 0) b->angularDrag = d->angularDrag;
        b->useGravity = d->useGravity;
        b->isKinematic = d->isKinematic;
        // Runs once, after the five settings are assigned. The velocities follow it and are
        // checked separately, so a bad one does not hold back the other.
        b->applySettings();
        if (vec(d->velocity, v)) b->setVelocity(v);
        if (vec(d->angularVelocity, v)) b->setAngularVelocity(v);
    }
    for (std::size_t i = 0; i < playerFPSS.size(); ++i) {
        PlayerFPS* p = playerFPSS[i].get();
        const PlayerFPSData* d = entry(data.playerFPSData, i);
        // The player takes its record whole: one value that is not finite in the position or
        // either angle skips LoadData() altogether.
        if (p && d && finite(d->position) && finite(d->playerAngle) && finite(d->cameraAngle)) p->LoadData(*d);
    }
    for (std::size_t i = 0; i < triggerActionBases.size(); ++i) {
        TriggerActionBase* a = triggerActionBases[i].get();
        const TriggerActionBaseSaveData* d = entry(data.triggerActionBaseSaveData, i);
        if (a && d) a->LoadData(*d);
    }
}

// ---- editor operations --------------------------------------------------------------------------

namespace {
template <class T>
std::vector<Ref<T>> refs(const std::vector<T*>& list) {
    // The order of the found components is kept and becomes the order of the record array.
    // Refilling a list after the hierarchy changed can therefore pair older records with different
    // components.
    std::vector<Ref<T>> out;
    for (T* x : list) out.emplace_back(x);
    return out;
}
}  // namespace

void SaveObj::contextGetSaveScripts() { saveScript = refs(gameObject().getComponentsInChildren<SaveScript>(true)); }

void SaveObj::contextGetTransforms() { transforms = refs(gameObject().getComponentsInChildren<Transform>(true)); }

void SaveObj::contextGetRigidbodies() { rigidbodies = refs(gameObject().getComponentsInChildren<Rigidbody>(true)); }

void SaveObj::contextGetOwnRigidbody() { rigidbodies = refs(gameObject().getComponents<Rigidbody>()); }

// Replaces just these two lists; saveScript, transforms and rigidbodies keep their contents.
void SaveObj::contextGetOwnComponents() {
    playerFPSS = refs(gameObject().getComponents<PlayerFPS>());
    triggerActionBases = refs(gameObject().getComponents<TriggerActionBase>());
    Log::info("Done!");
}

}  // namespace tarvex
