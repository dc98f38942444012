#pragma once
// The shot card on the results screen: the target face with the numbered holes at their place (to
// scale, round the aim point), the group circle (the mean radius round the group centre), the table
// of shots with the group's size and the times, and the drill's best and last five cards from the
// history file. It lays the results panel and itself out side by side for the screen it is on, and
// again when the screen's size changes.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_registry.h"
#include "targets/shot_card.h"
#include "targets/shot_history.h"

namespace tarvex {

class RectLayout;
class Text;

class ShotCardView : public Component {
public:
    Ref<RectLayout> resultsPanel;  ///< the results panel: put at the left, the card beside it
    float margin = 10;             ///< pixels round and between the panels

    /// Shows `card` of `drill` with that drill's best and last five cards of `history`;
    /// `withHistory` false when no history is kept.
    void show(const ShotCard& card, std::string_view drill, const ShotHistory::Read& history, bool withHistory);
    /// No card: hidden, the results panel centred again.
    void hide();
    bool shown() const { return shown_; }

    /// The screen point of (x, y) cm from the aim point on the face drawn, pixels; the face's
    /// centre when nothing is drawn.
    Vec2 facePoint(float xCm, float yCm) const;
    /// Pixels per cm on the face drawn.
    float faceScale() const { return scale_; }
    /// One hole widget per impact on the face, in the card's order; the rest hidden.
    const std::vector<Ref<GameObject>>& holes() const { return holes_; }
    Ref<GameObject> groupCircle() const { return group_; }
    /// The texts of the table's columns (#, x, y, zone, points, time, split), the lines below it and
    /// the history.
    std::vector<const Text*> tableColumns() const;
    const Text* summary() const { return summary_.get(); }
    const Text* history() const { return historyText_.get(); }

    void update() override;
    static void describe(ClassInfo<ShotCardView>& c);

private:
    void build();
    void layout();
    void fillTable(float width, float height);
    void drawFace(float size);

    bool built_ = false, shown_ = false;
    Vec2 laidOutFor_;
    Vec2 panelHome_;
    bool panelHomeKnown_ = false;
    ShotCard card_;
    std::string drill_;
    std::vector<nlohmann::json> historyRows_;  // the best, then the last five
    std::string historyError_;
    bool withHistory_ = false;
    // the view of the face: its centre and half side in cm from the aim point
    float viewX_ = 0, viewY_ = 0, viewHalf_ = 10, scale_ = 1;
    Ref<GameObject> cardPanel_, title_, face_, aimH_, aimV_, group_, scaleText_, historyPanel_;
    Ref<Text> summary_, historyText_, historyHead_;
    std::vector<Ref<Text>> columns_;
    std::vector<Ref<GameObject>> holes_;
};

}  // namespace tarvex
