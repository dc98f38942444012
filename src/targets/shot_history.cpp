/*
 * Keeps drill results as text lines, one card each, and reads them back for a drill's recent and
 * best figures. ReadAll splits the file and passes each non-empty line through isCard, and
 * ForDrill then reads "drill" and "hitFactor" without checking them again. Its input should
 * therefore come from ReadAll. A refused file gives an error text and an empty card list, so
 * ForDrill on it returns an empty summary.
 */
#include "targets/shot_history.h"

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex {

namespace {

// Each key is tested with contains first, because operator[] on a const json object must not be
// given a missing key. The entries inside "shots" and "impacts" are not checked.
bool isCard(const nlohmann::json& j) {
    return j.is_object() && j.contains("drill") && j["drill"].is_string() && j.contains("shots") &&
           j["shots"].is_array() && j.contains("impacts") && j["impacts"].is_array() && j.contains("hitFactor") &&
           j["hitFactor"].is_number();
}

}  // namespace

bool ShotHistory::Append(std::string_view cardJson) {
    if (file.empty()) return true;
    const Status r = files::appendLine(file, cardJson);
    if (!r) Log::warn("shot history not kept: " + r.error());
    return r.ok();
}

ShotHistory::Read ShotHistory::ReadAll(const std::filesystem::path& path) {
    Read out;
    constexpr std::uintmax_t kMaxBytes = 64u << 20;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return out;
    auto refuse = [&](std::string why) {
        out.error = std::move(why);
        Log::warn(path.string() + ": shot history refused: " + out.error);
        return out;
    };
    if (!std::filesystem::is_regular_file(status)) return refuse("not a file");
    // A failed size query does not refuse the file here; the read below gets the same limit.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes)
        return refuse("larger than " + std::to_string(kMaxBytes >> 20) + " MB");
    const auto text = files::readText(path, kMaxBytes);
    if (!text) return refuse("the file cannot be read");
    std::string_view rest = *text;
    int lineNo = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const bool last = end == std::string_view::npos;
        const std::string_view line = rest.substr(0, end);
        rest = last ? std::string_view() : rest.substr(end + 1);
        ++lineNo;
        if (line.empty()) continue;
        // With exceptions switched off, broken JSON comes back as a discarded value and is counted
        // as skipped.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && isCard(j)) {
            out.cards.push_back(std::move(j));
            continue;
        }
        ++out.skipped;
        // a line without its line break was cut short by a crash: expected, and not worth a word
        if (last) out.tornLast = true;
        else Log::warn(path.string() + " line " + std::to_string(lineNo) + ": not a shot card, skipped");
    }
    // lines but not one card (a single torn line is a first write cut short): not a history
    if (out.cards.empty() && out.skipped > (out.tornLast ? 1 : 0)) {
        // Two bad lines with the last one torn give 2 > 1 and are refused here; a lone torn line
        // gives 1 > 1 and returns an empty history without an error.
        out.skipped = 0;
        out.tornLast = false;
        return refuse("no line of it is a shot card");
    }
    return out;
}

ShotHistory::Summary ShotHistory::ForDrill(const Read& history, std::string_view drill, size_t last) {
    Summary s;
    for (auto it = history.cards.rbegin(); it != history.cards.rend(); ++it) {
        if ((*it)["drill"].get<std::string>() != drill) continue;
        if (s.recent.size() < last) s.recent.push_back(*it);
        // The search goes on after `recent` is full, since the best card may be older. On equal
        // hit factors the newer card stays, as it was met first.
        if (s.best.is_null() || (*it)["hitFactor"].get<double>() > s.best["hitFactor"].get<double>()) s.best = *it;
    }
    return s;
}

}  // namespace tarvex
