#include "weapons/range_card.h"

#include <cmath>
#include <cstdio>

#include "ballistics/bullet.h"
#include "platform/core/input.h"
#include "platform/ui/text.h"
#include "player/inputs.h"
#include "shell/main_control.h"
#include "weapons/sight.h"
#include "weapons/sight_picture.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(RangeCard);

void RangeCard::describe(ClassInfo<RangeCard>& c) {
    c.field("panel", &RangeCard::panel).field("cardUI", &RangeCard::cardUI).field("useKey", &RangeCard::useKey)
     .field("windSpeed", &RangeCard::windSpeed).field("firstRange", &RangeCard::firstRange)
     .field("lastRange", &RangeCard::lastRange).field("rangeStep", &RangeCard::rangeStep);
    c.method("toggle", &RangeCard::toggle).method("show", &RangeCard::show);
}

namespace {
constexpr double kMoaPerMil = 3.4377468;  // minutes of angle in a milliradian

std::string word(int id, const char* english) { return SightPicture::localWord(id, english); }

Sight* heldSight() {
    const WeaponControl* wc = WeaponControl::current;
    WeaponFPS* w = wc ? wc->currentWeapon.get() : nullptr;
    return w ? w->getComponent<Sight>() : nullptr;
}
}  // namespace

std::string RangeCard::cardText(const Sight& s, float windSpeed, int first, int last, int step) {
    const WeaponFPS* w = s.weapon();
    std::string title = w ? WepGUI::displayName(w->weaponName, true) : std::string();
    if (w && w->projectile)
        if (auto b = w->projectile.read<Bullet>()) title += " - " + WepGUI::displayName(b->caliberName, true);
    char line[160];
    const bool moa = s.clickUnit == "moa";
    std::snprintf(line, sizeof line, " %.0f m   %.0f ", static_cast<double>(s.zeroDistance), static_cast<double>(windSpeed));
    std::string out = title + "   " + word(902, "zero") + line + word(903, "m/s wind from the left") + "\n";
    out += word(904, "   m     drop cm    mil    MOA    wind cm    mil    MOA    come-up") + "\n";
    for (const Row& row : rows(s, windSpeed, first, last, step)) {
        if (!row.reached) {
            std::snprintf(line, sizeof line, "%4d     ", row.range);
            out += line + word(905, "out of reach") + "\n";
            continue;
        }
        const double d = row.range;
        const double dropMil = row.drop / d * 1000, driftMil = row.drift / d * 1000;
        const double upValue = row.comeUp * (moa ? 0.25 : 0.1);
        std::snprintf(line, sizeof line, "%4d  %9.1f  %5.1f  %5.1f  %9.1f  %5.1f  %5.1f   %+d (%+.*f %s)\n", row.range,
                      row.drop * 100.0, dropMil, dropMil * kMoaPerMil, row.drift * 100.0, driftMil, driftMil * kMoaPerMil,
                      row.comeUp, moa ? 2 : 1, upValue, moa ? "MOA" : "mil");
        out += line;
    }
    return out;
}

std::vector<RangeCard::Row> RangeCard::rows(const Sight& s, float windSpeed, int first, int last, int step) {
    std::vector<Row> out;
    if (step <= 0) return out;
    const float e0 = s.zeroElevation, a0 = s.zeroWindage;
    for (int r = first; r <= last; r += step) {
        Row row;
        row.range = r;
        const float d = static_cast<float>(r);
        Vec3 still, windy;
        if (s.impactAt(d, e0, a0, 0, still) && s.impactAt(d, e0, a0, windSpeed, windy)) {
            row.reached = true;
            row.drop = -still.y;
            row.drift = windy.x - still.x;
            row.comeUp = s.comeUpClicks(d);
        }
        out.push_back(row);
    }
    return out;
}

bool RangeCard::shown() const {
    const GameObject* p = panel.get();
    return p && p->activeSelf();
}

void RangeCard::onEnable() {
    if (shown()) refresh();
}

void RangeCard::show(bool on) {
    GameObject* p = panel.get();
    if (!p) return;
    p->setActive(on);
    cardOf_ = nullptr;
    if (on) refresh();
}

void RangeCard::toggle() { show(!shown()); }

void RangeCard::refresh() {
    Text* t = cardUI.get();
    if (!t) return;
    Sight* s = heldSight();
    cardOf_ = s;
    if (!s) {
        t->text = word(906, "No sight on the weapon in hand.");
        return;
    }
    projectile_ = s->weapon() ? s->weapon()->projectile : Template{};
    zero_ = s->zeroDistance;
    t->text = cardText(*s, windSpeed, firstRange, lastRange, rangeStep);
}

void RangeCard::update() {
    if (useKey && MainControl::gameMode == 1 && MainControl::IsInteractable && input().getKeyDown(Inputs::K)) toggle();
    if (!shown()) return;
    // written again only when what it shows has changed: another weapon, ammunition or zero
    const Sight* s = heldSight();
    if (s != cardOf_.get() || (s && (s->zeroDistance != zero_ || !(s->weapon() && s->weapon()->projectile == projectile_))))
        refresh();
}

}  // namespace tarvex
