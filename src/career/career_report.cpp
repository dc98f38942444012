// The career's member of the headless runner's report: money, record version and the best rating of
// every rated level.
#include <sstream>

#include "career/game_progress.h"
#include "platform/core/headless_report.h"

namespace tarvex {
namespace {

std::string careerReport(World&) {
    const GameProgress* gp = GameProgress::current;
    if (!gp) return "null";
    const GameProgressData& d = gp->gameProgressData;
    std::ostringstream out;
    out << "{\"money\":" << d.money << ",\"version\":" << d.version << ",\"ratings\":[";
    bool first = true;
    for (int w = 0; w < 100; ++w)
        for (int l = 1; l < 100; ++l) {
            float r = d.worldLevelScore.at(w, l, 0);
            if (!(r > 0)) continue;
            out << (first ? "" : ",") << "{\"world\":" << w << ",\"level\":" << l << ",\"rating\":" << r << "}";
            first = false;
        }
    out << "]}";
    return out.str();
}

[[maybe_unused]] const bool registered = (HeadlessReport::addSection("career", careerReport), true);

}  // namespace
}  // namespace tarvex
