#include "platform/core/settings_store.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex {

using nlohmann::json;

SettingsStore::SettingsStore(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    auto text = files::readText(file_, 4u << 20);
    if (!text) return;  // first run
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::warn("settings file " + file_ + " is damaged; using the defaults");
        return;
    }
    // each value is {"i": int} / {"f": float} / {"s": text}
    for (auto& [key, v] : doc.items()) {
        if (!v.is_object() || v.size() != 1) continue;
        if (v.contains("i") && v["i"].is_number_integer()) values_[key] = v["i"].get<int>();
        else if (v.contains("f") && v["f"].is_number()) values_[key] = v["f"].get<float>();
        else if (v.contains("s") && v["s"].is_string()) values_[key] = v["s"].get<std::string>();
    }
}

int SettingsStore::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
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

void SettingsStore::setInt(std::string_view key, int v) { values_[std::string(key)] = v; }
void SettingsStore::setFloat(std::string_view key, float v) { values_[std::string(key)] = v; }
void SettingsStore::setString(std::string_view key, std::string v) { values_[std::string(key)] = std::move(v); }
bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void SettingsStore::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}
void SettingsStore::deleteAll() { values_.clear(); }

bool SettingsStore::save() {
    if (file_.empty()) return true;
    json doc = json::object();
    for (auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) doc[key] = {{"i", *i}};
        else if (auto* f = std::get_if<float>(&v)) doc[key] = {{"f", std::isfinite(*f) ? *f : 0.0f}};
        else doc[key] = {{"s", std::get<std::string>(v)}};
    }
    auto r = files::writeAtomic(file_, std::string_view(doc.dump(1)));
    if (!r) Log::error("cannot save the settings: " + r.error);
    return r.ok;
}

}  // namespace tarvex
