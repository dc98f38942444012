/*
 * Carries one value each of four basic types through the save, listed by name for a visitor.
 */
#pragma once
// Game-wide free data owned by scripts.
#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

struct SaveCustomData {
    static constexpr std::string_view kClassName = "SaveCustomData";

    bool boolExample = true;
    // No string and an empty string are different values here, and the comparison keeps them
    // apart.
    std::optional<std::string> stringExample = "Your Custom String";
    int intExample = 1;
    float floatExample = 3.14f;

    template <class V>
    static void describe(V& v) {
        v.field("boolExample", &SaveCustomData::boolExample);
        v.field("stringExample", &SaveCustomData::stringExample);
        v.field("intExample", &SaveCustomData::intExample);
        v.field("floatExample", &SaveCustomData::floatExample);
    }
    bool operator==(const SaveCustomData&) const = default;
};

}  // namespace tarvex
