#pragma once
// The end-of-run report of the headless runner: one JSON object. Subsystems add their own members.
#include <functional>
#include <string>

namespace tarvex {

class World;

class HeadlessReport {
public:
    /// A member of the report: `produce` returns a JSON value (text) for the world at the end.
    static void addSection(std::string name, std::function<std::string(World&)> produce);
    /// {"frames": N, "gameTime": s, ...sections}
    static std::string build(World& world);
    /// Quotes a text as a JSON string.
    static std::string quote(const std::string& text);
};

}  // namespace tarvex
