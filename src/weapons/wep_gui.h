#pragma once
// The weapon HUD: ammunition and reserve, weapon and calibre names, the aim point (a marker where the
// muzzle's line meets the sight distance, or a laser dot at the distance it actually hits) with its
// distance text, the drill's points, final panel and countdown, and the target view. One instance is
// live; the weapon, the arsenal, the lane counter and the drill runner drive it. It redraws itself in
// one routine that runs at the end of every frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/physics/scene/physics_system.h"
#include "targets/target_hud.h"

namespace tarvex {

class AudioClip;
class Camera;
class Graphic;
class Image;
class Text;
class WeaponFPS;

class WepGUI : public Component, public TargetHud {
public:
    static inline WepGUI* instance = nullptr;
    /// True while a lane camera for the target view is live (the lane camera sets it); without one
    /// the target view stays hidden.
    static inline bool (*targetCameraLive)() = nullptr;

    bool update = true;            ///< the update routine keeps running
    bool useAimPoint = true;       ///< show the aim point, its distance and label (the laser-point option)
    bool laserMode = false;        ///< the marker is a laser dot at the measured distance
    bool showTarget = false;       ///< the target view is wanted
    bool showTime = false;         ///< the timer text is shown
    bool useStingDataBase = false; ///< weapon and calibre names are string ids
    bool ammoPercentMode = false;  ///< rounds as a percentage of the magazine
    bool showLaserSky = true;      ///< the marker is placed at screen depth 0
    Ref<Text> ammoUI, weaponUI, aimDistanceUI, aimSightsUI, pointsUI, timeUI;
    Ref<Graphic> aimPointUI;  ///< the marker itself (a ring image, or a text); its colour shows the mode
    Ref<GameObject> targetViewUI, finalUI;
    float aimDistance = 15;        ///< metres: sight distance, or measured laser range
    int step = 15;                 ///< metres: sight adjustment step
    bool isTimerRunning = false;
    float currentTime = 180, timerTime = 180;  ///< seconds remaining / initial
    std::shared_ptr<AudioClip> timerStartSnd, timerEndSnd;
    bool useCustomIM = false;      ///< the interface pointer follows the marker (read from data; nothing acts on it)
    Color normalColor{1, 1, 1, 1}, laserColor{1, 0, 0, 1};
    std::optional<RaycastHit> hitLaser;  ///< the last laser measurement
    int layerMask = -1;            ///< laser ray layers (bits); set when created
    bool hideAimPoint = false;     ///< the weapon hides the marker (aiming with a sight)
    Ref<Image> renderTexture;      ///< the target view's picture
    Ref<Transform> maskTarget;     ///< the target view's mask, scaled per platform
    float pcScale = 0.75f, androidScale = 1;
    int targetTextureSize = 1024;  ///< pixels: the lane camera's texture size, from the shadow quality

    /// Full redraw and restart of the update routine; clears the HUD without a held weapon.
    void startGUI();
    /// Hides everything and stops updating.
    void clearGUI();
    /// Waits one frame, then startGUI().
    Routine StartGUI();
    /// Ammunition text of the held weapon.
    void ammo();
    /// Weapon and calibre name text.
    void weapon();
    /// Marker colour, label and distance snapping (the argument has no effect).
    void resetAimPoint(bool reset);
    /// Snaps the sight distance (outside laser mode) and writes the distance text.
    void stepAimPoint();
    /// Off -> sight mode -> laser mode -> off.
    void cycleAimMode();
    void aimPoint(bool active);
    void laserAim(bool active);
    static void SetAimPoint(bool active);
    static void HideAimPoint(bool hide);
    void showTargetView(bool active) override;
    /// Points text: empty for 0, else the whole number, with "%" when `percentage`.
    void pointsTarget(float points, bool percentage) override;
    void showFinal(bool show) override;
    void showTimer(bool show) override;
    void setTimer(float seconds, bool start, bool playSnd) override;
    void resetTimer(bool start, bool playSnd);
    void pauseTimer(bool playSnd) override;
    bool hudTimerRunning() const override { return isTimerRunning; }
    float hudTimeLeft() const override { return currentTime; }
    void resumeTimer(bool playSnd);
    /// Writes the remaining time as "mm:ss".
    void updateTimer();

    /// The ammunition text for `rounds` of a `magazine` with a `reserve` (-1 unlimited).
    static std::string ammoText(int rounds, int reserve, int magazine, bool percent);
    /// The distance text for `metres`.
    static std::string distanceText(float metres);
    /// A weapon or calibre name as shown: a string id ("12" or "12/...") looked up when `byId`.
    static std::string displayName(const std::string& name, bool byId);
    /// The timer text for `seconds`.
    static std::string timerText(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<WepGUI>& c);

private:
    Routine updateGUI();
    WeaponFPS* heldWeapon() const;
    Camera* camera();
    void placeMarker(const WeaponFPS& w);
    void laserStep(const WeaponFPS& w);
    void timerStep();
    void setDistanceText();
    void showMarkerParts();
    Ref<Graphic> markerOf_;                ///< the marker whose parts are listed
    std::vector<Ref<Graphic>> markerParts_;  ///< the graphics among its children
    RoutineId routine_{};
    bool routineRunning_ = false;
    Ref<Camera> camera_;
    double lastTimerTick_ = 0;   ///< game time the timer last counted to
    int shownMetres_ = -1;       ///< the distance text's value
    int shownSeconds_ = -1;      ///< the timer text's value
};

}  // namespace tarvex
