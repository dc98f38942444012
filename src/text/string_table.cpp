/*
 * Parses the JSON table of localized texts into rows keyed by id, and resolves ids,
 * slash-separated variants and narrator prefixes into the text of one language. A load checks the
 * whole document into a local map and replaces the rows only at the end, so a failed load keeps
 * the previous ones. `lookup` finds a text silently; `get` adds the log line for a fallback or a
 * miss, and the string and message resolvers go through `get`. The free parsing functions hold no
 * state and work without a table.
 */
#include "text/string_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"

namespace tarvex {
namespace {

// The table file's language keys, in language-index order.
constexpr std::array<std::string_view, kLanguageCount> kLanguageKeys = {"en", "pt", "ru"};
// A table file is a few kilobytes; anything near this is not one.
constexpr std::uintmax_t kMaxTableBytes = 8u << 20;

void logToStderr(std::string_view line, int id) {
    // A string view need not end in NUL, so the length is passed as the precision, which printf
    // requires to be an int.
    std::fprintf(stderr, "[text] %.*s (id %d)\n", static_cast<int>(line.size()), line.data(), id);
}

bool isAsciiSpace(char c) noexcept {
    // A fixed set keeps parsing independent of the locale and avoids `std::isspace`, which is
    // undefined for negative char values.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view firstPiece(std::string_view raw) noexcept {
    // Without a slash `find` gives npos, and the whole text is the first piece.
    return raw.substr(0, raw.find('/'));
}

// Runs before the entry is validated, so it must cope with any JSON value; the id is added only
// when it is an integer, as in "strings[4] (id 12)".
std::string entryName(std::string_view source, std::size_t index, const nlohmann::json& entry) {
    std::string name = std::string(source) + ": strings[" + std::to_string(index) + "]";
    if (entry.is_object()) {
        auto id = entry.find("id");
        if (id != entry.end() && id->is_number_integer()) name += " (id " + id->dump() + ")";
    }
    return name;
}

}  // namespace

// Accepts surrounding ASCII whitespace, one optional sign and decimal digits: " +7 " gives 7,
// while "7a", "- 7" and a lone "-" give nothing.
std::optional<int> parseInt32(std::string_view text) noexcept {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && isAsciiSpace(text[i])) ++i;
    while (end > i && isAsciiSpace(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end) return std::nullopt;
    // Accumulate as a negative number so that INT32_MIN fits.
    std::int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 - (c - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
        if (value < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    }
    if (!negative) {
        // The negative range reaches one further: "2147483648" passes the loop and is refused
        // here, while "-2147483648" is accepted.
        if (-value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        value = -value;
    }
    return static_cast<int>(value);
}

std::optional<int> parseStringId(std::string_view raw) noexcept {
    const auto id = parseInt32(firstPiece(raw));
    // Id 0 is never a reference, so a text starting with "0/" stays plain text.
    if (!id || *id == 0) return std::nullopt;
    return id;
}

// Walks past one slash for each language before the wanted one. "Yes/Sim" gives "Sim" for language
// 1 and "Yes" for language 2, which has no piece; "Yes//Da" gives an empty text for language 1,
// because an empty piece still counts.
std::string_view splitVariant(std::string_view raw, int language) noexcept {
    const int wanted = clampLanguage(language);
    std::size_t start = 0;
    for (int piece = 0; piece < wanted; ++piece) {
        const std::size_t slash = raw.find('/', start);
        if (slash == std::string_view::npos) return firstPiece(raw);  // fewer variants
        start = slash + 1;
    }
    const std::size_t slash = raw.find('/', start);
    return raw.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                             : slash - start);
}

std::optional<NarratorText> parseNarratorPrefix(std::string_view raw) noexcept {
    if (raw.size() < 3) return std::nullopt;
    // The prefix is exactly three characters and may be padded: "12 Hello" gives narrator 12 and
    // "Hello", "007Go" gives 7 and "Go".
    const auto narrator = parseInt32(raw.substr(0, 3));
    if (!narrator) return std::nullopt;
    return NarratorText{*narrator, raw.substr(3)};
}

NarratorText splitNarrator(std::string_view raw, int fallbackNarrator) noexcept {
    if (auto parsed = parseNarratorPrefix(raw)) return *parsed;
    return NarratorText{fallbackNarrator, raw};
}

std::optional<std::size_t> pickLanguageSlot(int index, int currentLanguage,
                                            std::size_t count) noexcept {
    if (count == 0) return std::nullopt;
    // Only -1 means the current language; other negatives fall to slot 0 below, as does language 2
    // in a list of two.
    if (index == -1) index = clampLanguage(currentLanguage);
    if (index < 0 || static_cast<std::size_t>(index) >= count) return 0;
    return static_cast<std::size_t>(index);
}

StringTable::StringTable() : log_(logToStderr) {}

std::filesystem::path StringTable::defaultFile() {
    return std::filesystem::path(TARVEX_ASSETS_DIR) / "text" / "strings.json";
}

StringTableLoad StringTable::loadFile(const std::filesystem::path& path) {
    const auto text = files::readText(path, kMaxTableBytes);
    if (!text) {
        // The limit in this message is written by hand and must follow `kMaxTableBytes`.
        return {false, path.string() + ": cannot be read (missing, unreadable or over 8 MiB)", 0};
    }
    return loadJson(*text, path.string());
}

StringTableLoad StringTable::loadJson(std::string_view json, std::string_view sourceName) {
    const std::string source(sourceName);
    auto fail = [](std::string message) { return StringTableLoad{false, std::move(message), 0}; };

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        // Also catches texts that are not valid UTF-8.
        return fail(source + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) return fail(source + ": the top level must be an object");
    // Unknown fields fail the load, so a misspelt key is reported instead of being ignored.
    for (const auto& [key, value] : doc.items()) {
        if (key != "languages" && key != "strings") {
            return fail(source + ": unknown top-level field \"" + key + "\"");
        }
    }

    const auto languages = doc.find("languages");
    // The order matters because a key's position is its language index. The size is compared
    // first, since this form of `std::equal` reads as many elements from the file's array as there
    // are keys.
    if (languages == doc.end() || !languages->is_array() ||
        languages->size() != kLanguageKeys.size() ||
        !std::equal(kLanguageKeys.begin(), kLanguageKeys.end(), languages->begin(),
                    [](std::string_view want, const nlohmann::json& got) {
                        return got.is_string() && got.get_ref<const std::string&>() == want;
                    })) {
        return fail(source + ": \"languages\" must be [\"en\", \"pt\", \"ru\"]");
    }

    const auto strings = doc.find("strings");
    if (strings == doc.end() || !strings->is_array()) {
        return fail(source + ": \"strings\" must be an array of entries");
    }

    std::unordered_map<int, Row> rows;
    // Remembers where each id first appeared, so that a duplicate's message can name the earlier
    // entry.
    std::unordered_map<int, std::size_t> firstIndex;
    for (std::size_t index = 0; index < strings->size(); ++index) {
        const nlohmann::json& entry = (*strings)[index];
        const std::string where = entryName(source, index, entry);
        if (!entry.is_object()) return fail(where + ": an entry must be an object");

        const auto idField = entry.find("id");
        if (idField == entry.end()) return fail(where + ": missing \"id\"");
        if (!idField->is_number_integer()) return fail(where + ": \"id\" must be a whole number");
        // JSON integers are held as signed or unsigned 64-bit values, so each is compared in its
        // own type. Read as signed, 18446744073709551615 would become -1 and pass.
        const bool inRange =
            idField->is_number_unsigned()
                ? idField->get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                : idField->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      idField->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!inRange) return fail(where + ": \"id\" is out of range");
        const int id = idField->get<int>();

        Row row;
        for (const auto& [key, value] : entry.items()) {
            if (key == "id") continue;
            const auto lang = std::find(kLanguageKeys.begin(), kLanguageKeys.end(), key);
            if (lang == kLanguageKeys.end()) return fail(where + ": unknown field \"" + key + "\"");
            if (!value.is_string()) return fail(where + ": \"" + key + "\" must be a string");
            const auto& text = value.get_ref<const std::string&>();
            if (text.find('\0') != std::string::npos) {
                return fail(where + ": \"" + key + "\" holds a NUL character");
            }
            const auto l = static_cast<std::size_t>(lang - kLanguageKeys.begin());
            row.text[l] = text;
            row.present[l] = true;
        }
        // Guarantees that every loaded row has an English text for `lookup` to fall back on.
        if (!row.present[0]) return fail(where + ": missing the English text \"en\"");

        // `emplace` leaves an existing entry untouched and returns it, which supplies the earlier
        // index for the message.
        const auto [earlier, inserted] = firstIndex.emplace(id, index);
        if (!inserted) {
            return fail(where + ": id " + std::to_string(id) + " is already used by strings[" +
                        std::to_string(earlier->second) + "]");
        }
        rows.emplace(id, std::move(row));
    }

    // Replaces the table as a whole: rows added through `set` are dropped too.
    rows_ = std::move(rows);
    return {true, {}, rows_.size()};
}

void StringTable::set(int id, int language, std::string text) {
    if (language < 0 || language >= kLanguageCount) return;
    // Creates the row when the id is new. Such a row may lack English, and then `lookup` reports
    // its other languages as not found.
    Row& row = rows_[id];
    const auto l = static_cast<std::size_t>(language);
    row.text[l] = std::move(text);
    row.present[l] = true;
}

void StringTable::clear() { rows_.clear(); }

// Asks for exactly this language, without the English fallback; an out-of-range language is false
// here, whereas `lookup` clamps it.
bool StringTable::has(int id, int language) const noexcept {
    if (language < 0 || language >= kLanguageCount) return false;
    const auto row = rows_.find(id);
    return row != rows_.end() && row->second.present[static_cast<std::size_t>(language)];
}

std::vector<int> StringTable::ids() const {
    std::vector<int> out;
    out.reserve(rows_.size());
    for (const auto& [id, row] : rows_) out.push_back(id);
    // The hash map has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

StringLookup StringTable::lookup(int id, int language) const noexcept {
    const auto row = rows_.find(id);
    if (row == rows_.end()) return {{}, LookupStatus::NotFound};
    const auto l = static_cast<std::size_t>(clampLanguage(language));
    // Presence decides, not content: an empty text that was set counts as found and does not fall
    // back.
    if (row->second.present[l]) return {row->second.text[l], LookupStatus::Found};
    if (row->second.present[0]) return {row->second.text[0], LookupStatus::EnglishFallback};
    return {{}, LookupStatus::NotFound};
}

// The view points into the stored row, so copy it before that row is set again or the table is
// reloaded or cleared.
std::string_view StringTable::get(int id, int language) const {
    const StringLookup found = lookup(id, language);
    if (found.status == LookupStatus::EnglishFallback) log(kFallbackLogLine, id);
    if (found.status == LookupStatus::NotFound) log(kNotFoundLogLine, id);
    return found.text;
}

std::string StringTable::getString(std::string_view raw, int language) const {
    // Once the text parses as an id the raw form is gone: an unknown id gives an empty string, not
    // the number.
    if (const auto id = parseStringId(raw)) return std::string(get(*id, language));
    return std::string(raw);
}

ResolvedMessage StringTable::resolveMessage(std::string_view raw, const MessageOptions& options,
                                            int language) const {
    // With several narrators the prefix is cut off first and the rest resolved. If
    // `byStringDataBase` is nonzero, "12 345" gives narrator 12 and the text of id 345;
    // `selectorIsId` is not consulted here.
    if (options.multiNarrator) {
        const NarratorText split = splitNarrator(raw, options.narrator);
        if (options.byStringDataBase != 0) return {split.narrator, getString(split.text, language)};
        return {split.narrator, std::string(splitVariant(split.text, language))};
    }
    if (options.byStringDataBase > 0) {
        // The selector itself is the id here, and `raw` is ignored.
        if (options.selectorIsId) {
            return {options.narrator, std::string(get(options.byStringDataBase, language))};
        }
        return {options.narrator, getString(raw, language)};
    }
    // A negative selector passes the text through whole, slashes included; zero picks the
    // language's variant below.
    if (options.byStringDataBase < 0) return {options.narrator, std::string(raw)};
    return {options.narrator, std::string(splitVariant(raw, language))};
}

void StringTable::log(std::string_view line, int id) const {
    // An empty sink turns the logging off.
    if (log_) log_(line, id);
}

}  // namespace tarvex
