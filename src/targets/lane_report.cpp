// The "lanes" member of the headless runner's end-of-run report: every lane counter as it stands,
// and the bookings of the whole run.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/headless_report.h"
#include "platform/core/world.h"
#include "targets/target_count.h"

namespace tarvex {
namespace {

// JSON has no notation for infinity or NaN, so these become null and the report stays parseable.
// Other values keep six significant digits: 12.3456789 is written as 12.3457, and 1234567 as
// 1.23457e+06, which is still a valid JSON number.
std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string laneReport(World& world) {
    std::string out = "{\"counters\": [";
    bool first = true;
    // The argument true includes inactive objects, so lanes that are switched off are reported as
    // well. With no lanes the array is simply empty.
    for (TargetCount* t : world.findObjectsOfType<TargetCount>(true)) {
        if (!first) out += ", ";
        first = false;
        out += "{\"name\": " + HeadlessReport::quote(t->gameObject().name);
        out += ", \"current\": " + std::string(TargetCount::currentTargetCount == t ? "true" : "false");
        out += ", \"active\": " + std::string(t->active ? "true" : "false");
        out += ", \"finished\": " + std::string(t->finished() ? "true" : "false");
        out += ", \"shotsFired\": " + std::to_string(t->shotsFired);
        out += ", \"fixedShots\": " + std::to_string(t->fixedShots);
        out += ", \"points\": " + number(t->points);
        out += ", \"rawPoints\": " + number(t->rawPoints);
        out += ", \"maxPointRef\": " + number(t->maxPointRef);
        out += ", \"precision\": " + number(t->precision());
        out += ", \"hitsBooked\": " + std::to_string(t->hitsBooked());
        out += ", \"missesBooked\": " + std::to_string(t->missesBooked());
        // the card of the last drill that ended on this lane
        const ShotCard& card = t->lastShotCard();
        // A card is written only once its drill has finished; a lane whose card is still running
        // or was never begun gets null. The closing brace of the lane object is added here in both
        // cases.
        out += ", \"shotCard\": " + (card.finished() ? card.json(t->drillName()) : std::string("null")) + "}";
    }
    // These two totals are static members shared by all lanes, so they stand beside the array and
    // not inside a lane.
    out += "], \"bookingsWithPoints\": " + std::to_string(TargetCount::bookingsWithPoints);
    out += ", \"bookingsWithoutPoints\": " + std::to_string(TargetCount::bookingsWithoutPoints) + "}";
    return out;
}

// The initialiser runs during static initialisation and registers the section as a side effect;
// the variable itself is never read.
[[maybe_unused]] const bool registered = [] {
    HeadlessReport::addSection("lanes", laneReport);
    return true;
}();

}  // namespace
}  // namespace tarvex
