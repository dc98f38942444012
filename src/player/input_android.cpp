#include "player/input_android.h"

#include "ballistics/bullet_hole_pool.h"
#include "platform/core/log.h"
#include "shell/snd_control.h"

namespace tarvex {

void InputAndroid::sendInput(KeyButton key, bool active) {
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
            if (active) {
                SndControl::PlaySnd(0, 1);
                BulletHolePool::ClearPool(false, false);
            }
            break;
        case KeyButton::None: break;
        default: Log::info("Input Vazio"); break;
    }
}

void InputAndroid::resetAll() {
    total = 0;
    inputMove = inputRotation = Vec2{};
    for (bool* f : {&inputTest, &Crouch, &Run, &Jump, &Fire, &Reload, &Aim, &Flashlight, &Switch, &Bolt, &LaserSpot,
                    &Target, &LeftAction, &RightAction, &Inventory, &LookZ, &LookX, &GetWep, &inputTest_Last,
                    &Crouch_Last, &Run_Last, &Jump_Last, &Fire_Last, &Reload_Last, &Aim_Last, &Flashlight_Last,
                    &Switch_Last, &Bolt_Last, &LaserSpot_Last, &Target_Last, &LeftAction_Last, &RightAction_Last,
                    &Inventory_Last})
        *f = false;
}

}  // namespace tarvex
