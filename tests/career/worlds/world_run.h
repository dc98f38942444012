#pragma once
// A career range scene run headless at 60 frames per second: the scene loaded with its errors
// collected, a weapon taken from the lobby's rack, a level opened through the registry, and a
// marksman who lays the held weapon's muzzle on a zone (from the zone's transform and the
// projectile's predicted flight, leading a moving zone and holding off for the lane's wind) and
// fires, reloading when the magazine runs dry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ballistics/trajectory.h"
#include "career/drill_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/scene/character_controller.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "player/fpc.h"
#include "player/player_fps.h"
#include "shell/level_control.h"
#include "shell/level_navigation.h"
#include "shell/main_control.h"
#include "support/test_world.h"
#include "targets/target_hit.h"
#include "targets/target_plate.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex::test {

inline constexpr float kFrame = 1.0f / 60;

struct SceneRun : TestWorld {
    World w;
    std::vector<std::string>& errors = log;
    SceneRun() : TestWorld(Log::Level::Error) {
        drive(w);
        MainControl::ResetStatics();
    }
};

// A scene's lobby, a weapon taken from its rack, then levels opened without their start messages.
struct LevelRun : SceneRun {
    LevelControl* registry = nullptr;
    std::string root;
    Vec3 lobby;  ///< where the player starts, behind the firing line

    /// Loads the scene (a file under assets or a build index) and takes the weapon of rack `rack`
    /// (1 the pistol); true when it is held.
    bool open(const std::string& file, const std::string& sceneRoot, int rack = 1) {
        return w.loadSceneNow(file) && entered(sceneRoot, rack);
    }
    bool open(int scene, const std::string& sceneRoot, int rack = 1) {
        return w.loadSceneNow(scene) && entered(sceneRoot, rack);
    }
    bool entered(const std::string& sceneRoot, int rack) {
        w.runFrames(10, kFrame);
        registry = LevelControl::current;
        root = sceneRoot;
        if (FPC* a = body()) lobby = a->GetPosition();
        return registry && take(rack);
    }
    /// Steps onto the pad of rack `rack` and waits until its weapon is held.
    bool take(int rack) {
        GameObject* pad = w.find(root + "/World/WeaponRack/Rack" + std::to_string(rack) + "/Pad");
        if (!pad) return false;
        const WeaponFPS* before = held();
        PlayerFPS::SetPosition(pad, false);
        w.runFrames(60, kFrame);
        for (int i = 0; i < 120 && !(held() && held() != before && held()->isActive); ++i) w.runFrames(1, kFrame);
        return held() != nullptr;
    }
    static FPC* body() { return PlayerFPS::selectedPlayer ? PlayerFPS::selectedPlayer->agent.get() : nullptr; }
    /// Walks back to the lobby, out of the lane's booth.
    void leaveLane() {
        if (FPC* a = body()) a->UpdatePosition(lobby.x, lobby.y, lobby.z, 0, 0);
        w.runFrames(20, kFrame);
    }
    WeaponFPS* held() const {
        return WeaponControl::current ? WeaponControl::current->currentWeapon.get() : nullptr;
    }
    /// Opens level `l` with a stocked reserve (a drill refuses a weapon short of its rounds) and
    /// waits for its shooting phase.
    DrillScript* level(int l) {
        if (WeaponFPS* wep = held(); wep && wep->AmmoTotal() >= 0) wep->setAmmoTotal(std::max(wep->AmmoTotal(), 100));
        LevelControl::LoadLevel(0, l, l, false);
        w.runFrames(2, kFrame);
        LevelNavigation* nav = registry->levels[static_cast<size_t>(l)].get();
        std::vector<DrillScript*> d = nav->gameObject().getComponentsInChildren<DrillScript>(true);
        if (d.size() != 1) return nullptr;
        d[0]->firstTime = false;
        for (int i = 0; i < 600 && !d[0]->isShooting; ++i) w.runFrames(1, kFrame);
        return d[0]->isShooting ? d[0] : nullptr;
    }

    // ---- the marksman

    /// Raises the sights (a click of the right button aims with the first sight).
    void raiseSights() {
        WeaponFPS* wep = held();
        if (wep && wep->isAiming()) return;
        tap("Mouse1");
        w.runFrames(40, kFrame);
    }

    /// Where a zone is aimed at from `eye`: the centre of its collider or, when something stands in
    /// front of that (a pit wall, another target), the first of a few points over the collider's
    /// face that is in plain view.
    Vec3 aimPoint(const TargetHit& zone, Vec3 eye) {
        const Collider* c = zone.getComponent<Collider>();
        const Transform& t = zone.transform();
        const Vec3 centre = t.transformPoint(c ? c->center : Vec3{});
        const auto* box = dynamic_cast<const BoxCollider*>(c);
        if (!box || box->isTrigger) return centre;
        PhysicsSystem& physics = w.system<PhysicsSystem>();
        const Vec3 h = box->size * 0.5f;
        for (Vec3 f : {Vec3{0, 0, 0}, Vec3{0, 0.5f, 0}, Vec3{0, 0.75f, 0}, Vec3{0.5f, 0, 0}, Vec3{-0.5f, 0, 0},
                       Vec3{0, -0.5f, 0}, Vec3{0.5f, 0.5f, 0}, Vec3{-0.5f, 0.5f, 0}}) {
            const Vec3 p = t.transformPoint(c->center + Vec3{f.x * h.x, f.y * h.y, 0});
            const Vec3 beyond = p + (p - eye).normalized() * 0.05f;
            std::optional<RaycastHit> hit = physics.linecast(eye, beyond, 0xFFFFFFFFu, QueryTriggerInteraction::Ignore);
            if (hit && hit->gameObject() == &zone.gameObject()) return p;
        }
        return centre;
    }
    /// The pop-up plate a zone is on, if any.
    static const TargetPlate* popUpOf(const TargetHit& zone) {
        const TargetPlate* p = zone.gameObject().getComponentInParent<TargetPlate>(true);
        return p && p->randomEnable ? p : nullptr;
    }
    /// A zone can be shot now: it scores, has hits left, is in the scene and, on a pop-up, is up.
    static bool shootable(const TargetHit& zone) {
        if (!zone.active || zone.disableOnHits == 0 || zone.useTargetSpotMode) return false;
        if (!zone.gameObject().activeInHierarchy()) return false;
        if (const TargetPlate* p = popUpOf(zone)) {
            const float tilt = std::acos(std::clamp(p->transform().up().y, -1.0f, 1.0f)) * 57.29578f;
            return p->isActive && p->isReady && tilt < 12;
        }
        return true;
    }

    /// The unit direction to fire from `muzzle` so that the held projectile, in the arsenal's wind,
    /// crosses the zone's distance at `point` (moving at `velocity`, led by the flight time).
    std::optional<Vec3> solution(const WeaponFPS& wep, Vec3 muzzle, Vec3 point, Vec3 velocity) const {
        Vec3 wind;
        if (const WeaponControl* a = WeaponControl::current; a && a->useWind && a->windDir.length() > 0)
            wind = a->windDir * (a->windVel / a->windDir.length());
        std::optional<Trajectory> t = Trajectory::of(wep.projectile, wind);
        if (!t) return std::nullopt;
        Vec3 aim = point, dir = (point - muzzle).normalized();
        for (int i = 0; i < 8; ++i) {
            std::optional<Trajectory::Crossing> c = t->crossing(muzzle, dir, aim.z);
            if (!c) return std::nullopt;
            aim = point + velocity * c->time;
            const Vec3 miss = aim - c->position;
            const float range = aim.z - muzzle.z;
            dir = (dir + Vec3{miss.x, miss.y, 0} * (1 / range)).normalized();
        }
        return dir;
    }

    /// Turns the view so that the muzzle's line `from` becomes `to`, as a mouse movement would.
    static void turn(Vec3 from, Vec3 to) {
        PlayerFPS* p = PlayerFPS::selectedPlayer;
        FPC* a = p ? p->agent.get() : nullptr;
        Transform* cam = a ? a->m_Camera.get() : nullptr;
        if (!cam) return;
        auto wrap = [](float d) { return std::remainder(d, 360.0f); };
        const Vec3 ef = Quat::lookRotation(from).eulerAngles(), et = Quat::lookRotation(to).eulerAngles();
        Transform& body = a->transform();
        body.localRotation = (Quat::euler(0, wrap(et.y - ef.y), 0) * body.localRotation).normalized();
        cam->localRotation = (cam->localRotation * Quat::euler(wrap(et.x - ef.x), 0, 0)).normalized();
        a->m_MouseLook.m_CharacterTargetRot = body.localRotation;
        a->m_MouseLook.m_CameraTargetRot = cam->localRotation;
    }

    /// Reloads the held weapon when it is empty and has a reserve, releasing a locked slide.
    bool reloadIfEmpty() {
        WeaponFPS* wep = held();
        if (!wep || wep->Ammo() != 0) return wep != nullptr;
        if (wep->AmmoTotal() == 0) return false;
        tap("R");
        w.runFrames(2, kFrame);
        for (int i = 0; i < 360 && (wep->isReloading || wep->Ammo() == 0); ++i) w.runFrames(1, kFrame);
        if (wep->isLocked) {
            tap("Space");
            w.runFrames(10, kFrame);
        }
        w.runFrames(20, kFrame);
        return wep->Ammo() != 0;
    }

    enum class Shot { Fired, Gone, Failed };
    /// Lays the muzzle on `zone` (its aim point moved by `offset`) and fires once. Gone when the
    /// zone can no longer be shot (a pop-up went down) before the shot; Failed when no round is
    /// there or the aim did not settle within two seconds.
    Shot shootAt(const TargetHit& zone, Vec3 offset = {}) {
        const Ref<GameObject> target = &zone.gameObject();
        return fire([&](Vec3 eye) -> std::optional<Vec3> {
            if (!target || !shootable(zone)) return std::nullopt;
            return aimPoint(zone, eye) + offset;
        });
    }
    /// Fires once at a fixed point.
    Shot shootAt(Vec3 point) {
        return fire([point](Vec3) -> std::optional<Vec3> { return point; });
    }
    /// Fires once at where `point(eye)` says (nothing: the mark is gone).
    template <class Where>
    Shot fire(Where point) {
        if (!reloadIfEmpty()) return Shot::Failed;
        WeaponFPS* wep = held();
        // a bolt action left with the spent case in its chamber: the bolt key cycles it
        if (wep->boltMode && wep->isShot) {
            tap("Space");
            w.runFrames(30, kFrame);
        }
        if (!wep->muzzle.get()) return Shot::Failed;
        std::optional<Vec3> last = point(wep->muzzle->position());
        int settled = 0;
        for (int f = 0; f < 120; ++f) {
            if (!wep->muzzle.get()) return Shot::Failed;
            const Transform& m = *wep->muzzle.get();
            const std::optional<Vec3> mark = point(m.position());
            if (!mark || !last) return Shot::Gone;
            const Vec3 velocity = (*mark - *last) * (1 / kFrame);
            last = mark;
            std::optional<Vec3> dir = solution(*wep, m.position(), *mark, velocity);
            if (!dir) return Shot::Failed;
            const Vec3 line = m.forward();
            const float error = std::acos(std::clamp(dot(line, *dir), -1.0f, 1.0f));
            settled = error < 0.00008f ? settled + 1 : 0;
            const bool ready = !wep->isBolting && !wep->isReloading && !wep->isLocked && wep->Ammo() != 0;
            if (settled >= 3 && ready) {
                const int before = wep->Ammo();
                tap("Mouse0");
                w.runFrames(2, kFrame);
                return wep->Ammo() != before ? Shot::Fired : Shot::Failed;
            }
            turn(line, *dir);
            w.runFrames(1, kFrame);
        }
        return Shot::Failed;
    }
};

}  // namespace tarvex::test
