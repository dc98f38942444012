/*
 * Turns touches into the shared move, look and button values that the player code polls. A stick
 * is given one finger by the pointer events, and update() then follows that finger and maps its
 * travel to inputTarget. A free-touch area instead picks a finger from the raw touch list and
 * outputs its movement frame by frame. In both cases copyOutput() publishes the result under the
 * axis this instance serves. The rest handles button flags and the stored screen position of each
 * control.
 */
#include "player/input_android.h"

#include <algorithm>
#include <cmath>

#include "ballistics/bullet_hole_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "player/inputs.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"

namespace tarvex {

TARVEX_COMPONENT(InputAndroid);

void InputAndroid::describe(ClassInfo<InputAndroid>& c) {
    c.field("inputAxis", &InputAndroid::inputAxis).field("centerBackground", &InputAndroid::centerBackground)
        .field("maxBorderBackground", &InputAndroid::maxBorderBackground)
        .field("freeTouchMode", &InputAndroid::freeTouchMode).field("hatMode", &InputAndroid::hatMode)
        .field("allowDrag", &InputAndroid::allowDrag).field("returnToCenter", &InputAndroid::returnToCenter)
        .field("allowX", &InputAndroid::allowX).field("allowY", &InputAndroid::allowY)
        .field("xFactor", &InputAndroid::xFactor).field("yFactor", &InputAndroid::yFactor)
        .field("maxDelta", &InputAndroid::maxDelta).field("centerPos", &InputAndroid::centerPos)
        .field("offSet", &InputAndroid::offSet).field("deltaX", &InputAndroid::deltaX)
        .field("deltaY", &InputAndroid::deltaY).field("inputTarget", &InputAndroid::inputTarget)
        .field("printInputTarget", &InputAndroid::printInputTarget)
        .field("playerPrefsID", &InputAndroid::playerPrefsID).field("defaultPos", &InputAndroid::defaultPos)
        .field("onlyDualStickMode", &InputAndroid::onlyDualStickMode)
        .field("onlyNotDualStickMode", &InputAndroid::onlyNotDualStickMode).field("delta", &InputAndroid::delta)
        .field("touchDragger", &InputAndroid::touchDragger)
        .method("editMode", &InputAndroid::editMode).method("loadPos", &InputAndroid::loadPos)
        .method("savePos", &InputAndroid::savePos);
}

// ---- shared state ---------------------------------------------------------------------------------

void InputAndroid::sendInput(KeyButton key, bool active) {
    // Keeps the value before this call beside the new one. FPC compares Crouch with Crouch_Last to
    // tell a fresh touch from one already handled; sending the same value twice makes the pair
    // equal, which reads as no change.
    auto withLast = [active](bool& flag, bool& last) {
        last = flag;
        flag = active;
    };
    switch (key) {
        case KeyButton::Jump: Jump = active; break;
        case KeyButton::Reload: Reload = active; break;
        case KeyButton::Flashlight: Flashlight = active; break;
        case KeyButton::Switch: Switch = active; break;
        case KeyButton::RightAction: RightAction = active; break;
        case KeyButton::Bolt: Bolt = active; break;
        case KeyButton::LookZ: LookZ = active; break;
        case KeyButton::LookX: LookX = active; break;
        case KeyButton::GetWep: GetWep = active; break;
        case KeyButton::ElevUp: ElevUp = active; break;
        case KeyButton::ElevDown: ElevDown = active; break;
        case KeyButton::WindRight: WindRight = active; break;
        case KeyButton::WindLeft: WindLeft = active; break;
        case KeyButton::Breath: Breath = active; break;
        case KeyButton::PowerUp: PowerUp = active; break;
        case KeyButton::PowerDown: PowerDown = active; break;
        case KeyButton::RangeCard: RangeCard = active; break;
        case KeyButton::Crouch: withLast(Crouch, Crouch_Last); break;
        case KeyButton::Run: withLast(Run, Run_Last); break;
        case KeyButton::Fire: withLast(Fire, Fire_Last); break;
        case KeyButton::Aim: withLast(Aim, Aim_Last); break;
        case KeyButton::LeftAction: withLast(LeftAction, LeftAction_Last); break;
        case KeyButton::inputTest:
            inputTest = active;
            Log::info(std::string("inputTest = ") + (active ? "True" : "False"));
            break;
        case KeyButton::ClearTarget:
            // Acts on the press only and keeps no flag, so the release does nothing.
            if (active) {
                SndControl::PlaySnd(0, 1);
                BulletHolePool::ClearPool(false, false);
            }
            break;
        case KeyButton::None: break;
        default: Log::info("Input Vazio"); break;
    }
}

// Clears the published values but not an instance's own inputTarget or held finger, so a stick
// still in use publishes again at its next update().
void InputAndroid::resetAll() {
    total = 0;
    inputMove = inputRotation = lookMovement = Vec2{};
    lookIsArea = false;
    for (bool* f : {&inputTest, &Crouch, &Run, &Jump, &Fire, &Reload, &Aim, &Flashlight, &Switch, &Bolt, &LaserSpot,
                    &Target, &LeftAction, &RightAction, &Inventory, &LookZ, &LookX, &GetWep, &inputTest_Last,
                    &Crouch_Last, &Run_Last, &Jump_Last, &Fire_Last, &Reload_Last, &Aim_Last, &Flashlight_Last,
                    &Switch_Last, &Bolt_Last, &LaserSpot_Last, &Target_Last, &LeftAction_Last, &RightAction_Last,
                    &Inventory_Last, &ElevUp, &ElevDown, &WindRight, &WindLeft, &Breath, &PowerUp, &PowerDown,
                    &RangeCard})
        *f = false;
}

// ---- geometry -------------------------------------------------------------------------------------

GameObject& InputAndroid::frame() const {
    // a stick's knob sits in a frame; an area placed straight on the canvas is its own frame
    Transform* p = transform().parent();
    if (!p || p->gameObject().getComponent<Canvas>()) return gameObject();
    return p->gameObject();
}

RectLayout* InputAndroid::frameLayout() const { return frame().getComponent<RectLayout>(); }

Vec2 InputAndroid::knobPosition() const { return screenRectOf(gameObject()).center(); }

void InputAndroid::placeKnob(Vec2 screen) {
    RectLayout* l = getComponent<RectLayout>();
    if (!l) return;
    // Shifting by the difference works without knowing the layout's anchors: a knob at x 200 that
    // is wanted at 230 gets 30 added.
    l->anchoredPosition += screen - knobPosition();
}

void InputAndroid::takeCenter() {
    GameObject* c = centerBackground ? centerBackground.get() : nullptr;
    // Without a background the knob's present position becomes the centre, so the result then
    // depends on where the knob is when this is called.
    const Vec2 p = c ? screenRectOf(*c).center() : knobPosition();
    centerPos = {p.x, p.y, 0};
}

bool InputAndroid::playing() const { return MainControl::GameMode() == 1; }

void InputAndroid::computeOutput(Vec2 finger) {
    // The scale enters as the length of the whole vector: a scale of 1 on three axes has length
    // 1.73, so a maxDelta of 50 allows about 86.6 of travel.
    delta = maxDelta * transform().lossyScale().length();
    const Vec2 centre{centerPos.x, centerPos.y};
    // offSet is where on the knob the finger landed, so a stick does not jump when gripped off
    // centre. With the centre at 100, a grip at 110 and the finger now at 140, a stick reads 30
    // while hat mode, which measures from the centre, reads 40.
    const Vec2 raw = hatMode ? finger - centre : finger - offSet - centre;
    // clamp() needs its lower bound not above the upper one, so a negative travel is made positive
    // and a non-finite one becomes 0.
    const float d = std::isfinite(delta) ? std::abs(delta) : 0.0f;
    deltaX = allowX ? std::clamp(raw.x, -d, d) : 0.0f;
    deltaY = allowY ? std::clamp(raw.y, -d, d) : 0.0f;
    if (allowDrag) placeKnob(centre + Vec2{deltaX, deltaY});
    // no travel (no maxDelta, or a zero scale): no output rather than a division by zero
    if (maxDelta == 0 || !(d > 0)) return;
    // Output is the share of the travel used times the factor: 30 of 60 gives 0.5 * xFactor. The
    // axes are clamped separately, so a corner can reach full output on both; FPC limits the
    // length of its own smoothed input.
    if (allowX) inputTarget.x = xFactor * deltaX / d;
    if (allowY) inputTarget.y = yFactor * deltaY / d;
}

void InputAndroid::zeroOutput() {
    // An axis that is not allowed keeps the value it had, here as in computeOutput().
    if (allowX) inputTarget.x = 0;
    if (allowY) inputTarget.y = 0;
    deltaX = deltaY = 0;
    placeKnob({centerPos.x, centerPos.y});
}

void InputAndroid::copyOutput() {
    if (inputAxis == 1) inputMove = inputTarget;
    if (inputAxis != 2) return;
    inputRotation = inputTarget;
    lookIsArea = freeTouchMode;
    // Summed instead of overwritten, so movement from several frames is kept until the sum is
    // cleared. Other outputs hold just the latest value.
    if (freeTouchMode) lookMovement += inputTarget;
}

void InputAndroid::dropFinger() {
    // -2 stands for no finger, because update() treats the other negative ids as the mouse.
    // Marking the finger as gone before releasing it makes a second call do nothing, so each
    // finger is given back once.
    if (heldFinger_ == -2) return;
    heldFinger_ = -2;
    releaseFinger();
}

// ---- life cycle -----------------------------------------------------------------------------------

void InputAndroid::awake() {
    // Must come before loadPos(), which may move the frame; afterwards the scene's own position
    // could no longer be recorded as the default.
    if (RectLayout* l = frameLayout()) defaultPos = l->anchoredPosition;
    loadPos(false);
}

void InputAndroid::start() {
    takeCenter();
    // Until this is set, onEnable() leaves centre and knob alone, so an enable that comes before
    // start() does not measure a control that is not yet set up.
    centred_ = true;
}

void InputAndroid::onEnable() {
    const bool dual = Inputs::dualStickMode;
    if ((onlyDualStickMode && !dual) || (onlyNotDualStickMode && dual)) {
        // Hiding the parent frame hides the knob with it. An object that is its own frame stays
        // active and only skips the set-up below.
        if (&frame() != &gameObject()) frame().setActive(false);
        return;
    }
    anyInstance = this;
    if (centred_) {
        takeCenter();
        if (returnToCenter) zeroOutput();
    }
}

void InputAndroid::onDisable() {
    // a stick hidden while a finger rests on it still gives that finger back
    dropFinger();
    touchDragger = -1;
    inputTarget = {};
    deltaX = deltaY = 0;
    // Clears the shared vectors whichever axis this instance serves; another active stick writes
    // its own back in its next update().
    inputMove = inputRotation = lookMovement = Vec2{};
    if (anyInstance == this) anyInstance = nullptr;
}

void InputAndroid::update() {
    if (!playing()) {
        // The held finger is kept, so a stick gripped through a pause goes on afterwards. A touch
        // then gives output again once it moves, while the mouse is read every frame.
        inputTarget = {};
        inputMove = inputRotation = Vec2{};
        return;
    }
    if (freeTouchMode) {
        freeTouchStep();
    } else if (heldFinger_ != -2) {
        // follow the finger every frame, also before it has moved far enough to count as a drag
        const Input& in = input();
        if (heldFinger_ < 0) {
            computeOutput(in.mousePosition());
        } else {
            // A finger that rests is not recomputed; inputTarget keeps its last value and
            // copyOutput() publishes it again, so a stick held still keeps steering.
            for (const Touch& t : in.touches())
                if (t.fingerId == heldFinger_ && t.phase == TouchPhase::Moved) computeOutput(t.position);
        }
    }
    copyOutput();
}

// ---- stick ----------------------------------------------------------------------------------------

void InputAndroid::onPointerDown(const PointerEvent& e) {
    if (freeTouchMode || !playing()) return;
    if (heldFinger_ != -2) dropFinger();  // a second finger takes over the stick
    ++total;
    heldFinger_ = e.pointerId;
    takeCenter();
    offSet = e.position - knobPosition();
    // On a hat the place touched is already a direction, so it gives output before any drag. A
    // normal stick takes its grip offset here and starts from where its knob stands.
    if (hatMode) computeOutput(e.position);
}

void InputAndroid::onDrag(const PointerEvent& e) {
    if (freeTouchMode || !playing() || e.pointerId != heldFinger_) return;
    computeOutput(e.position);
    if (printInputTarget)
        Log::info("Android inputTarget  X = " + std::to_string(inputTarget.x) + " Y = " + std::to_string(inputTarget.y));
}

void InputAndroid::onPointerUp(const PointerEvent& e) {
    // After a second finger has taken over, the first one's release carries another id and is
    // ignored here.
    if (freeTouchMode || e.pointerId != heldFinger_) return;
    // counted even outside play, so a finger lifted during a pause does not stay on the stick
    dropFinger();
    if (returnToCenter) zeroOutput();
}

// ---- free-touch area ------------------------------------------------------------------------------

void InputAndroid::freeTouchStep() {
    const Input& in = input();
    const auto& touches = in.touches();
    if (touches.empty()) {
        touchDragger = -1;
        // No finger is left on the screen, so the count of held ones starts again from 0 and
        // cannot drift.
        total = 0;
        return;
    }
    UiSystem* ui = world().findSystem<UiSystem>();
    auto onOtherControl = [&](Vec2 at) {
        if (!ui) return false;
        GameObject* hit = ui->raycast(at);
        // Touches on empty screen or on something below this object in the hierarchy are accepted;
        // those on another control belong to that control.
        return hit && !hit->transform().isChildOf(&transform());
    };
    for (const Touch& t : touches) {
        // Only a touch that begins now can be adopted, and only while no other finger drags. total
        // below the touch count means that not every finger is held by a stick: with two touches
        // and one on a stick, 1 < 2 lets the area take the other.
        if (t.phase == TouchPhase::Began && touchDragger == -1 && total < in.touchCount() && !onOtherControl(t.position))
            touchDragger = t.fingerId;
        if (t.fingerId != touchDragger) continue;
        switch (t.phase) {
            case TouchPhase::Moved: {
                const float m = std::abs(maxDelta);
                // Here maxDelta limits the movement of one frame, and the result is not divided by
                // it as on a stick. With factor 0.5, a movement of 30 and maxDelta 10, the value
                // 15 is cut to 10.
                const float x = std::clamp(xFactor * t.deltaPosition.x, -m, m);
                const float y = std::clamp(yFactor * t.deltaPosition.y, -m, m);
                if (maxDelta != 0) {
                    if (allowX) inputTarget.x = x;
                    if (allowY) inputTarget.y = y;
                }
                break;
            }
            case TouchPhase::Stationary:
                // Without this the last movement would be added to lookMovement again every frame
                // and the view would keep turning under a resting finger.
                if (returnToCenter) inputTarget = {};
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                touchDragger = -1;
                if (returnToCenter) inputTarget = {};
                break;
            case TouchPhase::Began: break;
        }
    }
}

// ---- layout ---------------------------------------------------------------------------------------

void InputAndroid::editMode(bool on) {
    editing_ = on;
    if (GameObject* b = maxBorderBackground.get()) b->setActive(on);
    // Disabling the component runs onDisable(), which drops a held finger and clears the output,
    // so the control does not steer while it is being moved.
    setEnabled(!on);
    if (!on) savePos();
}

void InputAndroid::loadPos(bool toDefault) {
    if (playerPrefsID.empty()) return;
    RectLayout* l = frameLayout();
    if (!l) return;
    if (toDefault) {
        // Moves the frame only; the stored position stays until savePos() writes it.
        l->anchoredPosition = defaultPos;
        return;
    }
    const SettingsStore& s = world().settings();
    const std::string kx = playerPrefsID + "x", ky = playerPrefsID + "y";
    // Both coordinates must exist, so a half-written pair is never mixed with a default. An id of
    // "move" is stored as "movex" and "movey".
    const bool present = s.hasKey(kx) && s.hasKey(ky);
    const Vec2 p{present ? s.getFloat(kx) : 0.0f, present ? s.getFloat(ky) : 0.0f};
    // a stored value that is not a finite number counts as absent
    if (!present || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        if (!freeTouchMode) Log::info(gameObject().name + "Não encontrado no PlayerPrefs! Posição Default - loadPos");
        // The frame is left where it is, which during awake() is the scene's default position.
        return;
    }
    l->anchoredPosition = p;
}

void InputAndroid::savePos() {
    if (playerPrefsID.empty()) {
        if (!freeTouchMode) Log::info(gameObject().name + "Axis não tem playerPrefsID! savePos");
        return;
    }
    // Uses the same layout as loadPos(), the frame and not the knob, so the stored pair restores
    // the position when loaded.
    RectLayout* l = frameLayout();
    if (!l) return;
    SettingsStore& s = world().settings();
    s.setFloat(playerPrefsID + "x", l->anchoredPosition.x);
    s.setFloat(playerPrefsID + "y", l->anchoredPosition.y);
}

}  // namespace tarvex
