/*
 * Runs one missile launcher from input to launch. Each frame update() turns key and mouse presses
 * into cycling, reloading, launching or dropping a target, then passes the selected missile to the
 * laser or homing step, which writes its aim point or target. Nearly everything meets in
 * currentMissile, which other code may also write, so methods read it again after any step that
 * could have changed it. A launched laser missile stays selected under isWaiting until it is done,
 * and launch() and cycle() refuse to act meanwhile. The queues may hold dead handles, so they are
 * pruned before their sizes or fronts are used.
 */
#include "missiles/missile_launcher.h"

#include <algorithm>

#include "missiles/detect_explosion.h"
#include "missiles/missile.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/physics/scene/collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace tarvex {

TARVEX_COMPONENT(MissileLauncher);

// Lists the settings and callable methods by name for the class registry. Both queues, lastMissile
// and hitLaser are left out, so they exist only as run-time state.
void MissileLauncher::describe(ClassInfo<MissileLauncher>& c) {
    c.field("isActive", &MissileLauncher::isActive).field("currentMissile", &MissileLauncher::currentMissile)
     .field("targetDesignator", &MissileLauncher::targetDesignator).field("scanRadius", &MissileLauncher::scanRadius)
     .field("scanRange", &MissileLauncher::scanRange).field("scanMaxTime", &MissileLauncher::scanMaxTime)
     .field("scanStep", &MissileLauncher::scanStep)
     .field("disablePooledMissiles", &MissileLauncher::disablePooledMissiles)
     .field("reloadUnits", &MissileLauncher::reloadUnits).field("launchAfterLock", &MissileLauncher::launchAfterLock)
     .field("launchModeAuto", &MissileLauncher::launchModeAuto).field("autoRPM", &MissileLauncher::autoRPM)
     .field("launchKey", &MissileLauncher::launchKey).field("launchMouse", &MissileLauncher::launchMouse)
     .field("reloadKey", &MissileLauncher::reloadKey).field("reloadMouse", &MissileLauncher::reloadMouse)
     .field("cycleKey", &MissileLauncher::cycleKey).field("cycleMouse", &MissileLauncher::cycleMouse)
     .field("clearTargetKey", &MissileLauncher::clearTargetKey)
     .field("clearTargetMouse", &MissileLauncher::clearTargetMouse).field("canvas", &MissileLauncher::canvas)
     .field("mainCamera", &MissileLauncher::mainCamera).field("laserPointUI", &MissileLauncher::laserPointUI)
     .field("targetCircle", &MissileLauncher::targetCircle).field("scanCircle", &MissileLauncher::scanCircle)
     .field("crossHair", &MissileLauncher::crossHair).field("disableGO", &MissileLauncher::disableGO)
     .field("displayMsg", &MissileLauncher::displayMsg).field("displayConsoleMsg", &MissileLauncher::displayConsoleMsg)
     .field("firstTime", &MissileLauncher::firstTime).field("isWaiting", &MissileLauncher::isWaiting);
    c.method("launch", &MissileLauncher::launch).method("cycle", &MissileLauncher::cycle)
     .method("reload", &MissileLauncher::reload).method("reloadSingle", &MissileLauncher::reloadSingle)
     .method("reloadCustom", &MissileLauncher::reloadCustom).method("reloadAll", &MissileLauncher::reloadAll)
     .method("resetLauncher", &MissileLauncher::resetLauncher).method("updateGUI", &MissileLauncher::updateGUI)
     .method("clearGUI", &MissileLauncher::clearGUI).method("missilesDebug", &MissileLauncher::missilesDebug)
     .method("missilesPoolDebug", &MissileLauncher::missilesPoolDebug)
     .method("resetLauncherDebug", &MissileLauncher::resetLauncherDebug)
     .method("cycleDebug", &MissileLauncher::cycleDebug).method("reloadAllDebug", &MissileLauncher::reloadAllDebug);
}

namespace {

constexpr float kLaserRange = 1000;  // m

// Compares object addresses; the add methods ask this before push_back, which keeps a missile from
// standing twice in one queue.
bool contains(const std::deque<Ref<Missile>>& q, const Missile* m) {
    return std::any_of(q.begin(), q.end(), [m](const Ref<Missile>& r) { return r.get() == m; });
}

// Accepts null, so every marker of the display is optional.
void show(Component* c, bool on) {
    if (c) c->setEnabled(on);
}

}  // namespace

void MissileLauncher::log(const std::string& line) const {
    if (displayConsoleMsg) Log::info(line);
}

// ---- life cycle ----------------------------------------------------------------------------------

void MissileLauncher::onEnable() {
    current = this;
    // The selection survives a disable, so a missile may already be selected here.
    if (Missile* m = currentMissile.get()) m->reload();
}

// Ends a laser wait with the same two assignments detonationWait() makes at its end. If the flag
// stayed set, launch() and cycle() would return at once after the launcher is enabled again.
void MissileLauncher::onDisable() {
    if (isWaiting) {
        isWaiting = false;
        currentMissile = front();
    }
}

void MissileLauncher::onDestroy() {
    // Another launcher enabled later may own the pointer by now, so it is cleared only when it
    // still points here.
    if (current == this) current = nullptr;
}

// ---- queues --------------------------------------------------------------------------------------

void MissileLauncher::prune() {
    std::erase_if(missiles, [](const Ref<Missile>& r) { return !r; });
    std::erase_if(missilesPool, [](const Ref<Missile>& r) { return !r; });
}

// Prunes on every call, so after a non-null result a caller may use missiles.front().get() without
// testing it, as cycle() does.
Missile* MissileLauncher::front() {
    prune();
    return missiles.empty() ? nullptr : missiles.front().get();
}

// Leaves currentMissile as it is: a laser missile in flight is out of the queues but must stay
// selected to be steered.
void MissileLauncher::removeMissile(const Missile* missile) {
    std::erase_if(missiles, [missile](const Ref<Missile>& r) { return !r || r.get() == missile; });
    std::erase_if(missilesPool, [missile](const Ref<Missile>& r) { return !r || r.get() == missile; });
}

void MissileLauncher::addMissile(Missile* missile) {
    if (!missile) return;
    // Dead handles would count as ready missiles in the size test below.
    prune();
    const int units = reloadUnits;
    // With reloadUnits of 0 or less there is no limit and the queue never counts as full.
    const bool full = units > 0 && static_cast<int>(missiles.size()) >= units;
    // The selected missile coming back to a full queue is reloaded in place, and its position in
    // the queue does not change.
    if (!isWaiting && currentMissile.get() == missile && full) {
        missile->reload();
        return;
    }
    // With reloadUnits 1 and one missile ready, a second one goes to the pool and is deactivated
    // there instead of queueing.
    if (disablePooledMissiles && full) {
        addMissilePool(missile);
        return;
    }
    // a missile back in its slot is no longer spent
    std::erase_if(missilesPool, [missile](const Ref<Missile>& r) { return r.get() == missile; });
    if (!contains(missiles, missile)) missiles.push_back(missile);
    // Selects only when nothing is selected. During a laser wait the flying missile still is, so a
    // newcomer just queues. The choice is the front of the queue, which need not be the missile
    // just added.
    if (!currentMissile && !missiles.empty()) {
        Missile* f = missiles.front().get();
        currentMissile = f;
        f->isReady = true;
        if (firstTime) firstTime = false;
        else f->reloadSound();
    }
}

// Moves the missile from the ready queue to the pool. The selection is not changed, even if this
// missile is the selected one.
void MissileLauncher::addMissilePool(Missile* missile) {
    if (!missile) return;
    if (disablePooledMissiles) missile->gameObject().setActive(false);
    std::erase_if(missiles, [missile](const Ref<Missile>& r) { return r.get() == missile; });
    if (!contains(missilesPool, missile)) missilesPool.push_back(missile);
}

// The target is dropped first, while currentMissile still names its missile. isWaiting is not
// touched: a running detonationWait() finds no current missile at its next check and clears the
// flag itself.
void MissileLauncher::resetLauncher() {
    if (Missile* m = currentMissile.get()) dropTarget(*m);
    currentMissile = nullptr;
    lastMissile = nullptr;
    missiles.clear();
    missilesPool.clear();
}

// Unlike log(), the debug counts are written whatever displayConsoleMsg says.
void MissileLauncher::missilesDebug() { Log::info("missiles.Count = " + std::to_string(missiles.size())); }

void MissileLauncher::missilesPoolDebug() {
    Log::info("missilesPool.Count = " + std::to_string(missilesPool.size()));
}

void MissileLauncher::dropTarget(Missile& m) {
    m.target = nullptr;
    m.playTargetLockSound();
}

// ---- operations ----------------------------------------------------------------------------------

void MissileLauncher::cycle() {
    // The call to front() also prunes, which the unchecked uses of missiles.front() below depend
    // on.
    if (isWaiting || !front()) return;
    // The selected missile may differ from the front of the queue, so its target is dropped
    // separately from the flags reset on the front.
    if (Missile* m = currentMissile.get()) dropTarget(*m);
    Missile* f = missiles.front().get();
    f->isTracking = false;
    f->isReady = false;
    // Rotates the queue: A, B, C becomes B, C, A and B is selected. A lone missile goes round to
    // the front again and is selected once more.
    missiles.pop_front();
    missiles.push_back(f);
    Missile* next = missiles.front().get();
    next->isReady = true;
    currentMissile = next;
    log("Cycle: " + next->gameObject().name);
}

void MissileLauncher::launch() {
    if (isWaiting) return;
    Missile* m = currentMissile.get();
    if (m) {
        using Mode = Missile::MissileMode;
        // Returns before the missile leaves the queue, so a launch refused for want of a lock
        // changes nothing.
        if (m->mode == Mode::Homing && launchAfterLock && !m->target) return;
        // the current missile leaves the ready queue wherever it stands (the weapon, or a cycle the
        // player did not see, may have moved it off the front)
        std::erase_if(missiles, [m](const Ref<Missile>& r) { return !r || r.get() == m; });
        m->launch();
        // A laser missile in flight stays selected, because update() steers whatever
        // currentMissile names. The next missile is chosen only when the wait ends.
        if (m->mode == Mode::Laser && m->rocketIsOn && !m->isExploded) {
            isWaiting = true;
            waitRoutine_ = startRoutine(detonationWait());
            return;
        }
    }
    // Also reached with nothing selected, in which case the launch input just picks up the front
    // of the queue.
    currentMissile = front();
}

// Checks once a frame whether the selected missile is still a flying laser missile. It ends as
// well when the missile is destroyed or the selection is changed from elsewhere, so the launcher
// cannot stay locked on a missile that is gone.
Routine MissileLauncher::detonationWait() {
    for (;;) {
        Missile* m = currentMissile.get();
        if (!m || m->mode != Missile::MissileMode::Laser || !m->rocketIsOn || m->isExploded) break;
        co_await nextFrame();
    }
    isWaiting = false;
    currentMissile = front();
}

Routine MissileLauncher::autoLaunch() {
    // a rate of 0 or less has no interval: one launch per press
    const float interval = autoRPM > 0 ? 60.0f / static_cast<float>(autoRPM) : -1.0f;
    while (held(launchKey, launchMouse)) {
        // Does nothing while a laser missile is in flight, so a held input simply resumes
        // launching after the wait.
        launch();
        if (interval < 0) break;
        // Waiting for a frame first keeps it to one launch per frame, however short the interval
        // is.
        co_await nextFrame();
        co_await wait(interval);
    }
}

void MissileLauncher::reload() {
    if (isWaiting) {
        // The wait must be stopped before the selection is cleared; left running, it would wake
        // later and overwrite the selection. With currentMissile null, addMissile() can select
        // again and reloadSingle() does not return early.
        stopRoutine(waitRoutine_);
        isWaiting = false;
        currentMissile = nullptr;
    }
    if (reloadUnits == 1) reloadSingle();
    else if (reloadUnits > 1) reloadCustom(reloadUnits);
    else if (reloadUnits < 0) reloadAll();
}

// Acts only when nothing is selected, and takes from the ready queue before it touches the pool.
void MissileLauncher::reloadSingle() {
    if (currentMissile) return;
    if (front()) {
        cycle();
        return;
    }
    // front() has just pruned both queues, so the front of the pool is a live missile.
    if (!missilesPool.empty()) {
        Missile* m = missilesPool.front().get();
        missilesPool.pop_front();
        m->reload();
    }
}

// Two limits end the loop: the number taken, and the size of the ready queue. With units 3, one
// missile ready and five pooled, two are taken if each reload adds one to the queue. The count
// still ends the loop when a reload adds nothing.
void MissileLauncher::reloadCustom(int units) {
    prune();
    for (int taken = 0; taken < units && !missilesPool.empty() && static_cast<int>(missiles.size()) < units; ++taken) {
        Missile* m = missilesPool.front().get();
        missilesPool.pop_front();
        m->reload();
        prune();
    }
}

void MissileLauncher::reloadAll() {
    prune();
    std::deque<Ref<Missile>> pooled;
    // The pool is emptied into a local queue first, so reloads that change missilesPool cannot
    // disturb the loop, and a missile sent back to the pool is not visited twice.
    pooled.swap(missilesPool);
    for (auto& r : pooled)
        if (Missile* m = r.get()) m->reload();
}

// ---- each frame ----------------------------------------------------------------------------------

bool MissileLauncher::pressed(KeyCode key, mouseButton mouse) const {
    const Input& in = input();
    if (key != KeyCode::None && in.getKeyDown(key)) return true;
    return mouse != mouseButton::None && in.getMouseButtonDown(static_cast<int>(mouse));
}

bool MissileLauncher::held(KeyCode key, mouseButton mouse) const {
    const Input& in = input();
    if (key != KeyCode::None && in.getKey(key)) return true;
    return mouse != mouseButton::None && in.getMouseButton(static_cast<int>(mouse));
}

void MissileLauncher::update() {
    Canvas* cv = canvas.get();
    if (!isActive) {
        // Tests enabled() first, so the canvas is switched only when its state has to change.
        if (cv && cv->enabled()) cv->setEnabled(false);
        return;
    }
    if (cv && !cv->enabled()) cv->setEnabled(true);

    // Cycle and reload come before launch, so a launch pressed in the same frame acts on the
    // missile they selected.
    if (pressed(cycleKey, cycleMouse)) cycle();
    if (pressed(reloadKey, reloadMouse)) reload();
    if (pressed(launchKey, launchMouse)) {
        if (launchModeAuto) {
            // Stops the earlier routine, so quick repeated presses cannot leave two launch loops
            // running.
            stopRoutine(autoRoutine_);
            autoRoutine_ = startRoutine(autoLaunch());
        } else {
            launch();
        }
    }
    if (pressed(clearTargetKey, clearTargetMouse))
        if (Missile* m = currentMissile.get()) dropTarget(*m);

    if (!mainCamera) mainCamera = Camera::main();
    if (!targetDesignator)
        if (Camera* cam = mainCamera.get()) targetDesignator = &cam->transform();

    // Read only now, since the input handled above may have changed the selection.
    Missile* m = currentMissile.get();
    if (!m) {
        if (lastMissile) {
            lastMissile = nullptr;
            clearGUI();
        }
        return;
    }
    // Comparing with the missile last drawn also notices a selection written from outside, and
    // redraws the display once per change instead of every frame.
    if (m != lastMissile.get()) {
        lastMissile = m;
        updateGUI();
    }
    // This also runs while isWaiting is set, which is how a laser missile in flight keeps
    // following the spot.
    if (m->mode == Missile::MissileMode::Laser) laserStep(*m);
    else if (m->mode == Missile::MissileMode::Homing) homingStep(*m);
}

// Moves the marker and may disable it, but never enables it. Callers therefore enable the marker
// first and place it afterwards; the other order would show a marker whose point lies behind the
// camera.
void MissileLauncher::place(Component* marker, Vec3 world) {
    if (!marker) return;
    Camera* cam = mainCamera.get();
    if (!cam) return;
    const Vec3 s = cam->worldToScreenPoint(world);
    if (RectLayout* r = marker->gameObject().getComponent<RectLayout>()) {
        r->anchorMin = r->anchorMax = Vec2{0, 0};
        r->anchoredPosition = Vec2{s.x, s.y};
    }
    // a point behind the camera would show mirrored in front of it
    if (s.z < 0) marker->setEnabled(false);
}

void MissileLauncher::laserStep(Missile& m) {
    Transform* d = targetDesignator.get();
    if (!d) return;
    hitLaser = viewCast(d->position(), d->forward(), kLaserRange);
    Text* spot = laserPointUI.get();
    if (hitLaser) {
        m.targetPos = hitLaser->point;
        show(spot, true);
        place(spot, hitLaser->point);
    } else {
        show(spot, false);
        // With nothing hit, the aim point lies 1000 m ahead along the missile's own heading, not
        // along the designator's.
        m.targetPos = m.transform().position() + m.transform().forward() * kLaserRange;
    }
}

std::optional<RaycastHit> MissileLauncher::viewCast(Vec3 from, Vec3 dir, float length) {
    PhysicsSystem* ps = PhysicsSystem::of(&world());
    if (!ps) return std::nullopt;
    // casts start at the camera, inside the player's capsule: the player never blocks the line. A
    // cast from inside a shape does not report it, so the search over every hit is only a fallback.
    std::optional<RaycastHit> hit = ps->raycast(from, dir, length, 0xFFFFFFFFu, QueryTriggerInteraction::Ignore);
    // Only a first hit on an object tagged Player leads to the slower search below.
    GameObject* first = hit ? hit->gameObject() : nullptr;
    if (!first || !first->compareTag("Player")) return hit;
    hit.reset();
    for (const RaycastHit& h : ps->raycastAll(from, dir, length, 0xFFFFFFFFu, QueryTriggerInteraction::Ignore)) {
        GameObject* o = h.gameObject();
        // Keeps the smallest distance and does not rely on the order of the hits: player at 0.2,
        // wall at 7 and crate at 4 give the crate.
        if (!o || o->compareTag("Player") || (hit && h.distance >= hit->distance)) continue;
        hit = h;
    }
    return hit;
}

// Returns null when the line meets nothing. The extra length lets the line reach slightly past its
// end point; the callers read a null result in opposite ways.
GameObject* MissileLauncher::firstOnLine(Vec3 from, Vec3 to, float beyond) {
    const Vec3 d = to - from;
    std::optional<RaycastHit> hit = viewCast(from, d, d.length() + beyond);
    return hit ? hit->gameObject() : nullptr;
}

void MissileLauncher::scan(Missile& m) {
    Transform* d = targetDesignator.get();
    PhysicsSystem* ps = PhysicsSystem::of(&world());
    if (!d || !ps) return;
    const Vec3 from = d->position();
    for (const RaycastHit& h : ps->sphereCastAll(from, scanRadius, d->forward(), scanRange, 0xFFFFFFFFu,
                                                 QueryTriggerInteraction::Ignore)) {
        GameObject* g = h.gameObject();
        // The sweep can report one object several times, for instance for several colliders; the
        // one already chosen is passed over.
        if (!g || &g->transform() == m.target.get()) continue;
        DetectExplosion* det = g->getComponent<DetectExplosion>();
        if (!det || !det->isActive || !DetectExplosion::Matches(m.targetType, det->targetType)) continue;
        // clear sight: the first thing on the line from the designator is the detector's own object
        if (firstOnLine(from, det->transform().position(), 0.01f) != &det->gameObject()) continue;
        // the sweep goes on: a later qualifying object replaces an earlier one
        m.target = &g->transform();
        log("Target Locked: " + g->name);
    }
}

void MissileLauncher::homingStep(Missile& m) {
    m.isTracking = true;
    Transform* d = targetDesignator.get();
    if (!m.target) {
        scanStep += deltaTime();
        // At 0.016 s a frame and a limit of 0.25 s, the scan runs on the 16th frame, at 0.256 s.
        // The timer restarts from 0 and drops the excess.
        if (scanStep >= scanMaxTime || scanStep == 0) {
            scanStep = 0;
            scan(m);
        }
    } else if (d) {
        GameObject* first = firstOnLine(d->position(), m.target->position(), 0);
        // Meeting nothing keeps the lock, since the line ends at the target's position and may
        // stop short of any surface. Only a different object in between breaks it.
        if (first && first != &m.target->gameObject()) {
            log(gameObject().name + ": Lost Line-of-Sight with Target.");
            m.target = nullptr;
            m.playTrackingSound();
        }
    }
    // Comes after the scan and the sight check, so a lock won or lost in this frame shows at once.
    if (Image* c = targetCircle.get()) {
        Transform* tg = m.target.get();
        if (disableGO) c->gameObject().setActive(tg != nullptr);
        c->setEnabled(tg != nullptr);
        if (tg) place(c, tg->position());
    }
}

// ---- display -------------------------------------------------------------------------------------

void MissileLauncher::updateGUI() {
    Missile* m = currentMissile.get();
    if (!m) {
        clearGUI();
        return;
    }
    using Mode = Missile::MissileMode;
    const Mode mode = m->mode;
    // Laser shows the spot, scan circle and crosshair; homing shows the target and scan circles;
    // unguided shows the crosshair alone. The laser and homing steps then adjust their own marker
    // each frame, so a homing missile without a target hides the circle again in the same frame.
    show(laserPointUI.get(), mode == Mode::Laser);
    const bool circle = mode == Mode::Homing;
    show(targetCircle.get(), circle);
    if (disableGO)
        if (Image* c = targetCircle.get()) c->gameObject().setActive(circle);
    show(scanCircle.get(), mode != Mode::Unguided);
    show(crossHair.get(), mode != Mode::Homing);
    if (Text* t = displayMsg.get()) t->text = m->missileName;
}

void MissileLauncher::clearGUI() {
    show(laserPointUI.get(), false);
    show(targetCircle.get(), false);
    if (disableGO)
        if (Image* c = targetCircle.get()) c->gameObject().setActive(false);
    show(scanCircle.get(), false);
    show(crossHair.get(), false);
    if (Text* t = displayMsg.get()) t->text.clear();
}

}  // namespace tarvex
