// The career's member of the headless runner's report: money, record version, the best rating of
// every rated level, the levels open but not rated yet, and whether the level screen is shown.
#include <sstream>

#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/headless_report.h"
#include "platform/ui/canvas.h"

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
    out << "],\"open\":[";
    first = true;
    for (int w = 1; w < 100; ++w)
        for (int l = 1; l < 100; ++l)
            if (d.worldLevelScore.at(w, l, 0) == 0) {
                out << (first ? "" : ",") << "[" << w << "," << l << "]";
                first = false;
            }
    const Canvas* levels = gp->levelCanvas.get();
    const bool shown = levels && levels->enabled() && levels->gameObject().activeInHierarchy();
    out << "],\"levelScreen\":" << (shown ? "true" : "false") << "}";
    return out.str();
}

[[maybe_unused]] const bool registered = (HeadlessReport::addSection("career", careerReport), true);

}  // namespace
}  // namespace tarvex
