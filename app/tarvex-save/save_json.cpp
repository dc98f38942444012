/*
 * Turns a save record into JSON by letting the record's own describe call a visitor, which hands
 * fields to the toJson overload for their type. Overloads for nested records come back to
 * recordToJson, so the walk goes as deep as the data does. The text form starts from the same
 * tree, takes the career table out before printing and splices it back in as rows. Keys keep the
 * order of describe, since ordered_json preserves insertion order.
 */
#include "save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/nrbf/codecs.h"

namespace tarvex {
namespace {

using Json = nlohmann::ordered_json;

// Declared ahead because the toJson overloads for records call it, while its definition needs
// those overloads.
template <nrbf::Record R>
Json recordToJson(const R& r);

Json toJson(bool v) { return v; }
Json toJson(int v) { return v; }
Json toJson(std::int64_t v) { return v; }
// the shortest decimal form that reads back as the same float (3.14, not 3.140000104904175)
Json toJson(float v) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return v;
    // The short text is parsed as a double because widening the float directly would bring back
    // its long binary tail.
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}
Json toJson(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
template <std::size_t N>
Json toJson(const std::array<float, N>& v) {
    Json a = Json::array();
    for (float x : v) a.push_back(toJson(x));
    return a;
}
template <class P>
Json toJson(const std::optional<std::vector<P>>& v) {
    if (!v) return nullptr;
    Json a = Json::array();
    // The cast matters for a vector of bool, whose elements come out as proxy objects.
    for (auto x : *v) a.push_back(toJson(static_cast<P>(x)));
    return a;
}
template <nrbf::Record R>
Json toJson(const std::optional<R>& v) {
    return v ? recordToJson(*v) : Json(nullptr);
}
template <nrbf::Record R>
Json toJson(const std::optional<std::vector<std::optional<R>>>& v) {
    if (!v) return nullptr;
    Json a = Json::array();
    for (const auto& e : *v) a.push_back(toJson(e));
    return a;
}
template <nrbf::Record R>
Json toJson(const std::vector<R>& v) {
    Json a = Json::array();
    for (const R& e : v) a.push_back(recordToJson(e));
    return a;
}
template <nrbf::Enumeration E>
Json toJson(E v) {
    auto names = nrbfEnumNames(E{});
    // A negative value wraps to a huge index, so it fails the range test and is written as a
    // number, like one past the last name.
    auto i = static_cast<std::size_t>(v);
    return i < names.size() ? Json(std::string(names[i])) : Json(static_cast<int>(v));
}
template <int A, int B, int C>
Json toJson(const nrbf::JaggedFloat3<A, B, C>& t) {
    Json outer = Json::array();
    for (int a = 0; a < A; ++a) {
        Json mid = Json::array();
        for (int b = 0; b < B; ++b) {
            Json row = Json::array();
            for (int c = 0; c < C; ++c) row.push_back(toJson(t.at(a, b, c)));
            mid.push_back(std::move(row));
        }
        outer.push_back(std::move(mid));
    }
    return outer;
}

template <class R>
struct JsonVisitor {
    const R& object;
    Json& out;
    template <class C, class M>
    void field(std::string_view name, M C::*member) {
        out[std::string(name)] = toJson(object.*member);
    }
    template <class C, class M>
    void list(std::string_view name, M C::*member) {
        out[std::string(name)] = toJson(object.*member);
    }
};

template <nrbf::Record R>
Json recordToJson(const R& r) {
    Json j = Json::object();
    JsonVisitor<R> v{r, j};
    R::describe(v);
    return j;
}

}  // namespace

Json saveDataToJson(const SaveData& data) { return recordToJson(data); }

std::string saveDataToJsonText(const SaveData& data) {
    Json j = recordToJson(data);
    // the career table (a million values) goes one world per line instead of one value per line
    Json table;
    Json* progress = j.contains("gameProgressData") && j["gameProgressData"].is_object() ? &j["gameProgressData"] : nullptr;
    if (progress) {
        // Moved out before dump, so the big table is not copied; the string put in its place marks
        // where the rows go.
        table = std::move((*progress)["worldLevelScore"]);
        (*progress)["worldLevelScore"] = "@worldLevelScore@";
    }
    std::string text = j.dump(1);
    if (progress) {
        std::string rows = "[";
        for (std::size_t w = 0; w < table.size(); ++w) rows += (w ? ",\n   " : "\n   ") + table[w].dump();
        rows += "\n  ]";
        auto at = text.find("\"@worldLevelScore@\"");
        // 19 is the marker's length in the text: 15 letters, two @ signs and two quotes. Changing
        // the marker means changing this number.
        if (at != std::string::npos) text.replace(at, 19, rows);
    }
    return text;
}

}  // namespace tarvex
