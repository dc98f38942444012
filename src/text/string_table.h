#pragma once
// The game's numbered string table in English, Portuguese and Russian, and the text conventions
// used by scene data: "/"-separated language variants, texts that are only a number standing for
// a string id, and the three-character narrator prefix ("+01Hello").
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvex {

/// Language indices as stored in the settings and used by every per-language list.
enum class Language : int { English = 0, Portugues = 1, Russian = 2 };
inline constexpr int kLanguageCount = 3;

/// `language` when it is 0, 1 or 2; English (0) for anything else, so no index ever runs past a
/// per-language array.
constexpr int clampLanguage(int language) noexcept {
    return language >= 0 && language < kLanguageCount ? language : 0;
}

/// A 32-bit signed decimal integer: optional '+' or '-', digits, ASCII white space allowed before
/// and after. Nothing for anything else, including overflow.
std::optional<int> parseInt32(std::string_view text) noexcept;

/// The string id a scene text stands for: its part before the first "/" read by `parseInt32`, when
/// that is not 0. "12" and "12/anything" give 12; "0", "" and "Hello" give nothing.
std::optional<int> parseStringId(std::string_view raw) noexcept;

/// The variant of `language` in a text of "/"-separated variants (English, Portuguese, Russian;
/// empty pieces count); the first variant when the text has fewer. A text without "/" comes back
/// whole. The result is a view into `raw`.
std::string_view splitVariant(std::string_view raw, int language) noexcept;

/// A message text split into its narrator number and the rest.
struct NarratorText {
    int narrator = 0;       ///< narrator index; its sign selects the portrait side
    std::string_view text;  ///< view into the text the prefix was read from
};

/// Reads the first three characters as a signed integer ("+01" → 1, "-02" → -2, "002" → 2) and
/// returns it with the rest of the text. Nothing when the text is shorter than three characters
/// or the prefix is not a number.
std::optional<NarratorText> parseNarratorPrefix(std::string_view raw) noexcept;

/// `parseNarratorPrefix`, or `fallbackNarrator` with the whole text when there is no valid prefix.
NarratorText splitNarrator(std::string_view raw, int fallbackNarrator) noexcept;

/// Which entry of a per-language list of `count` entries (sprites, resource names) to show:
/// index -1 means `currentLanguage`; any index outside [0, count) gives 0. Nothing when the list
/// is empty.
std::optional<std::size_t> pickLanguageSlot(int index, int currentLanguage,
                                            std::size_t count) noexcept;

/// How a lookup by id was answered.
enum class LookupStatus {
    Found,            ///< the text of the asked language
    EnglishFallback,  ///< the asked language has no text for the id; the English text
    NotFound,         ///< no text at all; the empty string
};

struct StringLookup {
    std::string_view text;  ///< view into the table; valid until the table is changed
    LookupStatus status = LookupStatus::NotFound;
};

/// Outcome of loading a table file: ok, or a message naming the file and the entry at fault.
struct StringTableLoad {
    bool ok = false;
    std::string error;
    std::size_t count = 0;  ///< entries loaded
    explicit operator bool() const { return ok; }
};

/// The message settings of a scene component that shows texts (drill runner, message actions,
/// hit zones).
struct MessageOptions {
    int byStringDataBase = -1;   ///< > 0 the text is a string id, 0 it holds language variants,
                                 ///< < 0 it is shown as written
    bool multiNarrator = false;  ///< every text begins with a three-character narrator prefix
    int narrator = 0;            ///< narrator when there is no prefix
    bool selectorIsId = false;   ///< hit zones: a positive `byStringDataBase` is itself the id
};

struct ResolvedMessage {
    int narrator = 0;
    std::string text;
};

/// The numbered string table. One text per (id, language); a language may lack a text.
class StringTable {
public:
    /// Receives development log lines of the lookups (missing ids) with the id asked for.
    using LogSink = std::function<void(std::string_view line, int id)>;

    static constexpr std::string_view kFallbackLogLine =
        "String não Encontrada -> Mandando English Default";
    static constexpr std::string_view kNotFoundLogLine = "String não Encontrada no StringDataBase!!";

    /// An empty table whose log lines go to stderr.
    StringTable();

    /// The game's table file, assets/text/strings.json.
    static std::filesystem::path defaultFile();

    /// Replaces the whole table with the file's. A bad file is refused, leaving the table as it
    /// was, with a message naming the file and the entry.
    StringTableLoad loadFile(const std::filesystem::path& path);
    /// The same for JSON text; `sourceName` names it in messages.
    StringTableLoad loadJson(std::string_view json, std::string_view sourceName);

    /// Stores a text, replacing an earlier one for the same id and language. A language outside
    /// 0..2 is ignored.
    void set(int id, int language, std::string text);
    void clear();
    /// True when the id has a text in that language (an out-of-range language never has one).
    bool has(int id, int language) const noexcept;
    /// Number of ids that have a text in at least one language.
    std::size_t size() const noexcept { return rows_.size(); }
    /// Every id, ascending.
    std::vector<int> ids() const;

    /// The text of `id` in `language` (English for an out-of-range language), else the English
    /// text, else "". Writes no log line; the status says which case it was.
    StringLookup lookup(int id, int language) const noexcept;
    /// `lookup`, writing the fallback or not-found log line to the sink.
    std::string_view get(int id, int language) const;
    /// A scene text that may stand for an id: `get` of the id when `parseStringId` finds one,
    /// otherwise the text unchanged.
    std::string getString(std::string_view raw, int language) const;
    /// Narrator and text of one message string of a component, following its `options`.
    ResolvedMessage resolveMessage(std::string_view raw, const MessageOptions& options,
                                   int language) const;

    /// Where log lines go; an empty function silences them.
    void setLogSink(LogSink sink) { log_ = std::move(sink); }

private:
    struct Row {
        std::array<std::string, kLanguageCount> text;
        std::array<bool, kLanguageCount> present{};
    };

    void log(std::string_view line, int id) const;

    std::unordered_map<int, Row> rows_;
    LogSink log_;
};

}  // namespace tarvex
