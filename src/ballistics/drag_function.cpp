/*
 * Turns a CSV drag table into a checked lookup of drag coefficient by Mach number. standard picks
 * the file for a model, has parse validate it and keeps the outcome for the run; cd then
 * interpolates between the stored rows. cd does not check the rows itself and relies on parse
 * having accepted at least two, rising from Mach 0.
 */
#include "ballistics/drag_function.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Accepts a field only when all of it is one finite number: "0.5x" leaves a character unread and
// is refused. out may already be overwritten when this returns false.
bool number(std::string_view s, float& out) {
    s = trim(s);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

Result<DragFunction> DragFunction::parse(std::string_view text) {
    auto fail = [](std::string why) { return Result<DragFunction>::failure(std::move(why)); };
    DragFunction f;
    int lineNo = 0;
    bool header = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++lineNo;
        if (line.empty()) continue;
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        if (!header) {
            if (line != "mach,cd") {
                return fail(at + "the header must be \"mach,cd\"");
            }
            header = true;
            continue;
        }
        const size_t comma = line.find(',');
        float m = 0, c = 0;
        if (comma == std::string_view::npos || !number(line.substr(0, comma), m) || !number(line.substr(comma + 1), c)) {
            return fail(at + "expected two numbers \"mach,cd\"");
        }
        // The strict rise keeps the divisor in cd above zero: 0, 0.5, 0.5 is refused at its third
        // row.
        if (f.mach_.empty() ? m != 0 : m <= f.mach_.back()) {
            return fail(at + (f.mach_.empty() ? "the first row must be Mach 0" : "Mach numbers must rise"));
        }
        if (!(c > 0)) {
            return fail(at + "the drag coefficient must be above 0");
        }
        f.mach_.push_back(m);
        f.cd_.push_back(c);
    }
    if (f.mach_.size() < 2) {
        return fail(header ? "fewer than two rows" : "empty table");
    }
    return f;
}

float DragFunction::cd(float mach, int& hint) const {
    const int last = static_cast<int>(mach_.size()) - 1;
    // The negated test also sends NaN to the first value, before it can reach the row search.
    if (!(mach > 0)) return cd_.front();
    if (mach >= mach_[last]) return cd_[last];
    // A stale hint costs only extra steps. The walks below stay inside the table because mach is
    // now above 0 and under the last row.
    int i = hint < 0 || hint >= last ? 0 : hint;
    // row i with mach_[i] <= mach < mach_[i + 1]
    while (i > 0 && mach < mach_[i]) --i;
    while (mach >= mach_[i + 1]) ++i;
    hint = i;
    // With rows 1.0,0.4 and 1.2,0.5, Mach 1.05 gives t = 0.25 and a result of 0.425.
    const float t = (mach - mach_[i]) / (mach_[i + 1] - mach_[i]);
    return cd_[i] + (cd_[i + 1] - cd_[i]) * t;
}

const DragFunction* DragFunction::standard(std::string_view model) {
    // loaded once per model; a failed load is remembered so it is logged once
    static std::map<std::string, std::optional<DragFunction>, std::less<>> loaded;
    if (auto it = loaded.find(model); it != loaded.end()) return it->second ? &*it->second : nullptr;
    std::optional<DragFunction> f;
    std::string file;
    if (model == "G1") file = "ballistics/drag/g1.csv";
    else if (model == "G7") file = "ballistics/drag/g7.csv";
    if (file.empty()) {
        Log::warn("drag model \"" + std::string(model) + "\" is unknown (G1 or G7); the projectile keeps its linear drag");
    } else if (auto text = files::readText(Assets::resolve(file), 1u << 20)) {
        Result<DragFunction> read = parse(*text);
        if (read) f = std::move(*read);
        else Log::error("drag table " + file + " refused: " + read.error());
    } else {
        Log::error("drag table " + file + " cannot be read");
    }
    // An empty result is stored too. Map nodes do not move and no entry is erased, so the returned
    // pointer stays valid as other models load.
    auto& slot = loaded.emplace(std::string(model), std::move(f)).first->second;
    return slot ? &*slot : nullptr;
}

}  // namespace tarvex
