#pragma once
// The career record: format version, money and the best rating of every drill slot.
#include <string_view>

#include "platform/nrbf/jagged_float3.h"

namespace tarvex {

/// Career table [world][level][slot]: ratings 0 to 5, -1 for a locked level.
using WorldLevelScore = nrbf::JaggedFloat3<100, 100, 100>;

struct GameProgressData {
    static constexpr std::string_view kClassName = "Tarvex.GameProgressData";
    /// Version that the upgrade of older records brings a record to.
    static constexpr int kCurrentVersion = 17;
    /// The default table's storage, charged by a reader before it creates a record.
    static constexpr std::size_t kDefaultHeapBytes = WorldLevelScore::kSize * sizeof(float);

    int version = 1;
    int money = 100;
    WorldLevelScore worldLevelScore = defaultWorldLevelScore();

    /// All -1 (locked), except level 1 slot 0 of worlds 1 to 5 at 0 (open, not yet played).
    static WorldLevelScore defaultWorldLevelScore();

    template <class V>
    static void describe(V& v) {
        v.field("version", &GameProgressData::version);
        v.field("money", &GameProgressData::money);
        v.field("worldLevelScore", &GameProgressData::worldLevelScore);
    }
    bool operator==(const GameProgressData&) const = default;
};

}  // namespace tarvex
