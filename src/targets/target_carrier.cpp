/*
 * Places a carrier at one of a list of distances. Keys, the exposed methods and enabling the
 * component all end in setIndex, which hides the carrier, clamps the entry, gives sound and
 * message, then sets local z and shows it again. The sound and message tests compare with the old
 * index, so they must run before it is overwritten.
 */
#include "targets/target_carrier.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/core/world.h"
#include "player/inputs.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(TargetCarrier);

namespace {
constexpr int kTargetAtMsg = 85;

// Default stream formatting drops trailing zeros: 25 gives "25" and 7.5 gives "7.5".
std::string numberText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void TargetCarrier::describe(ClassInfo<TargetCarrier>& c) {
    c.field("isActive", &TargetCarrier::isActive).field("allowKey", &TargetCarrier::allowKey)
     .field("carrier", &TargetCarrier::carrier).field("updateOnEnable", &TargetCarrier::updateOnEnable)
     .field("index", &TargetCarrier::index).field("distances", &TargetCarrier::distances);
    c.method("nextIndex", &TargetCarrier::nextIndex).method("backIndex", &TargetCarrier::backIndex)
     .method("setIndexContext", &TargetCarrier::setIndexContext);
}

void TargetCarrier::setIndex(int current, bool doSnd, bool showMsg) {
    if (!isActive || placing_) return;
    placing_ = true;
    // Clears the flag on every return path, the one for an empty list included; otherwise later
    // moves would be ignored.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{placing_};
    Transform* t = carrier.get();
    if (t) t->gameObject().setActive(false);
    // an empty list has no range to clamp into: the carrier stays hidden, keeps its index, no tick
    if (distances.empty()) return;
    // With four entries and index 3, a step forward asks for 4 and is clamped to 3. That equals
    // the index, so there is neither sound nor distance message, though the carrier is still
    // hidden and shown.
    current = std::clamp(current, 0, static_cast<int>(distances.size()) - 1);
    if (doSnd && current != index) SndControl::PlaySndGui(0, 1);
    if (showMsg) {
        if (current == 0)
            ConsoleMsg::ShowMsg();
        else if (current != index)
            ConsoleMsg::ShowMsg(StringDataBase::GetString(kTargetAtMsg) + numberText(distances[static_cast<size_t>(current)]) + "m.",
                                0, 0, false, false);
    }
    // The entry is stored even when no carrier is set.
    index = current;
    if (!t) return;
    t->localPosition.z = distances[static_cast<size_t>(index)];
    t->gameObject().setActive(true);
}

void TargetCarrier::onEnable() {
    if (!isActive || !updateOnEnable) return;
    if (Transform* t = carrier.get()) t->gameObject().setActive(false);
    setIndex(index, false, false);
}

void TargetCarrier::update() {
    if (!isActive || !allowKey) return;
    const Input& in = input();
    if (in.getKeyDown(Inputs::Minus)) setIndex(index - 1, true, true);
    if (in.getKeyDown(Inputs::Equal)) setIndex(index + 1, true, true);
}

}  // namespace tarvex
