#pragma once
// A record with a small jagged float table next to a float list, so that the fuzzer reaches the
// reader's table paths (row runs, reference runs, rows shared or out of order) with inputs far
// smaller than the career table's 4 MB.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/nrbf/jagged_float3.h"

namespace tarvex::fuzz {

struct SmallTable {
    static constexpr std::string_view kClassName = "Tarvex.Fuzz.SmallTable";
    std::optional<std::vector<float>> floats;
    nrbf::JaggedFloat3<3, 4, 5> table;
    template <class V>
    static void describe(V& v) {
        v.field("floats", &SmallTable::floats);
        v.field("table", &SmallTable::table);
    }
};

}  // namespace tarvex::fuzz
