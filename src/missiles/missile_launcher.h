#pragma once
// A launcher of missiles sitting in slots: selects the next one, designates its aim (a laser spot
// cast from the view, fed to a laser missile while it flies, or a homing lock found by sweeping the
// view for detectors of a matching type in clear sight) and launches it. Ready missiles wait in one
// queue, spent ones in the pool until a reload. A small display shows the laser spot, the locked
// target, the scan area, a crosshair and the selected missile's name.
//
// The rocket weapon drives it too: it writes `currentMissile` and `isActive` itself and launches the
// missile directly. A missile that is launched or destroyed leaves both queues by itself, so the
// queues stay right whoever launched it.
#include <deque>
#include <optional>

#include "platform/core/class_registry.h"
#include "platform/core/key_code.h"
#include "platform/physics/scene/physics_system.h"

namespace tarvex {

class Camera;
class Canvas;
class Image;
class Missile;
class Text;

class MissileLauncher : public Component {
public:
    enum class mouseButton : int { Left = 0, Right = 1, Middle = 2, None = -1 };

    static inline MissileLauncher* current = nullptr;  ///< the launcher enabled last

    bool isActive = true;            ///< takes input, designates and shows its display
    Ref<Missile> currentMissile;     ///< selected missile; while waiting, the flying laser missile
    Ref<Missile> lastMissile;        ///< missile the display was last drawn for
    std::deque<Ref<Missile>> missiles;      ///< ready missiles; the front flies next
    std::deque<Ref<Missile>> missilesPool;  ///< spent missiles waiting for a reload
    Ref<Transform> targetDesignator; ///< origin and direction of laser and scan (the camera's when unset)
    float scanRadius = 0.25f;        ///< m, radius of the scan sweep
    float scanRange = 1000;          ///< m, length of the scan sweep
    float scanMaxTime = 0.25f;       ///< s between scans
    float scanStep = 0;              ///< s since the last scan
    bool disablePooledMissiles = true;  ///< hide pooled missiles; keep no more than reloadUnits ready
    int reloadUnits = 1;             ///< per reload: 1 one, > 1 up to that many, < 0 all, 0 none
    bool launchAfterLock = true;     ///< a homing missile launches only with a lock
    bool launchModeAuto = false;     ///< holding the launch input launches repeatedly
    int autoRPM = 750;               ///< launches per minute in automatic mode; ≤ 0 once per press
    KeyCode launchKey = KeyCode::Space;
    mouseButton launchMouse = mouseButton::Left;
    KeyCode reloadKey = KeyCode::R;
    mouseButton reloadMouse = mouseButton::None;
    KeyCode cycleKey = KeyCode::F;
    mouseButton cycleMouse = mouseButton::Middle;
    KeyCode clearTargetKey = KeyCode::E;
    mouseButton clearTargetMouse = mouseButton::Right;
    Ref<Canvas> canvas;              ///< the display, enabled while isActive
    Ref<Camera> mainCamera;          ///< camera for screen positions (the main camera when unset)
    Ref<Text> laserPointUI;          ///< laser spot marker
    Ref<Image> targetCircle;         ///< locked target marker
    Ref<Image> scanCircle;           ///< scan area marker
    Ref<Image> crossHair;
    bool disableGO = false;          ///< also (de)activate the target circle's object
    Ref<Text> displayMsg;            ///< shows the selected missile's name
    bool displayConsoleMsg = false;  ///< write the diagnostics to the engine log
    bool firstTime = true;           ///< the first missile selected plays no reload sound
    bool isWaiting = false;          ///< a launched laser missile flies and is steered
    std::optional<RaycastHit> hitLaser;  ///< last laser hit

    /// Takes a missile that sits in its slot.
    void addMissile(Missile* missile);
    /// Puts a spent missile into the pool.
    void addMissilePool(Missile* missile);
    /// Takes a missile out of both queues (launched by anyone, or destroyed).
    void removeMissile(const Missile* missile);
    void launch();
    /// Selects the next ready missile.
    void cycle();
    /// Reloads by reloadUnits.
    void reload();
    void reloadSingle();
    void reloadCustom(int units);
    void reloadAll();
    /// Drops the current target, forgets current and last missile, empties both queues.
    void resetLauncher();
    void updateGUI();
    void clearGUI();
    void missilesDebug();
    void missilesPoolDebug();
    void resetLauncherDebug() { resetLauncher(); }
    void cycleDebug() { cycle(); }
    void reloadAllDebug() { reloadAll(); }

    Routine detonationWait();
    Routine autoLaunch();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    static void describe(ClassInfo<MissileLauncher>& c);

private:
    bool pressed(KeyCode key, mouseButton mouse) const;
    bool held(KeyCode key, mouseButton mouse) const;
    void prune();                     // drops dead handles from both queues
    Missile* front();                 // the live front of the ready queue, or null
    void dropTarget(Missile& m);
    void laserStep(Missile& m);
    void homingStep(Missile& m);
    void scan(Missile& m);
    std::optional<RaycastHit> viewCast(Vec3 from, Vec3 dir, float length);  // nearest hit, the player skipped
    GameObject* firstOnLine(Vec3 from, Vec3 to, float beyond);  // first object the line meets, the player skipped
    void place(Component* marker, Vec3 world);  // to the point's screen position; hidden behind the camera
    void log(const std::string& line) const;
    RoutineId waitRoutine_{};
    RoutineId autoRoutine_{};
};

}  // namespace tarvex
