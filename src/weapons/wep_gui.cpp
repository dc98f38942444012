/*
 * Draws the held weapon's texts, aim marker, range, target view and countdown. startGUI is the
 * common entry: it fills the texts, shows or hides the parts, then replaces any running routine
 * with one updateGUI loop, and the mode switches end by calling it again. Each pass of that loop
 * places the marker, reads the adjustment keys or the laser, and advances the timer. The modes
 * share aimDistance: the keys or the laser write it, and the marker and distance text read it.
 * clearGUI ends the loop through the update flag.
 */
#include "weapons/wep_gui.h"

#include <cmath>
#include <cstdio>

#include "ballistics/bullet.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "player/inputs.h"
#include "save/save_game_control.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/snd_control.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(WepGUI);

void WepGUI::describe(ClassInfo<WepGUI>& c) {
    c.field("update", &WepGUI::update).field("useAimPoint", &WepGUI::useAimPoint)
        .field("laserMode", &WepGUI::laserMode).field("showTarget", &WepGUI::showTarget)
        .field("showTime", &WepGUI::showTime).field("useStingDataBase", &WepGUI::useStingDataBase)
        .field("ammoPercentMode", &WepGUI::ammoPercentMode).field("showLaserSky", &WepGUI::showLaserSky)
        .field("ammoUI", &WepGUI::ammoUI).field("weaponUI", &WepGUI::weaponUI)
        .field("aimPointUI", &WepGUI::aimPointUI).field("aimDistanceUI", &WepGUI::aimDistanceUI)
        .field("aimSightsUI", &WepGUI::aimSightsUI).field("pointsUI", &WepGUI::pointsUI)
        .field("timeUI", &WepGUI::timeUI).field("targetViewUI", &WepGUI::targetViewUI)
        .field("finalUI", &WepGUI::finalUI).field("aimDistance", &WepGUI::aimDistance)
        .field("step", &WepGUI::step).field("isTimerRunning", &WepGUI::isTimerRunning)
        .field("currentTime", &WepGUI::currentTime).field("timerTime", &WepGUI::timerTime)
        .field("timerStartSnd", &WepGUI::timerStartSnd).field("timerEndSnd", &WepGUI::timerEndSnd)
        .field("useCustomIM", &WepGUI::useCustomIM).field("normalColor", &WepGUI::normalColor)
        .field("laserColor", &WepGUI::laserColor).field("renderTexture", &WepGUI::renderTexture)
        .field("maskTarget", &WepGUI::maskTarget).field("pcScale", &WepGUI::pcScale)
        .field("androidScale", &WepGUI::androidScale);
    c.method("startGUI", &WepGUI::startGUI).method("clearGUI", &WepGUI::clearGUI)
        .method("StartGUI", &WepGUI::StartGUI).method("ammo", &WepGUI::ammo).method("weapon", &WepGUI::weapon)
        .method("resetAimPoint", &WepGUI::resetAimPoint).method("stepAimPoint", &WepGUI::stepAimPoint)
        .method("cycleAimMode", &WepGUI::cycleAimMode).method("aimPoint", &WepGUI::aimPoint)
        .method("laserAim", &WepGUI::laserAim).method("showTargetView", &WepGUI::showTargetView)
        .method("showFinal", &WepGUI::showFinal).method("showTimer", &WepGUI::showTimer)
        .method("pauseTimer", &WepGUI::pauseTimer).method("resumeTimer", &WepGUI::resumeTimer)
        .method("updateTimer", &WepGUI::updateTimer);
}

namespace {

// The show overloads ignore an empty reference, so a layout may leave out any of these parts.
void show(const Ref<Text>& t, bool on) {
    if (Text* x = t.get()) x->setEnabled(on);
}
void show(const Ref<Graphic>& g, bool on) {
    if (Graphic* x = g.get()) x->setEnabled(on);
}
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* x = g.get()) x->setActive(on);
}
// Assigns only when the string differs, so repeated calls with the same text leave the widget
// untouched.
void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* x = t.get(); x && x->text != s) x->text = s;
}

/// A name that is a string id ("12" or "12/..." with a non-zero number before the first "/") is
/// replaced by that string.
std::string lookUpName(const std::string& name, bool byId) {
    if (!byId || name.empty()) return name;
    const std::string head = name.substr(0, name.find('/'));
    int id = 0;
    bool digits = !head.empty();
    for (char ch : head) {
        // The bound keeps a long run of digits from overflowing: id stops growing once it has six
        // digits, at most 999999.
        if (ch < '0' || ch > '9') digits = false;
        else if (id < 100000) id = id * 10 + (ch - '0');
    }
    // A head with any other character, or a value of 0, leaves the name as it is: "9x19" stays
    // "9x19".
    return digits && id != 0 ? StringDataBase::GetString(id) : name;
}

bool busy() {
    return (SaveGameControl::current && SaveGameControl::isLoading) || SceneControl::IsLoading() ||
           MainControl::isLoading || MainControl::isNavigating;
}

// Both pads leave a string of n or more characters whole; nothing is cut.
std::string padLeft(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), ' ') + s; }
std::string padRight(const std::string& s, size_t n) { return s.size() >= n ? s : s + std::string(n - s.size(), ' '); }

}  // namespace

std::string WepGUI::displayName(const std::string& name, bool byId) { return lookUpName(name, byId); }

// ---- life cycle ---------------------------------------------------------------------------------

void WepGUI::awake() {
    // every layer but the ones the laser must see through
    std::uint32_t off = 0;
    // Each listed layer sets its own bit; inverting the sum below leaves those layers out of the
    // laser's raycast.
    for (int l : {2, 5, 10, 11, 12, 14, 20, 21}) off |= 1u << l;
    layerMask = static_cast<int>(~off);
    const int q = SettingsControl::shadowQuality;
    // Quality 0 or 1 gives 1024, 2 or 3 gives 256, and 4 or more gives 128.
    targetTextureSize = q < 2 ? 1024 : (q < 4 ? 256 : 128);
    if (Transform* m = maskTarget.get()) {
        const float s = SettingsControl::android ? androidScale : pcScale;
        m->localScale = {s, s, 1};
    }
}

void WepGUI::onEnable() {
    instance = this;
    // the lane counter's points, final panel and countdown come here
    TargetHud::current = this;
    // The first draw waits one frame, because startGUI gives up when no weapon is held yet.
    startRoutine(StartGUI());
}

void WepGUI::onDisable() {
    // Cleared only if still ours: another WepGUI enabled in the meantime keeps its registration.
    if (instance == this) instance = nullptr;
    if (TargetHud::current == this) TargetHud::current = nullptr;
    routineRunning_ = false;
}

void WepGUI::onDestroy() {
    if (instance == this) instance = nullptr;
    if (TargetHud::current == this) TargetHud::current = nullptr;
}

Routine WepGUI::StartGUI() {
    co_await nextFrame();
    startGUI();
}

WeaponFPS* WepGUI::heldWeapon() const {
    return WeaponControl::current ? WeaponControl::current->currentWeapon.get() : nullptr;
}

Camera* WepGUI::camera() {
    // looked up again only when the scene's camera is gone
    if (!camera_) camera_ = Camera::main();
    // Can still be null when the scene has no main camera, so callers must check.
    return camera_.get();
}

// Rebuilds the whole display and restarts the loop; safe to repeat, since the old routines are
// stopped before the new one starts. Without a held weapon it clears everything instead, and a
// later call is needed to bring the display back.
void WepGUI::startGUI() {
    if (!heldWeapon()) {
        Log::info("WeaponControl.current.currentWeapon == null");
        stopAllRoutines();
        clearGUI();
        return;
    }
    ammo();
    weapon();
    resetAimPoint(false);
    show(ammoUI, true);
    show(weaponUI, true);
    // A hide request does not outlive a rebuild: HideAimPoint must be called again after this.
    hideAimPoint = false;
    show(aimPointUI, useAimPoint);
    show(aimDistanceUI, useAimPoint);
    show(aimSightsUI, useAimPoint);
    // The callback is tested before it is called, so with none set the view stays hidden.
    show(targetViewUI, showTarget && targetCameraLive && targetCameraLive());
    showTimer(showTime);
    stopAllRoutines();
    update = true;
    // Restarting the tick here keeps time spent without a loop from being taken off the countdown.
    lastTimerTick_ = now();
    startRoutine(updateGUI());
}

// Hides the display but leaves showTime, the modes and the timer values alone, so the next
// startGUI restores them.
void WepGUI::clearGUI() {
    // A loop that is waiting ends when it next tests this flag.
    update = false;
    hideAimPoint = false;
    for (const Ref<Text>* t : {&ammoUI, &weaponUI, &aimDistanceUI, &aimSightsUI, &pointsUI, &timeUI})
        show(*t, false);
    show(aimPointUI, false);
    // Must follow the hiding of the marker, whose state the parts copy.
    showMarkerParts();
    show(targetViewUI, false);
    show(finalUI, false);
}

void WepGUI::showMarkerParts() {
    // the marker's rim and centre are graphics of their own: they follow the marker
    const Graphic* marker = aimPointUI.get();
    if (!marker) return;
    // The list of parts is gathered once per marker; graphics added under the same marker later
    // are not picked up.
    if (markerOf_.get() != marker) {
        markerOf_ = aimPointUI;
        markerParts_.clear();
        for (Graphic* g : marker->gameObject().getComponentsInChildren<Graphic>(true))
            if (g != marker) markerParts_.emplace_back(g);
    }
    for (const Ref<Graphic>& part : markerParts_)
        if (Graphic* g = part.get(); g && g->enabled() != marker->enabled()) g->setEnabled(marker->enabled());
}

// ---- texts --------------------------------------------------------------------------------------

std::string WepGUI::ammoText(int rounds, int reserve, int magazine, bool percent) {
    // Negative one means there is no count to show, and the text is blank.
    if (rounds == -1) return "";
    if (percent) {
        // a weapon without a magazine size shows a full gauge when it has rounds, an empty one without
        const double pct = magazine > 0 ? static_cast<double>(rounds) / magazine * 100.0 : (rounds > 0 ? 100.0 : 0.0);
        char buf[32];
        // Rounded to whole percent: 7 rounds of 30 is 23.3, shown as "23%" with four trailing
        // spaces.
        std::snprintf(buf, sizeof buf, "%.0f", pct);
        return padLeft(buf, 2) + "%    ";
    }
    // Padding keeps the text seven characters wide for numbers of up to three digits: 7 rounds
    // with 90 in reserve gives "  7/90 ". A reserve of -1 puts four spaces where the slash and
    // reserve would be.
    std::string s = padLeft(std::to_string(rounds), 3);
    if (reserve == -1) return s + "    ";
    return s + "/" + padRight(std::to_string(reserve), 3);
}

void WepGUI::ammo() {
    const WeaponFPS* w = heldWeapon();
    // With no weapon held the old text stays; hiding it is left to clearGUI.
    if (!w) return;
    setText(ammoUI, ammoText(w->Ammo(), w->AmmoTotal(), w->magazine, ammoPercentMode));
}

void WepGUI::weapon() {
    const WeaponFPS* w = heldWeapon();
    if (!w) return;
    std::string s = lookUpName(w->weaponName, useStingDataBase);
    // The projectile's calibre takes precedence, and its text ends in " : "; caliberNamer is used
    // only when there is no projectile.
    if (w->projectile) {
        std::string calibre;
        if (auto b = w->projectile.read<Bullet>()) calibre = b->caliberName;
        s += " - " + lookUpName(calibre, useStingDataBase) + " : ";
    } else if (!w->caliberNamer.empty()) {
        s += " - " + lookUpName(w->caliberNamer, useStingDataBase);
    }
    setText(weaponUI, s);
}

std::string WepGUI::distanceText(float metres) {
    // The fraction is dropped: 999.9 gives "999 m". From 1000 up a plus sign is added, which is
    // also how a laser that hits nothing reads, since laserStep then reports 1000.
    const int m = static_cast<int>(metres);
    return m >= 1000 ? "+" + std::to_string(m) + " m" : std::to_string(m) + " m";
}

std::string WepGUI::timerText(float seconds) {
    // Negative time shows as zero, and minutes run past 59: 125.9 seconds gives "02:05", 3600
    // gives "60:00".
    const int s = std::max(0, static_cast<int>(seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

// Sets colour and label for the current mode, then lets stepAimPoint settle the distance. The
// argument has no effect.
void WepGUI::resetAimPoint(bool) {
    if (Graphic* m = aimPointUI.get()) m->color = laserMode ? laserColor : normalColor;
    setText(aimSightsUI, laserMode ? "Laser Range: " : "Sights: ");
    stepAimPoint();
}

void WepGUI::stepAimPoint() {
    // Snaps the sights to a ladder and picks the step for the next key press. Going up: 0, 15, 30,
    // then 45 snaps to 50, 75, 100, then by 50 to 300, by 100 to 500, and 600 snaps to 1000, where
    // 1500 also ends. Going down differs: 100 less 50 lands on 50, passing over 75. In laser mode
    // the measured range is kept unchanged.
    if (!laserMode) {
        const float d = aimDistance;
        if (d <= 0) aimDistance = 0, step = 15;
        else if (d < 25) aimDistance = 15, step = 15;
        else if (d < 45) aimDistance = 30, step = 15;
        else if (d <= 50) aimDistance = 50, step = 25;
        else if (d < 100) aimDistance = 75, step = 25;
        else if (d < 300) step = 50;
        else if (d <= 500) step = 100;
        else aimDistance = 1000, step = 500;
    }
    setDistanceText();
}

void WepGUI::setDistanceText() {
    // the laser measures every frame: the text is rewritten only when the whole metres change
    const int m = static_cast<int>(aimDistance);
    // An empty label is written even if the metres match, so a cleared or newly assigned text
    // still gets its value.
    if (m == shownMetres_ && aimDistanceUI && aimDistanceUI->text.size() > 0) return;
    shownMetres_ = m;
    setText(aimDistanceUI, distanceText(aimDistance));
}

void WepGUI::pointsTarget(float points, bool percentage) {
    // Zero blanks the text but leaves the widget's enabled state alone; any other value also shows
    // it.
    if (points == 0) return setText(pointsUI, "");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(points));
    setText(pointsUI, percentage ? std::string(buf) + "%" : std::string(buf));
    show(pointsUI, true);
}

void WepGUI::showFinal(bool on) { show(finalUI, on); }

// ---- aim point modes ----------------------------------------------------------------------------

void WepGUI::cycleAimMode() {
    // Goes from off to sights, from sights to laser, and from laser back to off.
    if (!useAimPoint) {
        useAimPoint = true;
        laserMode = false;
    } else if (!laserMode) {
        laserMode = true;
    } else {
        useAimPoint = false;
        laserMode = false;
    }
    startGUI();
}

void WepGUI::aimPoint(bool active) {
    useAimPoint = active;
    startGUI();
}

// Changes only the laser flag: while useAimPoint is false the marker stays hidden and no range is
// measured.
void WepGUI::laserAim(bool active) {
    laserMode = active;
    startGUI();
}

void WepGUI::SetAimPoint(bool active) {
    if (instance) instance->aimPoint(active);
}

// Only sets a flag; the loop applies it when it next places the marker. Without an instance the
// request is lost.
void WepGUI::HideAimPoint(bool hide) {
    if (instance) instance->hideAimPoint = hide;
}

void WepGUI::showTargetView(bool active) {
    showTarget = active;
    startGUI();
}

// ---- timer --------------------------------------------------------------------------------------

void WepGUI::updateTimer() {
    const int s = static_cast<int>(std::max(0.0f, currentTime));
    // The seconds are compared whole, so the text is rebuilt about once a second rather than every
    // frame.
    if (s == shownSeconds_ && timeUI && !timeUI->text.empty()) return;
    shownSeconds_ = s;
    setText(timeUI, timerText(currentTime));
}

void WepGUI::showTimer(bool on) {
    // kept, so a redraw (a weapon raised or reloaded during the drill) does not hide the countdown
    showTime = on;
    show(timeUI, on);
    if (on) updateTimer();
}

void WepGUI::setTimer(float seconds, bool start, bool playSnd) {
    // timerTime keeps the full length, which is what resetTimer starts again from.
    currentTime = timerTime = seconds;
    lastTimerTick_ = now();
    // With start false a timer that is already running keeps running, now from the new value.
    if (start) resumeTimer(playSnd);
    updateTimer();
}

void WepGUI::resetTimer(bool start, bool playSnd) { setTimer(timerTime, start, playSnd); }

// The remaining time stays in currentTime, so resumeTimer carries on from there.
void WepGUI::pauseTimer(bool playSnd) {
    isTimerRunning = false;
    if (playSnd) SndControl::PlaySnd(timerEndSnd, 1);
}

void WepGUI::resumeTimer(bool playSnd) {
    isTimerRunning = true;
    // Without this, time that passed while no loop was counting would be taken off at the first
    // step.
    lastTimerTick_ = now();
    if (playSnd) SndControl::PlaySnd(timerStartSnd, 1);
}

void WepGUI::timerStep() {
    // counted from the game time since the last count, so frames the routine spends paused (the
    // sight adjustment) still count, and a pause (time scale 0) does not
    const float elapsed = static_cast<float>(since(lastTimerTick_));
    // Moved on even when the timer is stopped, so that idle time is discarded and not charged on
    // resuming.
    lastTimerTick_ = now();
    // In game mode 0 the countdown stands still though it is still marked as running.
    if (!isTimerRunning || MainControl::gameMode == 0) return;
    currentTime -= elapsed;
    // Held at exactly zero and stopped, so the end sound plays once and not on every later frame.
    if (currentTime <= 0) {
        currentTime = 0;
        isTimerRunning = false;
        SndControl::PlaySnd(timerEndSnd, 1);
    }
    updateTimer();
}

// ---- the update routine -------------------------------------------------------------------------

void WepGUI::placeMarker(const WeaponFPS& w) {
    Graphic* marker = aimPointUI.get();
    if (!marker) return;
    // Set before the early return below: without a muzzle or camera the marker stays at its last
    // position.
    marker->setEnabled(!hideAimPoint);
    const Transform* mz = w.muzzle.get();
    Camera* cam = camera();
    if (!mz || !cam) return;
    // The aimed point lies aimDistance along the barrel, not along the view, so the marker shows
    // where the muzzle points at that range.
    const Vec3 p = mz->position() + mz->rotation() * Vec3::forward() * aimDistance;
    const Vec3 s = cam->worldToScreenPoint(p);
    if (RectLayout* r = marker->gameObject().getComponent<RectLayout>()) {
        // screen pixels from the bottom left of the root canvas
        r->anchorMin = r->anchorMax = Vec2{0, 0};
        // With both anchors at zero the position counts from the parent's bottom left corner,
        // which lets the projected x and y be used directly.
        r->anchoredPosition = Vec2{s.x, s.y};
    }
    // with showLaserSky the marker stays drawn (depth 0) even where the point is behind the camera
    if (!showLaserSky && s.z < 0) marker->setEnabled(false);
}

void WepGUI::laserStep(const WeaponFPS& w) {
    const Transform* mz = w.muzzle.get();
    if (!mz) return;
    const Vec3 dir = mz->rotation() * Vec3::forward();
    // Reaches 1000 at most, passes through the layers left out in awake, and ignores triggers.
    hitLaser = Physics::raycast(mz->position(), dir, 1000, static_cast<std::uint32_t>(layerMask),
                                QueryTriggerInteraction::Ignore);
    aimDistance = hitLaser ? hitLaser->distance : 1000;
    // In laser mode this only refreshes the distance text; no snapping takes place.
    stepAimPoint();
}

// Runs one pass per frame until update is cleared or a scene starts loading. The order matters:
// the marker is placed before the laser measures, so in laser mode it uses the range of the
// previous pass, and its parts are matched last.
Routine WepGUI::updateGUI() {
    while (update) {
        // 1. nothing is drawn while a game or scene loads or the player is being moved
        if (busy()) {
            // Keeps loading time out of the countdown, since timerStep is not reached on this
            // path.
            lastTimerTick_ = now();
            co_await nextFrame();
            continue;
        }
        WeaponFPS* w = heldWeapon();
        // 2. target view
        if (showTarget && w) show(targetViewUI, w->isActive && targetCameraLive && targetCameraLive());
        // 3. aim point
        if (!useAimPoint || !w || !w->isActive || !w->muzzle) {
            // Only the marker goes here; the distance and sights texts keep the state startGUI
            // gave them.
            show(aimPointUI, false);
        } else {
            placeMarker(*w);
            // 4. sight adjustment by raw keys
            Input& in = input();
            const bool plus = in.getKey(KeyCode::Equals) || in.getKey(KeyCode::Plus) || in.getKey(KeyCode::KeypadPlus);
            const bool minus = in.getKey(KeyCode::Minus) || in.getKey(KeyCode::KeypadMinus);
            bool paused = false;
            // Reads held keys, so holding one repeats the step after each pause below. The laser
            // sets its own distance and ignores them.
            if (!laserMode && (plus || minus)) {
                const bool shift = in.getKey(KeyCode::RightShift);
                // With right shift the sights jump straight to an end: 500 for plus, 0 for minus.
                if (plus) aimDistance = shift ? 500.0f : aimDistance + static_cast<float>(step);
                else aimDistance = shift ? 0.0f : aimDistance - static_cast<float>(step);
                stepAimPoint();
                co_await nextFrame();
                co_await wait(0.15f);
                paused = true;
            } else if (!laserMode && in.getKeyDown(KeyCode::Backspace)) {
                SndControl::PlaySnd(0, 1);
                resetAimPoint(true);
            }
            // 5. laser range; a distance of 0 hides the marker
            w = paused ? heldWeapon() : w;
            // After the waits above the weapon may have been changed or destroyed, so it is
            // fetched again and can be null.
            if (w) {
                if (laserMode) laserStep(*w);
                if (!hideAimPoint) show(aimPointUI, aimDistance > 0);
            }
        }
        // 6. timer
        timerStep();
        // Comes after every change to the marker in this pass, so rim and centre never lag a frame
        // behind it.
        showMarkerParts();
        // 7.
        co_await endOfFrame();
        // Tested again after the wait, because a load may have begun during the frame. The routine
        // ends for good here, and startGUI must be called to draw again.
        if (SceneControl::IsLoading()) {
            clearGUI();
            co_return;
        }
    }
}

}  // namespace tarvex
