/*
 * Keeps named int, float and text settings in memory and stores them as one JSON object on disk.
 * The constructor loads the file once; after that the getters, setters and deletes work on values_
 * alone, and changes reach the disk through save(). A file that cannot be used as a whole goes
 * through setAside(), whose outcome decides whether save() may write later, while a single bad
 * entry is skipped with a warning.
 */
#include "platform/core/settings_store.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/json_nesting.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex {

using nlohmann::json;

SettingsStore::SettingsStore(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    files::removeStaleTemporaries(file_);
    readFile();
}

void SettingsStore::setAside(const std::string& why) {
    std::string line = "settings file " + file_ + " " + why + "; using the defaults";
    if (auto aside = files::moveAside(file_, "unreadable")) {
        keptAside_ = aside->string();
        line += " (the file is kept as " + keptAside_ + ")";
    } else {
        // With the unreadable file still in place, this makes save() refuse, so the user's data is
        // not overwritten. Reading and changing settings in memory still works.
        mayWrite_ = false;
        line += " (it cannot be moved aside: " + std::string(std::strerror(errno)) + ", so it will not be replaced)";
    }
    Log::warn(line);
}

void SettingsStore::readFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link counts as neither missing nor
    // regular and ends in setAside(), like a directory.
    fs::file_status st = fs::symlink_status(file_, ec);
    if (st.type() == fs::file_type::not_found) return;  // first run
    if (st.type() == fs::file_type::regular) {
        std::uintmax_t size = fs::file_size(file_, ec);
        // A file of exactly kMaxFileBytes passes. If the size query fails, this check is skipped
        // and readText still gets the same limit.
        if (!ec && size > kMaxFileBytes) {
            setAside("is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(kMaxFileBytes));
            return;
        }
    }
    auto text = st.type() == fs::file_type::regular ? files::readText(file_, kMaxFileBytes) : std::nullopt;
    if (!text) {
        setAside("cannot be read");
        return;
    }
    // Text that fails the nesting check never reaches the parser. Parsing runs with exceptions
    // off, so both failures give a discarded value and share the branch below.
    json doc = jsonNestingWithin(*text) ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside("is damaged");
        return;
    }
    // each value is {"i": int} / {"f": float} / {"s": text}
    for (auto& [key, v] : doc.items()) {
        // An entry that is not an object with exactly one member gets an empty kind and so a null
        // value, which the first branch rejects.
        const char* kind = v.is_object() && v.size() == 1 ? v.begin().key().c_str() : "";
        const json* value = *kind ? &v.begin().value() : nullptr;
        std::string bad;
        if (!value) {
            bad = "is not {\"i\": whole number}, {\"f\": number} or {\"s\": text}";
        } else if (std::string_view(kind) == "i") {
            // The parser stores non-negative whole numbers as unsigned and negative ones as
            // signed, hence two range checks. 3000000000 fails both and is reported as beyond 32
            // bits; 1.0 is a float and is reported as not whole.
            if (value->is_number_unsigned() && value->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
                values_[key] = static_cast<int>(value->get<std::uint64_t>());
            else if (value->is_number_integer() && !value->is_number_unsigned() && value->get<std::int64_t>() >= INT_MIN &&
                     value->get<std::int64_t>() <= INT_MAX)
                values_[key] = static_cast<int>(value->get<std::int64_t>());
            else if (value->is_number_integer())
                bad = "is a whole number beyond 32 bits";
            else
                bad = "has an \"i\" that is not a whole number";
        } else if (std::string_view(kind) == "f") {
            // Whole numbers are accepted here too. 1e39 is finite as a double but above FLT_MAX,
            // so it is refused before the narrowing cast.
            double d = value->is_number() ? value->get<double>() : 0.0;
            if (!value->is_number())
                bad = "has an \"f\" that is not a number";
            else if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
                bad = "is not a finite float";
            else
                values_[key] = static_cast<float>(d);
        } else if (std::string_view(kind) == "s" && value->is_string()) {
            values_[key] = value->get<std::string>();
        } else {
            bad = "is not {\"i\": whole number}, {\"f\": number} or {\"s\": text}";
        }
        // A skipped entry is absent from values_, so the next successful save() drops it from the
        // file.
        if (!bad.empty()) Log::warn("settings file " + file_ + ": entry '" + key + "' " + bad + "; skipped");
    }
}

int SettingsStore::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // A value stored under another type is not converted: after setFloat, getInt on that key
    // returns def.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

std::string SettingsStore::getString(std::string_view key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

// Setting a key replaces its earlier value even if that had another type.
void SettingsStore::setInt(std::string_view key, int v) { values_[std::string(key)] = v; }
void SettingsStore::setFloat(std::string_view key, float v) { values_[std::string(key)] = v; }
void SettingsStore::setString(std::string_view key, std::string v) { values_[std::string(key)] = std::move(v); }
bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void SettingsStore::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}
void SettingsStore::deleteAll() { values_.clear(); }

bool SettingsStore::save() {
    // A store without a file name lives in memory only, so saving counts as success.
    if (file_.empty()) return true;
    if (!mayWrite_) {
        Log::error("settings not saved: " + file_ + " could not be read nor moved aside, and is not replaced");
        return false;
    }
    json doc = json::object();
    for (auto& [key, v] : values_) {
        // The inner pair becomes a one-member object, so 5 is written as {"i": 5}, the shape
        // readFile() expects. JSON cannot express NaN or infinity, so such floats are written as
        // 0.
        if (auto* i = std::get_if<int>(&v)) doc[key] = {{"i", *i}};
        else if (auto* f = std::get_if<float>(&v)) doc[key] = {{"f", std::isfinite(*f) ? *f : 0.0f}};
        else doc[key] = {{"s", std::get<std::string>(v)}};
    }
    // texts that are not valid UTF-8 are written with replacement characters rather than thrown at
    auto r = files::writeAtomic(file_, std::string_view(doc.dump(1, ' ', false, json::error_handler_t::replace)));
    if (!r) Log::error("cannot save the settings: " + r.error());
    return r.ok();
}

}  // namespace tarvex
