/*
 * Records one drill as shot times and impacts, and works out the score figures, the group size and
 * two text forms, JSON and a table. begin() opens the card and finish() closes it; shots, faces
 * and bookings outside that span are ignored. An impact arrives in two steps within a frame:
 * noteImpact() leaves the position of the hole, then booking() joins it to the points and the
 * latest shot. The figures are computed from the stored lists on request, so they can be read at
 * any time.
 */
#include "targets/shot_card.h"

#include <cmath>
#include <cstdio>

#include "platform/core/headless_report.h"

namespace tarvex {

namespace {

// one minute of angle and one milliradian subtend these many cm at 1 m
constexpr double kMoaCmPerMetre = 0.0290888;  // 100 × tan(1/60°)
constexpr double kMilCmPerMetre = 0.1;

// Gives a fixed number of decimals, so num(1.5, 3) is "1.500". A value that is not finite becomes
// null, which keeps the JSON valid.
std::string num(double v, int decimals) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

float ShotCard::Group::moa(float cm) const {
    // An extent of 2.91 cm at 100 m gives 2.91 / (100 × 0.0290888), about 1.00. A distance of
    // zero, as in a group without holes, gives 0 and avoids the division.
    return distance > 0 ? static_cast<float>(cm / (distance * kMoaCmPerMetre)) : 0;
}
float ShotCard::Group::mil(float cm) const {
    return distance > 0 ? static_cast<float>(cm / (distance * kMilCmPerMetre)) : 0;
}

void ShotCard::begin(double time) {
    shots_.clear();
    impacts_.clear();
    face_ = Face();
    start_ = time;
    started_ = true;
    finished_ = false;
    // -1 means that no note is waiting, so a hole noted before the start cannot end up in the new
    // drill.
    noteFrame_ = -1;
}

void ShotCard::shotFired(double time) {
    if (!started_ || finished_) return;
    // Times are kept relative to the start: begin(12.0) and a shot at 13.5 store 1.5. Both times
    // must come from the same clock.
    shots_.push_back(time - start_);
}

void ShotCard::noteImpact(long long frame, float xCm, float yCm, std::string zone, float range) {
    // Only one note is held, and a newer one replaces it. The shot number and the points are not
    // known yet; booking() fills them in.
    noteFrame_ = frame;
    note_ = Impact{0, true, xCm, yCm, std::move(zone), 0, range};
}

void ShotCard::noteFace(Face face) {
    // The first known face is kept for the whole drill; later ones are ignored until begin()
    // clears it.
    if (!started_ || finished_ || face_.known() || !face.known()) return;
    face_ = std::move(face);
}

void ShotCard::booking(long long frame, float points) {
    if (!started_ || finished_) return;
    Impact i;
    // Only a note from the same frame belongs to this booking. It is used up here, so a second
    // booking in that frame is recorded without a hole.
    if (noteFrame_ == frame) {
        i = std::move(note_);
        noteFrame_ = -1;
    }
    // The number of shots so far is the 1-based number of the latest shot, so shotFired() has to
    // come before the booking. Several bookings can share a shot; 0 means that none was fired.
    i.shot = static_cast<int>(shots_.size());
    i.points = points;
    impacts_.push_back(std::move(i));
}

void ShotCard::finish() {
    if (started_) finished_ = true;
}

float ShotCard::totalPoints() const {
    float sum = 0;
    for (const Impact& i : impacts_) sum += i.points;
    return sum;
}

float ShotCard::hitFactor() const {
    // The divisor is the time of the last shot: 45 points with the last shot at 7.5 s give 6. The
    // negated comparison also turns away NaN.
    if (shots_.empty() || !(shots_.back() > 0)) return 0;
    return static_cast<float>(totalPoints() / shots_.back());
}

// Two passes are needed, because the mean radius is measured from the centre that the first pass
// finds. Holes at (0, 0) and (4, 0) give centre (2, 0), mean radius 2 and extreme spread 4. A
// single hole gives 0 for both sizes.
ShotCard::Group ShotCard::groupOf(const std::vector<Impact>& impacts) {
    Group g;
    double sx = 0, sy = 0, range = 0;
    for (const Impact& i : impacts) {
        if (!i.onFace) continue;
        ++g.holes;
        sx += i.x;
        sy += i.y;
        range += i.range;
    }
    if (g.holes == 0) return g;
    g.centreX = static_cast<float>(sx / g.holes);
    g.centreY = static_cast<float>(sy / g.holes);
    g.distance = static_cast<float>(range / g.holes);
    double radius = 0, spread = 0;
    for (size_t a = 0; a < impacts.size(); ++a) {
        const Impact& i = impacts[a];
        if (!i.onFace) continue;
        radius += std::hypot(i.x - g.centreX, i.y - g.centreY);
        // Starting at a + 1 visits each pair once; the largest distance between two holes is the
        // spread.
        for (size_t b = a + 1; b < impacts.size(); ++b)
            if (impacts[b].onFace) spread = std::max(spread, std::hypot(double(i.x) - impacts[b].x, double(i.y) - impacts[b].y));
    }
    g.meanRadius = static_cast<float>(radius / g.holes);
    g.extremeSpread = static_cast<float>(spread);
    return g;
}

std::string ShotCard::json(std::string_view drill) const {
    std::string out = "{\"drill\":" + HeadlessReport::quote(std::string(drill)) + ",\"shots\":[";
    for (size_t i = 0; i < shots_.size(); ++i) {
        out += i ? "," : "";
        // The first shot has no predecessor, so its split is null and not 0.
        out += "{\"t\":" + num(shots_[i], 3) + ",\"split\":" + (i ? num(shots_[i] - shots_[i - 1], 3) : "null") + "}";
    }
    out += "],\"impacts\":[";
    for (size_t k = 0; k < impacts_.size(); ++k) {
        const Impact& i = impacts_[k];
        out += k ? "," : "";
        out += "{\"shot\":" + std::to_string(i.shot);
        // Three cases: a hole has coordinates, a booking without hole or points is marked as a
        // miss, and one with points but no hole carries only its points.
        if (i.onFace)
            out += ",\"x\":" + num(i.x, 2) + ",\"y\":" + num(i.y, 2) + ",\"zone\":" + HeadlessReport::quote(i.zone) +
                   ",\"range\":" + num(i.range, 1);
        else if (i.points == 0)
            out += ",\"miss\":true";
        out += ",\"points\":" + num(i.points, 2) + "}";
    }
    const Group g = group();
    out += "],\"points\":" + num(totalPoints(), 2);
    out += ",\"firstShot\":" + (shots_.empty() ? std::string("null") : num(firstShotTime(), 3));
    out += ",\"hitFactor\":" + num(hitFactor(), 3);
    out += ",\"group\":{\"holes\":" + std::to_string(g.holes);
    // Without holes there is no centre or size to give, so the group holds just its count of 0.
    if (g.holes > 0) {
        auto size = [&](float cm) {
            return "{\"cm\":" + num(cm, 2) + ",\"moa\":" + num(g.moa(cm), 2) + ",\"mil\":" + num(g.mil(cm), 2) + "}";
        };
        out += ",\"centre\":[" + num(g.centreX, 2) + "," + num(g.centreY, 2) + "]";
        out += ",\"distance\":" + num(g.distance, 1);
        out += ",\"meanRadius\":" + size(g.meanRadius) + ",\"extremeSpread\":" + size(g.extremeSpread);
    }
    out += "}";
    if (face_.known())
        out += ",\"face\":{\"picture\":" + HeadlessReport::quote(face_.picture) + ",\"width\":" + num(face_.width, 2) +
               ",\"height\":" + num(face_.height, 2) + ",\"aim\":[" + num(face_.aimX, 2) + "," + num(face_.aimY, 2) + "]}";
    out += "}";
    return out;
}

std::string ShotCard::table() const { return table(Captions()); }

std::string ShotCard::table(const Captions& words) const {
    std::string out = words.header;
    for (const Impact& i : impacts_) {
        char line[160];
        // -1 marks a missing time and is printed as a dash. Impacts of shots 1 at 1.50 and 2 at
        // 2.10 show splits of "-" and 0.60.
        const double t = i.shot >= 1 && i.shot <= static_cast<int>(shots_.size()) ? shots_[i.shot - 1] : -1;
        const double split = i.shot >= 2 && t >= 0 ? t - shots_[i.shot - 2] : -1;
        // a booking without a hole on a face (a plate, a gong) scored all the same
        const std::string zone = i.onFace ? i.zone.substr(0, 10) : (i.points != 0 ? words.hit : words.miss);
        std::snprintf(line, sizeof line, "\n%-2d %6s %6s  %-10s %4s %6s %6s", i.shot, i.onFace ? num(i.x, 1).c_str() : "-",
                      i.onFace ? num(i.y, 1).c_str() : "-", zone.c_str(), num(i.points, 0).c_str(),
                      t >= 0 ? num(t, 2).c_str() : "-", split >= 0 ? num(split, 2).c_str() : "-");
        out += line;
    }
    const Group g = group();
    if (g.holes > 0) {
        out += "\n" + words.group + " " + num(g.centreX, 1) + ", " + num(g.centreY, 1) + " cm " + words.at + " " +
               num(g.distance, 0) + " m";
        out += "\n" + words.meanRadius + " " + num(g.meanRadius, 1) + " cm  " + num(g.moa(g.meanRadius), 2) + " MOA  " +
               num(g.mil(g.meanRadius), 2) + " mil";
        out += "\n" + words.extremeSpread + " " + num(g.extremeSpread, 1) + " cm  " + num(g.moa(g.extremeSpread), 2) + " MOA  " +
               num(g.mil(g.extremeSpread), 2) + " mil";
    }
    out += "\n" + words.firstShot + " " + (shots_.empty() ? std::string("-") : num(firstShotTime(), 2) + " s") + "  " +
           words.hitFactor + " " + num(hitFactor(), 2);
    return out;
}

}  // namespace tarvex
