/*
 * Builds the report from four fixed members followed by the sections, in the order they were
 * registered.
 */
#include "platform/core/headless_report.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/core/world.h"

namespace tarvex {
namespace {
std::vector<std::pair<std::string, std::function<std::string(World&)>>>& sections() {
    // Created on first use, so sections can be added even during static initialisation.
    static std::vector<std::pair<std::string, std::function<std::string(World&)>>> s;
    return s;
}
}  // namespace

void HeadlessReport::addSection(std::string name, std::function<std::string(World&)> produce) {
    // A repeated name replaces the producer and keeps its place.
    for (auto& s : sections())
        if (s.first == name) {
            s.second = std::move(produce);
            return;
        }
    sections().emplace_back(std::move(name), std::move(produce));
}

std::string HeadlessReport::build(World& world) {
    nlohmann::ordered_json doc;
    doc["frames"] = world.time().frameCount();
    doc["gameTime"] = world.time().time();
    doc["scene"] = world.activeSceneName();
    doc["objects"] = world.objectCount();
    for (auto& [name, produce] : sections()) {
        // Exceptions are off: malformed text gives a discarded value, which is reported as a
        // string while the other members survive.
        auto value = nlohmann::ordered_json::parse(produce(world), nullptr, false);
        doc[name] = value.is_discarded() ? nlohmann::ordered_json("invalid section") : value;
    }
    return doc.dump();
}

std::string HeadlessReport::quote(const std::string& text) { return nlohmann::json(text).dump(); }

}  // namespace tarvex
