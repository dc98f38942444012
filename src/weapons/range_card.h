#pragma once
// The range card of the held weapon and its ammunition: for 50 to 600 m, the drop below the sight
// line with the current zero and the drift in a 3 m/s full-value crosswind, in cm, mil and MOA, and
// the elevation come-up from the current zero; all of it from the projectile's own flight (the
// sight's predictions). A panel shown with its binding (K) in play, or from the pause menu.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/template.h"

namespace tarvex {

class Sight;
class Text;

class RangeCard : public Component {
public:
    Ref<GameObject> panel;       ///< shown and hidden
    Ref<Text> cardUI;            ///< the card's text
    bool useKey = true;          ///< the card binding toggles it in play
    float windSpeed = 3;         ///< m/s, the full-value crosswind of the drift column
    int firstRange = 50, lastRange = 600, rangeStep = 50;  ///< metres

    struct Row {
        int range = 0;          ///< m
        bool reached = false;   ///< the projectile gets there
        float drop = 0;         ///< m below the sight line with the current zero (negative: above)
        float drift = 0;        ///< m to the right in the crosswind
        int comeUp = 0;         ///< elevation clicks from the current zero
    };
    /// The rows of `sight`'s card from `first` to `last` metres every `step`.
    static std::vector<Row> rows(const Sight& sight, float windSpeed, int first, int last, int step);
    /// The card of `sight`'s weapon: a title line, a header and one line per range.
    static std::string cardText(const Sight& sight, float windSpeed, int first, int last, int step);

    /// Shows the card or hides it.
    void toggle();
    void show(bool on);
    bool shown() const;

    void onEnable() override;
    void update() override;

    static void describe(ClassInfo<RangeCard>& c);

private:
    void refresh();
    Ref<Sight> cardOf_;               ///< what the text was written for: this sight
    Template projectile_;             ///< with this ammunition
    float zero_ = -1;                 ///< and this zero
};

}  // namespace tarvex
