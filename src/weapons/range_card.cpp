/*
 * Builds a ballistic table for the sight on the weapon in hand and keeps it current while its
 * panel is shown. rows() asks the sight for the impact at each range with and without wind,
 * columns() turns those rows into one multi-line text per column, and title() writes the heading.
 * refresh() puts the results into the UI texts and records the sight, projectile and zero they
 * belong to; update() compares that record with the held weapon to decide when to write again. The
 * column cells are made in awake(), before any refresh() can fill them.
 */
#include "weapons/range_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ballistics/bullet.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "shell/main_control.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"
#include "weapons/sight.h"
#include "weapons/sight_picture.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(RangeCard);

void RangeCard::describe(ClassInfo<RangeCard>& c) {
    c.field("panel", &RangeCard::panel).field("cardUI", &RangeCard::cardUI).field("tableUI", &RangeCard::tableUI)
     .field("captionUI", &RangeCard::captionUI).field("useKey", &RangeCard::useKey)
     .field("columnWidths", &RangeCard::columnWidths).field("windSpeed", &RangeCard::windSpeed)
     .field("firstRange", &RangeCard::firstRange).field("lastRange", &RangeCard::lastRange)
     .field("rangeStep", &RangeCard::rangeStep);
    c.method("toggle", &RangeCard::toggle).method("show", &RangeCard::show);
}

namespace {
constexpr double kMoaPerMil = 3.4377468;  // minutes of angle in a milliradian

std::string word(int id, const char* english) { return SightPicture::localWord(id, english); }

// Null when there is no weapon control, no weapon in hand or no sight on it, so callers must check
// the result.
Sight* heldSight() {
    const WeaponControl* wc = WeaponControl::current;
    WeaponFPS* w = wc ? wc->currentWeapon.get() : nullptr;
    return w ? w->getComponent<Sight>() : nullptr;
}

/// `v` with `decimals` places; `sign` writes a "+" before a positive value.
std::string number(double v, int decimals, bool sign = false) {
    char buf[32];
    // The precision comes from the argument before the value. With the sign flag, zero also gets a
    // plus, so no come-up reads "+0".
    std::snprintf(buf, sizeof buf, sign ? "%+.*f" : "%.*f", decimals, v);
    return buf;
}
}  // namespace

std::string RangeCard::title(const Sight& s, float windSpeed, bool outOfReach) {
    const WeaponFPS* w = s.weapon();
    // Without a weapon the first line stays empty, but the zero and wind still go on the second
    // line.
    std::string out = w ? WepGUI::displayName(w->weaponName, true) : std::string();
    if (w && w->projectile)
        if (auto b = w->projectile.read<Bullet>()) out += " - " + WepGUI::displayName(b->caliberName, true);
    out += "\n" + word(902, "zero") + " " + number(static_cast<double>(s.zeroDistance), 0) + " " +
           word(907, "m") + "   " + number(static_cast<double>(windSpeed), 0) + " " +
           word(903, "m/s wind from the left");
    if (outOfReach) out += "   - " + word(905, "out of reach");
    return out;
}

// The nine texts must follow the order of columnWidths, and each carries exactly two header lines;
// a leading line break stands in for an empty group name, so the units and numbers stay level
// across cells.
std::vector<std::string> RangeCard::columns(const std::vector<Row>& rows, const Sight& s) {
    const bool moa = s.clickUnit == "moa";
    const std::string cm = word(908, "cm"), mil = word(909, "mil"), minutes = word(910, "MOA");
    // two header lines: what the group of columns is, then each column's unit
    std::vector<std::string> col{"\n" + word(907, "m"),
                                 word(904, "drop") + "\n" + cm, "\n" + mil, "\n" + minutes,
                                 word(911, "wind") + "\n" + cm, "\n" + mil, "\n" + minutes,
                                 word(912, "come-up") + "\n" + word(913, "clicks"), "\n" + (moa ? minutes : mil)};
    for (const Row& row : rows) {
        std::string cell[kColumns];
        cell[0] = std::to_string(row.range);
        if (!row.reached) {
            for (int i = 1; i < kColumns; ++i) cell[i] = "-";
        } else {
            const double d = row.range;
            // Metres over metres times 1000 gives milliradians: a drop of 0.5 m at 500 m is 50.0
            // cm, 1.0 mil and 3.4 MOA.
            const double dropMil = row.drop / d * 1000, driftMil = row.drift / d * 1000;
            cell[1] = number(row.drop * 100.0, 1);
            cell[2] = number(dropMil, 1);
            cell[3] = number(dropMil * kMoaPerMil, 1);
            cell[4] = number(row.drift * 100.0, 1);
            cell[5] = number(driftMil, 1);
            cell[6] = number(driftMil * kMoaPerMil, 1);
            cell[7] = number(row.comeUp, 0, true);
            // A click counts as 0.25 MOA or 0.1 mil, so 7 clicks read "+1.75" on an MOA sight and
            // "+0.7" otherwise.
            cell[8] = number(row.comeUp * (moa ? 0.25 : 0.1), moa ? 2 : 1, true);
        }
        for (int i = 0; i < kColumns; ++i) col[static_cast<size_t>(i)] += "\n" + cell[i];
    }
    return col;
}

std::vector<RangeCard::Row> RangeCard::rows(const Sight& s, float windSpeed, int first, int last, int step) {
    std::vector<Row> out;
    // A step of zero or less would never carry the loop past the last range, so it gives an empty
    // table. The defaults, 50 to 600 by 50, give 12 rows.
    if (step <= 0) return out;
    const float e0 = s.zeroElevation, a0 = s.zeroWindage;
    for (int r = first; r <= last; r += step) {
        Row row;
        row.range = r;
        const float d = static_cast<float>(r);
        Vec3 still, windy;
        // Both flights use the sight's present elevation and windage, and both must reach the
        // range; otherwise the row is still added, with reached left false, and shows dashes.
        if (s.impactAt(d, e0, a0, 0, still) && s.impactAt(d, e0, a0, windSpeed, windy)) {
            row.reached = true;
            row.drop = -still.y;
            // Subtracting the windless impact leaves the wind's share alone, without any sideways
            // offset already present in still air.
            row.drift = windy.x - still.x;
            row.comeUp = s.comeUpClicks(d);
        }
        out.push_back(row);
    }
    return out;
}

bool RangeCard::shown() const {
    const GameObject* p = panel.get();
    // Tests the panel's own flag, so a panel switched on under an inactive parent still counts as
    // shown.
    return p && p->activeSelf();
}

void RangeCard::awake() { makeCells(); }

void RangeCard::makeCells() {
    GameObject* table = tableUI.get();
    const Text* style = cardUI.get();
    // Without a table object no cells exist, and refresh() then writes only the title.
    if (!table) return;
    const float scale = style ? static_cast<float>(style->fontSize) / 14.0f : 1.0f;
    float x = 0;
    for (int i = 0; i < kColumns; ++i) {
        // A column without a configured width gets 48. Widths grow with the font: at size 28 the
        // scale is 2, so the first column's 36 becomes 72 and the second starts at x = 72.
        const float width = (static_cast<size_t>(i) < columnWidths.size() ? columnWidths[static_cast<size_t>(i)] : 48) * scale;
        GameObject* g = world().createObject("Column" + std::to_string(i), &table->transform());
        auto* r = g->addComponent<RectLayout>();
        r->anchorMin = {0, 0};
        // Anchored to the table's left edge over its full height; with a zero height delta the
        // cell is as tall as the table.
        r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->anchoredPosition = {x, 0};
        r->sizeDelta = {width, 0};
        auto* t = g->addComponent<Text>();
        t->alignment = TextAnchor::UpperRight;
        t->wrap = false;
        t->raycastTarget = false;
        if (style) {
            t->fontSize = style->fontSize;
            t->color = style->color;
            t->lineSpacing = style->lineSpacing;
        }
        cells_.push_back(t);
        x += width;
    }
}

void RangeCard::onEnable() {
    writeCaption();
    if (shown()) refresh();
}

void RangeCard::writeCaption() {
    Text* t = captionUI.get();
    if (!t) return;
    captionLanguage_ = StringDataBase::CurrentLanguage();
    t->text = word(914, "Range card");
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
    Sight* s = heldSight();
    // Recorded even when null, so with no sight in hand update() sees no change and does not
    // rewrite the notice every frame.
    cardOf_ = s;
    if (!s) {
        if (t) t->text = word(906, "No sight on the weapon in hand.");
        for (Ref<Text>& c : cells_)
            if (Text* cell = c.get()) cell->text.clear();
        return;
    }
    projectile_ = s->weapon() ? s->weapon()->projectile : Template{};
    zero_ = s->zeroDistance;
    const std::vector<Row> table = rows(*s, windSpeed, firstRange, lastRange, rangeStep);
    const bool outOfReach = std::any_of(table.begin(), table.end(), [](const Row& r) { return !r.reached; });
    if (t) t->text = title(*s, windSpeed, outOfReach);
    const std::vector<std::string> cols = columns(table, *s);
    for (size_t i = 0; i < cells_.size() && i < cols.size(); ++i)
        if (Text* cell = cells_[i].get()) cell->text = cols[i];
}

void RangeCard::update() {
    if (captionUI && captionLanguage_ != StringDataBase::CurrentLanguage()) writeCaption();
    const bool touchNow = SettingsControl::android && InputAndroid::RangeCard;
    const bool tapped = touchNow && !touchLast_;
    // Updated every frame, even when toggling is not allowed, so a button held down counts as one
    // tap and a press begun in a menu does not fire on returning to play.
    touchLast_ = touchNow;
    if (useKey && MainControl::gameMode == 1 && MainControl::IsInteractable && (input().getKeyDown(Inputs::K) || tapped))
        toggle();
    if (!shown()) return;
    // written again only when what it shows has changed: another weapon, ammunition or zero
    const Sight* s = heldSight();
    if (s != cardOf_.get() || (s && (s->zeroDistance != zero_ || !(s->weapon() && s->weapon()->projectile == projectile_))))
        refresh();
}

}  // namespace tarvex
