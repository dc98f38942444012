/*
 * Turns data file names into paths under one root folder, taken from the environment, the build
 * setting or "assets".
 */
#include "platform/core/assets.h"

#include <cstdlib>

namespace tarvex {

std::filesystem::path Assets::root() {
    if (const char* env = std::getenv("TARVEX_ASSETS"); env && *env) return env;
#ifdef TARVEX_ASSETS_DIR
    return TARVEX_ASSETS_DIR;
#else
    return "assets";
#endif
}

std::filesystem::path Assets::resolve(const std::string& relative) {
    std::filesystem::path p(relative);
    if (p.is_absolute()) return p;
    // Whole parts are compared: "a/../b" is refused, "a..b/c" passes.
    for (const auto& part : p)
        if (part == "..") return {};
    return root() / p;
}

}  // namespace tarvex
