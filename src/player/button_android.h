#pragma once
// An on-screen touch button. It sets one flag of the shared touch state: momentary (a pulse of some
// frames or seconds per press or click), toggled (on until the next activation), held (on while the
// finger rests), or a burst of pulses while toggled on.
#include <string>

#include "platform/core/class_registry.h"
#include "platform/ui/pointer_event.h"
#include "player/input_android.h"

namespace tarvex {

class Image;
class InputAndroidGUI;

class ButtonAndroid : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    Ref<InputAndroidGUI> inputAndroidGUI;
    bool disabled = false;      ///< never shown
    bool isTriggering = false;  ///< its flag is on
    InputAndroid::KeyButton inputKeyButton = InputAndroid::KeyButton::None;
    bool trigDown = false;      ///< acts on finger down
    bool holdMode = false;      ///< on while held
    bool holdUpdate = false;    ///< while held, resends the flag every frame
    bool trigClick = false;     ///< acts on a click (down and up on the button)
    bool toogleMode = false;    ///< each activation flips the flag
    bool burstMode = false;     ///< pulses run while toggled on; a new pulse waits for the running one
    float durationSeconds = 0;  ///< length of a pulse
    int durationFrames = 0;
    Color normalColor{1, 1, 1, 0.5f}, trigColor{1, 1, 1, 0.9f};
    Ref<Image> buttonImg;
    Ref<GameObject> labelButton;  ///< shown while the layout is edited
    std::string playerPrefsID;    ///< key prefix of the stored position; empty: not stored
    Vec2 defaultPos;
    bool forceWaitOneFrame = false;
    bool isWaiting = false;       ///< a pulse is running

    void editMode(bool on);
    void loadPos(bool toDefault);
    void savePos();
    /// A finger rests on the button.
    bool held() const { return heldFinger_ != kNoFinger; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(ClassInfo<ButtonAndroid>& c);

private:
    static constexpr int kNoFinger = -1000;
    bool playing() const;
    void send();
    void switchTo(bool on);
    void startPulse();
    void stopPulse();
    Routine pulse();
    Routine burst();
    Routine holding();

    int heldFinger_ = kNoFinger;
    bool requestOn_ = false;    ///< the running pulse switches the flag on after a frame
    bool burstOn_ = false;      ///< a toggled burst button is on
    RoutineId pulseId_, holdId_;
};

}  // namespace tarvex
