#pragma once
// The range card of the held weapon and its ammunition: for 50 to 600 m, the drop below the sight
// line with the current zero and the drift in a 3 m/s full-value crosswind, in cm, mil and MOA, and
// the elevation come-up from the current zero; all of it from the projectile's own flight (the
// sight's predictions). A panel shown with its binding (K) or its touch button in play, or from the
// pause menu. The table is one right-aligned text cell per column, so the numbers line up in the
// proportional font; the cells are made under `tableUI` when the card wakes.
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
    Ref<Text> cardUI;            ///< the card's title lines; the cells take its font size and colour
    Ref<GameObject> tableUI;     ///< the rectangle the columns fill, from its top left
    Ref<Text> captionUI;         ///< the caption of the button that opens the card, written in the player's language
    bool useKey = true;          ///< the card binding and the touch button toggle it in play
    /// Widths of the columns (range, drop cm, mil, MOA, drift cm, mil, MOA, come-up clicks and
    /// angle), pixels at a 14 px font; scaled with the font.
    std::vector<float> columnWidths{36, 54, 40, 40, 54, 40, 40, 50, 52};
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
    static constexpr int kColumns = 9;
    /// The title of `sight`'s card: the weapon and ammunition, then the zero and the wind, and what
    /// "-" means when some range is `outOfReach`.
    static std::string title(const Sight& sight, float windSpeed, bool outOfReach);
    /// The table's columns, each a text of two header lines and one line per range ("-" where the
    /// projectile does not get there).
    static std::vector<std::string> columns(const std::vector<Row>& rows, const Sight& sight);

    /// Shows the card or hides it.
    void toggle();
    void show(bool on);
    bool shown() const;

    void awake() override;
    void onEnable() override;
    void update() override;

    static void describe(ClassInfo<RangeCard>& c);

private:
    void refresh();
    void writeCaption();
    void makeCells();
    std::vector<Ref<Text>> cells_;    ///< one per column
    int captionLanguage_ = -1;        ///< the language the caption was written in
    bool touchLast_ = false;          ///< the touch button's flag last frame
    Ref<Sight> cardOf_;               ///< what the text was written for: this sight
    Template projectile_;             ///< with this ammunition
    float zero_ = -1;                 ///< and this zero
};

}  // namespace tarvex
