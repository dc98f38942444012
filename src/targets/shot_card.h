#pragma once
// The shot card of one drill: when each shot was fired after the start signal, where each
// projectile struck the target face (from the aim point, the centre of the target's best zone),
// the zone and points, and what follows from them: splits, group centre, mean radius and extreme
// spread in cm and in minutes of angle and milliradians at the distance flown, first-shot time and
// hit factor. The lane counter keeps one per drill; the card is plain data, written as one line of
// JSON for the history file and the headless report, and as a small table for the drill's end.
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

class ShotCard {
public:
    struct Impact {
        int shot = 0;          ///< the shot it belongs to (1 = first; 0 before any shot was counted)
        bool onFace = false;   ///< struck the target: x, y and range are valid
        float x = 0, y = 0;    ///< cm from the aim point, to the right and up on the target face
        std::string zone;      ///< struck zone's object name; empty for a miss off the target
        float points = 0;      ///< points booked
        float range = 0;       ///< m flown to the target
    };
    struct Group {
        int holes = 0;                    ///< impacts on the face
        float centreX = 0, centreY = 0;   ///< cm from the aim point
        float meanRadius = 0;             ///< cm, mean distance of the holes from the centre
        float extremeSpread = 0;          ///< cm, widest distance between two holes
        float distance = 0;               ///< m, mean range of the holes
        /// The size of `cm` at the group's distance in minutes of angle and milliradians (0 when
        /// the distance is not known).
        float moa(float cm) const;
        float mil(float cm) const;
    };

    /// The printed face the holes are on, for drawing them on its picture.
    struct Face {
        std::string picture;          ///< the target model whose print it is ("paperTarget", ...); empty: none known
        float width = 0, height = 0;  ///< cm, the printed rectangle
        float aimX = 0, aimY = 0;     ///< cm, the aim point from the centre of the print, right and up
        bool known() const { return !picture.empty() && width > 0 && height > 0; }
    };

    /// The start signal: clears the card and times everything from `time` (s of game time).
    void begin(double time);
    /// A shot counted by the lane at `time`.
    void shotFired(double time);
    /// The next booking of the same frame is a hole at (x, y) cm in `zone` after `range` m.
    void noteImpact(long long frame, float xCm, float yCm, std::string zone, float range);
    /// The face of the drill's holes; the first one noted after the start signal is kept.
    void noteFace(Face face);
    /// A booking of the lane: a hole when one was noted in this frame, otherwise a miss.
    void booking(long long frame, float points);
    /// The drill ended; later shots and bookings are not recorded.
    void finish();

    bool started() const { return started_; }
    bool finished() const { return finished_; }
    /// Seconds from the start signal to each shot, in order.
    const std::vector<double>& shotTimes() const { return shots_; }
    const std::vector<Impact>& impacts() const { return impacts_; }
    const Face& face() const { return face_; }
    float totalPoints() const;
    /// Time of the first shot, or -1 when none was fired.
    double firstShotTime() const { return shots_.empty() ? -1 : shots_.front(); }
    /// Points over the time to the last shot; 0 without shots or time.
    float hitFactor() const;
    Group group() const { return groupOf(impacts_); }
    /// Centre, mean radius and extreme spread of the impacts on the face.
    static Group groupOf(const std::vector<Impact>& impacts);

    /// One line of JSON: {"drill", "shots" [{t, split}], "impacts" [...], "points", "firstShot",
    /// "hitFactor", "group" {...}, and "face" {picture, width, height, aim [x, y]} when known}.
    std::string json(std::string_view drill) const;
    /// The words of the table, English unless the caller has them in the player's language.
    struct Captions {
        std::string header = "#   x cm   y cm  zone        pts   time  split";
        std::string group = "group", at = "at", meanRadius = "mean radius", extremeSpread = "extreme spread";
        std::string firstShot = "first shot", hitFactor = "hit factor", miss = "miss", hit = "hit";
    };
    /// The card as text for the drill's end: one line per impact, then the group and the times.
    std::string table(const Captions& words) const;
    std::string table() const;

private:
    std::vector<double> shots_;
    std::vector<Impact> impacts_;
    Face face_;
    double start_ = 0;
    bool started_ = false, finished_ = false;
    long long noteFrame_ = -1;
    Impact note_;
};

}  // namespace tarvex
