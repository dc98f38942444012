/*
 * Turns a JSON table of quality levels into render settings. Shipped() loads the table once and
 * falls back to BuiltIn() when the file cannot be read or Parse() refuses it; one bad entry
 * refuses the whole table. Named levels come first and a custom one last, so a number below
 * count() indexes both the levels and a pipeline's rows. apply() writes a level into a
 * RenderQuality with the pipeline's row laid over it, and match() works backwards by applying each
 * named level and comparing.
 */
#include "platform/graphics/quality_levels.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxTableBytes = 1u << 20;

// Both bounds are allowed values. 2.0 is refused, because the JSON library stores it as a
// floating-point number. On failure `out` keeps its value and `error` says why, as in the other
// readers.
bool readInt(const json& o, const char* key, int lo, int hi, int& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) {
        error = std::string("'") + key + "' missing or not a whole number";
        return false;
    }
    // Checked at the wider type first, so 5000000000 is reported as out of range instead of being
    // cut down to an int.
    const auto v = it->get<long long>();
    if (v < lo || v > hi) {
        error = std::string("'") + key + "' = " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Accepts whole numbers too, and tests the range as a double before narrowing to float.
bool readFloat(const json& o, const char* key, float lo, float hi, float& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) {
        error = std::string("'") + key + "' missing or not a number";
        return false;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        error = std::string("'") + key + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool readBool(const json& o, const char* key, bool& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_boolean()) {
        error = std::string("'") + key + "' missing or not true/false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Matches the exact spelling, capitals included; on failure the message lists every accepted word,
// taken from the same table.
template <class E, size_t N>
bool readWord(const json& o, const char* key, const std::pair<const char*, E> (&words)[N], E& out, std::string& error) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string())
        for (const auto& [w, v] : words)
            if (it->get<std::string>() == w) {
                out = v;
                return true;
            }
    error = std::string("'") + key + "' missing or not one of";
    for (const auto& [w, v] : words) error += std::string(" \"") + w + "\"";
    return false;
}

constexpr std::pair<const char*, render::ShadowMode> kShadowWords[] = {
    {"none", render::ShadowMode::None}, {"hard", render::ShadowMode::Hard}, {"soft", render::ShadowMode::Soft}};
constexpr std::pair<const char*, render::AnisotropicMode> kAnisoWords[] = {{"off", render::AnisotropicMode::Off},
                                                                           {"on", render::AnisotropicMode::On},
                                                                           {"forced", render::AnisotropicMode::Forced}};

bool parseLevel(const json& e, QualityLevels::Level& l, std::string& error) {
    if (!e.is_object()) {
        error = "not an object";
        return false;
    }
    auto name = e.find("name");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "'name' missing or empty";
        return false;
    }
    l.name = name->get<std::string>();
    if (auto c = e.find("custom"); c != e.end()) {
        if (!c->is_boolean()) {
            error = "'custom' is not true/false";
            return false;
        }
        l.custom = c->get<bool>();
    }
    // A custom level needs only its name: other keys are not read, and its quality stays at the
    // defaults.
    if (l.custom) return true;
    render::RenderQuality& q = l.quality;
    // The chain stops at the first reader that fails, so `error` describes the first bad key. The
    // level is then only partly filled, and Parse() discards it.
    return readWord(e, "shadows", kShadowWords, q.shadows, error) && readInt(e, "cascades", 0, 4, q.shadowCascades, error) &&
           readInt(e, "shadowResolution", 256, 8192, q.shadowResolution, error) &&
           readFloat(e, "shadowDistance", 0, 10000, q.shadowDistance, error) &&
           readWord(e, "anisotropicFiltering", kAnisoWords, q.anisotropicFiltering, error) &&
           readInt(e, "pixelLights", 0, 8, q.pixelLights, error) && readBool(e, "softParticles", q.softParticles, error) &&
           readBool(e, "depthTexture", q.depthTexture, error) && readInt(e, "antiAliasing", 0, 3, q.antiAliasing, error) &&
           readInt(e, "textureSize", 0, 3, q.textureSize, error);
}

}  // namespace

Result<QualityLevels> QualityLevels::Parse(std::string_view text, const std::string& source) {
    auto fail = [](std::string why) { return Result<QualityLevels>::failure(std::move(why)); };
    QualityLevels t;
    // With exceptions turned off, malformed text comes back as a discarded value, tested next,
    // instead of throwing.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return fail(source + ": not a JSON object");
    }
    auto levels = doc.find("levels");
    if (levels == doc.end() || !levels->is_array() || levels->empty()) {
        return fail(source + ": 'levels' missing or empty");
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        Level l;
        std::string why;
        if (!parseLevel((*levels)[i], l, why)) {
            return fail(source + ": levels[" + std::to_string(i) + "]: " + why);
        }
        // The new level is not in the table yet, so a hit here is an earlier entry.
        if (t.indexOf(l.name) >= 0) {
            return fail(source + ": levels[" + std::to_string(i) + "]: a second level named '" + l.name + "'");
        }
        if (l.custom && t.customIndex() >= 0) {
            return fail(source + ": levels[" + std::to_string(i) + "]: a second custom level");
        }
        // Keeps the named levels at 0 to count() - 1. With High, Low, Custom, count() is 2 and
        // indexes 0 and 1 are the named ones; a custom level in between would shift them.
        if (!l.custom && t.customIndex() >= 0) {
            return fail(source + ": levels[" + std::to_string(i) + "]: named levels come before the custom one");
        }
        t.levels.push_back(std::move(l));
    }
    // Reached when the list holds nothing but a custom level, which the check for an empty list
    // lets through.
    if (t.count() == 0) {
        return fail(source + ": no named level");
    }
    // Pipelines are optional: without the key the list stays empty and the levels' own values
    // apply.
    if (auto pipes = doc.find("pipelines"); pipes != doc.end()) {
        if (!pipes->is_array()) {
            return fail(source + ": 'pipelines' is not a list");
        }
        for (size_t i = 0; i < pipes->size(); ++i) {
            const json& p = (*pipes)[i];
            const std::string where = source + ": pipelines[" + std::to_string(i) + "]";
            auto name = p.is_object() ? p.find("name") : p.end();
            auto rows = p.is_object() ? p.find("levels") : p.end();
            // The order matters: the object test and the end() tests must come before either
            // iterator is dereferenced.
            if (!p.is_object() || name == p.end() || !name->is_string() || rows == p.end() || !rows->is_array()) {
                return fail(where + ": needs a 'name' and a 'levels' list");
            }
            // One row per named level and none for the custom one. applyShadowLevel() indexes the
            // rows by level number without checking again, so it relies on this.
            if (static_cast<int>(rows->size()) != t.count()) {
                return fail(where + ": " + std::to_string(rows->size()) + " levels for " + std::to_string(t.count()) +
                            " named levels");
            }
            Pipeline pipe{name->get<std::string>(), {}};
            for (size_t r = 0; r < rows->size(); ++r) {
                const json& row = (*rows)[r];
                PipelineLevel pl;
                // Preset for a row that is not an object, where no reader runs to write a reason.
                std::string why = "not an object";
                if (!row.is_object() || !readFloat(row, "shadowDistance", 0, 10000, pl.shadowDistance, why) ||
                    !readInt(row, "cascades", 0, 4, pl.cascades, why) || !readInt(row, "extraLights", 0, 8, pl.extraLights, why) ||
                    !readFloat(row, "renderScale", 0.25f, 1, pl.renderScale, why)) {
                    return fail(where + ".levels[" + std::to_string(r) + "]: " + why);
                }
                pipe.levels.push_back(pl);
            }
            t.pipelines.push_back(std::move(pipe));
        }
    }
    return t;
}

QualityLevels QualityLevels::BuiltIn() {
    // The position is the quality number handed to shadowSettingsForQuality() and used in the
    // choices below, so the order of the names must follow it.
    static constexpr const char* kNames[] = {"Very high", "High", "Medium", "Low", "Off"};
    QualityLevels t;
    for (int i = 0; i < 5; ++i) {
        const render::ShadowSettings s = render::shadowSettingsForQuality(i);
        Level l;
        l.name = kNames[i];
        render::RenderQuality& q = l.quality;
        q.shadows = !s.enabled ? render::ShadowMode::None : s.soft ? render::ShadowMode::Soft : render::ShadowMode::Hard;
        // Four cascades for the first level and two for the others, but none when shadows are off.
        q.shadowCascades = s.enabled ? (i == 0 ? 4 : 2) : 0;
        q.shadowResolution = s.resolution;
        q.shadowDistance = s.distance;
        q.anisotropicFiltering = s.anisotropy >= 16 ? render::AnisotropicMode::Forced
                                 : s.anisotropy > 1 ? render::AnisotropicMode::On
                                                    : render::AnisotropicMode::Off;
        // From the first level to the last: 8, 4, 2, 1 and 0 lights.
        q.pixelLights = i == 0 ? 8 : i == 1 ? 4 : i == 2 ? 2 : i == 3 ? 1 : 0;
        q.softParticles = q.depthTexture = i <= 1;
        q.antiAliasing = i == 0 ? 2 : i <= 2 ? 1 : 0;
        t.levels.push_back(l);
    }
    // Added last to keep the order Parse() enforces: count() is 5 and customIndex() is 5.
    t.levels.push_back({"Custom", true, {}});
    return t;
}

const QualityLevels& QualityLevels::Shipped() {
    // A local static runs this once, on the first call, and the reference stays valid afterwards;
    // later changes to the file are not picked up.
    static const QualityLevels table = [] {
        const std::string rel = "render/quality_levels.json";
        const auto text = files::readText(Assets::resolve(rel), kMaxTableBytes);
        Result<QualityLevels> t = text ? Parse(*text, rel) : Result<QualityLevels>::failure(rel + ": cannot be read");
        if (t) return std::move(*t);
        Log::error("quality levels refused (" + t.error() + "); the built-in shadow levels are used");
        return BuiltIn();
    }();
    return table;
}

// Counts the named levels only, so it is also the upper bound for the level numbers that apply()
// accepts.
int QualityLevels::count() const {
    int n = 0;
    for (const Level& l : levels) n += l.custom ? 0 : 1;
    return n;
}

int QualityLevels::indexOf(std::string_view name) const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name) return static_cast<int>(i);
    return -1;
}

int QualityLevels::customIndex() const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].custom) return static_cast<int>(i);
    return -1;
}

// The first pipeline of that name wins. An empty or unknown name gives null, which leaves a
// level's own values in force. The pointer refers into this table and must not outlive it.
const QualityLevels::Pipeline* QualityLevels::pipeline(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const Pipeline& p : pipelines)
        if (p.name == name) return &p;
    return nullptr;
}

// Leaves antiAliasing and textureSize as the caller had them; apply() sets those as well. A level
// outside the named ones, the custom one included, returns false with `q` unchanged.
bool QualityLevels::applyShadowLevel(int level, render::RenderQuality& q, std::string_view pipelineName) const {
    if (level < 0 || level >= count()) return false;
    const render::RenderQuality& l = levels[static_cast<size_t>(level)].quality;
    q.shadows = l.shadows;
    q.shadowCascades = l.shadowCascades;
    q.shadowResolution = l.shadowResolution;
    q.shadowDistance = l.shadowDistance;
    q.anisotropicFiltering = l.anisotropicFiltering;
    q.pixelLights = l.pixelLights;
    q.softParticles = l.softParticles;
    q.depthTexture = l.depthTexture;
    // Neither Parse() nor BuiltIn() sets a level's renderScale, so this restores the default, and
    // only a pipeline row brings another value.
    q.renderScale = l.renderScale;
    if (const Pipeline* p = pipeline(pipelineName)) {
        const PipelineLevel& pl = p->levels[static_cast<size_t>(level)];
        q.shadowDistance = pl.shadowDistance;
        // A level without shadows gets no cascades even if its row says 4; the row's other values
        // still apply.
        q.shadowCascades = q.shadows == render::ShadowMode::None ? 0 : pl.cascades;
        q.pixelLights = pl.extraLights;
        q.renderScale = pl.renderScale;
    }
    return true;
}

bool QualityLevels::apply(int level, render::RenderQuality& q, std::string_view pipelineName) const {
    // Must come first: it rejects a bad level number before the index below uses it.
    if (!applyShadowLevel(level, q, pipelineName)) return false;
    const render::RenderQuality& l = levels[static_cast<size_t>(level)].quality;
    q.antiAliasing = l.antiAliasing;
    q.textureSize = l.textureSize;
    return true;
}

// Finds the level whose settings equal `q`, the lowest number if several do. Pass the pipeline
// name used in apply(), since its row changes the values compared. With no match the result is the
// custom level's index, or -1 if the table has none.
int QualityLevels::match(const render::RenderQuality& q, std::string_view pipelineName) const {
    for (int i = 0; i < count(); ++i) {
        // Starts from defaults each time, so nothing carries over from the level tried before; a
        // field that apply() does not write is compared at its default.
        render::RenderQuality named;
        apply(i, named, pipelineName);
        if (named == q) return i;
    }
    return customIndex();
}

}  // namespace tarvex
