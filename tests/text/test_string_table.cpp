// Lookups by id and by scene text, the fallback and its log lines, and loading table files.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "text/string_table.h"

namespace tarvex {
namespace {

// Column indices in the order of the table's "languages" list, an order the loader insists on.
constexpr int kEn = 0, kPt = 1, kRu = 2;

// A small table in the shape of the game's: full rows, an English-only row (666), a row whose
// texts hold variants themselves (82), and the empty id 0.
constexpr const char* kSmallTable = R"({
  "languages": ["en", "pt", "ru"],
  "strings": [
    {"id": 0, "en": "", "pt": "", "ru": ""},
    {"id": 12, "en": "Game Saved", "pt": "Jogo Salvo", "ru": "Игра Сохранена"},
    {"id": 56, "en": "Miss!", "pt": "Errou!", "ru": "Промах!"},
    {"id": 65, "en": "Hostage Hit! -5", "pt": "Acertou Refém! -5!", "ru": "Попал Заложника! -5!"},
    {"id": 82, "en": "Plate Hit!/Placa Atingida!", "pt": "Plate Hit!/Placa Atingida!", "ru": "Пластину Попал!"},
    {"id": 101, "en": "Get Ready...", "pt": "Pista Quente...", "ru": "Приготовься..."},
    {"id": 666, "en": " - 666 English - "}
  ]
})";

// Gives each test a freshly loaded small table and a record of what its lookups log.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        const StringTableLoad load = table.loadJson(kSmallTable, "small.json");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a half-prepared table.
        ASSERT_TRUE(load) << load.error;
        ASSERT_EQ(load.count, 7u);
        // Set after loading, so the record holds only what the test itself causes. The line is
        // copied into a string, as the view may not last beyond the call.
        table.setLogSink([this](std::string_view line, int id) { logged.emplace_back(line, id); });
    }

    StringTable table;
    // Logged line and the id it was about, in order of arrival.
    std::vector<std::pair<std::string, int>> logged;
};

TEST_F(StringTableTest, LooksUpEachLanguageAndFallsBackToEnglish) {
    struct Case {
        int id;
        int language;
        std::string want;
        LookupStatus status;
    };
    // The status separates two kinds of empty text: id 0 is stored as empty and counts as Found,
    // id 17 doesn't exist and is NotFound. A language out of range is turned into English before
    // the lookup, so {12, 3} is Found and not EnglishFallback.
    const Case cases[] = {
        {12, kEn, "Game Saved", LookupStatus::Found},
        {12, kPt, "Jogo Salvo", LookupStatus::Found},
        {12, kRu, "Игра Сохранена", LookupStatus::Found},
        {82, kPt, "Plate Hit!/Placa Atingida!", LookupStatus::Found},  // stored as written
        {82, kRu, "Пластину Попал!", LookupStatus::Found},
        {0, kRu, "", LookupStatus::Found},
        {666, kEn, " - 666 English - ", LookupStatus::Found},
        {666, kPt, " - 666 English - ", LookupStatus::EnglishFallback},
        {666, kRu, " - 666 English - ", LookupStatus::EnglishFallback},
        {17, kEn, "", LookupStatus::NotFound},
        {17, kRu, "", LookupStatus::NotFound},
        {-1, kEn, "", LookupStatus::NotFound},
        // a language out of range reads as English, never past the end
        {12, 3, "Game Saved", LookupStatus::Found},
        {12, -1, "Game Saved", LookupStatus::Found},
        {12, INT_MAX, "Game Saved", LookupStatus::Found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " language " + std::to_string(c.language));
        const StringLookup found = table.lookup(c.id, c.language);
        EXPECT_EQ(found.text, c.want);
        EXPECT_EQ(found.status, c.status);
        // get must agree with lookup on the text; it drops the status and reports misses through
        // the log sink instead.
        EXPECT_EQ(table.get(c.id, c.language), c.want);
    }
}

TEST_F(StringTableTest, MissingTextsAreLoggedOnlyByGet) {
    (void)table.lookup(666, kPt);
    (void)table.lookup(17, kEn);
    // Both lookups above miss, one partly and one wholly, and neither may reach the sink.
    EXPECT_TRUE(logged.empty());

    EXPECT_EQ(table.get(12, kRu), "Игра Сохранена");
    EXPECT_TRUE(logged.empty());

    EXPECT_EQ(table.get(666, kPt), " - 666 English - ");
    EXPECT_EQ(table.get(17, kEn), "");
    const std::vector<std::pair<std::string, int>> want = {
        {"String não Encontrada -> Mandando English Default", 666},
        {"String não Encontrada no StringDataBase!!", 17},
    };
    // Compares the whole record, so each miss must log exactly once and in call order, and the
    // successful get before them must add nothing.
    EXPECT_EQ(logged, want);
}

TEST_F(StringTableTest, ATextWithoutEnglishIsNotFoundInOtherLanguages) {
    StringTable t;
    t.setLogSink({});  // silenced: must not crash
    // The table holds nothing but this Portuguese text. Fallback goes to English alone, so Russian
    // doesn't borrow it and is NotFound just like English.
    t.set(5, kPt, "Nada...");
    EXPECT_EQ(t.get(5, kPt), "Nada...");
    EXPECT_EQ(t.lookup(5, kEn).status, LookupStatus::NotFound);
    EXPECT_EQ(t.lookup(5, kRu).status, LookupStatus::NotFound);
}

TEST_F(StringTableTest, SetReplacesAndIgnoresLanguagesOutOfRange) {
    table.set(12, kPt, "Jogo Gravado");
    // Writing is stricter than reading. Had language 3 been turned into English here as lookup
    // does, "Game Saved" would be overwritten, which the English check below would catch.
    table.set(12, 3, "ignored");
    table.set(12, -1, "ignored");
    EXPECT_EQ(table.get(12, kPt), "Jogo Gravado");
    EXPECT_EQ(table.get(12, kEn), "Game Saved");
    // has asks for a text stored in exactly that language: false for (12, 3) and (666, Russian),
    // although lookup would answer both with English.
    EXPECT_FALSE(table.has(12, 3));
    EXPECT_FALSE(table.has(12, -1));
    EXPECT_FALSE(table.has(666, kRu));
    EXPECT_TRUE(table.has(666, kEn));
    EXPECT_EQ(table.ids(), (std::vector<int>{0, 12, 56, 65, 82, 101, 666}));
}

TEST_F(StringTableTest, NumberOnlyTextsStandForIds) {
    struct Case {
        const char* raw;
        int language;
        std::string want;
    };
    // The part before the first slash decides. "+12/x" yields 12 and drops the "x", giving "Jogo
    // Salvo". "0/12" yields zero, which is no id, so the whole raw text returns. "17" is a valid
    // id without a row, so it reads as empty and not as "17".
    const Case cases[] = {
        {"12", kEn, "Game Saved"},
        {"12/anything at all", kEn, "Game Saved"},
        {" 12 ", kRu, "Игра Сохранена"},
        {"+12/x", kPt, "Jogo Salvo"},
        {"82", kPt, "Plate Hit!/Placa Atingida!"},  // no split applied to a table text
        {"0", kEn, "0"},
        {"0/12", kEn, "0/12"},
        {"Get Ready.../Pista Quente...", kPt, "Get Ready.../Pista Quente..."},  // unchanged, whole
        {"12 apples", kEn, "12 apples"},
        {"", kEn, ""},
        {"17", kEn, ""},  // an unknown id reads as empty, with the log line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.getString(c.raw, c.language), c.want) << '"' << c.raw << '"';
    }
    // Only "17" may log: the other rows either find their id or never look one up. The size is
    // asserted first because indexing an empty vector would be undefined.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].second, 17);
}

TEST_F(StringTableTest, ResolvesMessageStringsByTheOwnersSettings) {
    struct Case {
        const char* name;
        const char* raw;
        // In order: the selector, whether the text starts with a narrator prefix, the owner's
        // narrator, and whether the selector is itself the id. Without a prefix, a negative
        // selector keeps the text as written, 0 picks a variant and a positive one reads an id
        // from the text.
        MessageOptions options;
        int language;
        int narrator;
        std::string text;
    };
    // In "-02101" the first three characters give narrator -2 and the remaining "101" is looked up
    // in Russian. A prefix changes the selector's meaning: 65 with the id flag still reads "101"
    // from the text, and -1 looks up the 12 of "00212" instead of leaving it alone. "Hi" is too
    // short for a prefix, so the owner's narrator 5 stays.
    const Case cases[] = {
        {"as written", "12/Jogo", {-1, false, 3, false}, kPt, 3, "12/Jogo"},
        {"variants", "Get Ready.../Pista Quente...", {0, false, 3, false}, kPt, 3, "Pista Quente..."},
        {"variants, fewer than languages", "Get Ready.../Pista Quente...", {0, false, 3, false}, kRu, 3,
         "Get Ready..."},
        {"id in the text", "56", {1, false, 2, false}, kRu, 2, "Промах!"},
        {"id in the text, not a number", "Hello/Olá", {1, false, 2, false}, kPt, 2, "Hello/Olá"},
        {"selector is the id", "x", {65, false, 0, true}, kEn, 0, "Hostage Hit! -5"},
        {"selector is the id, Portuguese", "anything", {65, false, 0, true}, kPt, 0,
         "Acertou Refém! -5!"},
        {"prefix, variants", "+01Get Ready.../Pista Quente...", {0, true, 5, false}, kPt, 1,
         "Pista Quente..."},
        {"prefix, plain", "+01Hit!", {0, true, 5, false}, kEn, 1, "Hit!"},
        {"prefix, id", "-02101", {1, true, 5, false}, kRu, -2, "Приготовься..."},
        {"prefix, id selector still reads the text", "+01101", {65, true, 5, true}, kEn, 1,
         "Get Ready..."},
        {"prefix, negative selector looks up ids too", "00212", {-1, true, 5, false}, kPt, 2,
         "Jogo Salvo"},
        {"prefix missing", "Hi", {0, true, 5, false}, kEn, 5, "Hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResolvedMessage m = table.resolveMessage(c.raw, c.options, c.language);
        EXPECT_EQ(m.narrator, c.narrator);
        EXPECT_EQ(m.text, c.text);
    }
}

TEST(StringTableLoad, RefusesBadFilesNamingTheEntry) {
    struct Case {
        const char* name;
        std::string json;
        std::string errorPart;
    };
    // Puts entries into an otherwise valid file, so a refusal can only come from the entries.
    auto wrap = [](const std::string& entries) {
        return R"({"languages": ["en", "pt", "ru"], "strings": [)" + entries + "]}";
    };
    // Entry errors give the zero-based position in "strings", and the id too once it has been
    // read. 4294967296 is 2^32, which would become 0 if cut to 32 bits. Byte C3 opens a two-byte
    // UTF-8 sequence that 28 can't continue. The NUL arrives as a JSON escape, which is valid
    // JSON, so it takes a separate check to refuse it.
    const Case cases[] = {
        {"not JSON", "{\"languages\": [", "bad.json: not valid JSON"},
        {"bad UTF-8", wrap("{\"id\": 1, \"en\": \"\xC3\x28\"}"), "bad.json: not valid JSON"},
        {"not an object", "[]", "top level must be an object"},
        {"unknown top field", R"({"languages": ["en","pt","ru"], "strings": [], "extra": 1})",
         "unknown top-level field \"extra\""},
        {"no languages", R"({"strings": []})", "\"languages\" must be"},
        {"languages reordered", R"({"languages": ["pt","en","ru"], "strings": []})",
         "\"languages\" must be"},
        {"no strings", R"({"languages": ["en","pt","ru"]})", "\"strings\" must be an array"},
        {"entry not object", wrap("{\"id\": 1, \"en\": \"a\"}, 5"), "strings[1]: an entry must be"},
        {"missing id", wrap("{\"en\": \"a\"}"), "strings[0]: missing \"id\""},
        {"id as text", wrap("{\"id\": \"12\", \"en\": \"a\"}"), "\"id\" must be a whole number"},
        {"fractional id", wrap("{\"id\": 1.5, \"en\": \"a\"}"), "\"id\" must be a whole number"},
        {"id too large", wrap("{\"id\": 4294967296, \"en\": \"a\"}"), "\"id\" is out of range"},
        {"id too small", wrap("{\"id\": -2147483649, \"en\": \"a\"}"), "\"id\" is out of range"},
        {"no English", wrap("{\"id\": 7, \"pt\": \"a\"}"), "strings[0] (id 7): missing the English"},
        {"text not string", wrap("{\"id\": 7, \"en\": \"a\", \"ru\": 3}"),
         "strings[0] (id 7): \"ru\" must be a string"},
        {"unknown language", wrap("{\"id\": 7, \"en\": \"a\", \"es\": \"b\"}"),
         "strings[0] (id 7): unknown field \"es\""},
        {"NUL in text", wrap("{\"id\": 7, \"en\": \"a\\u0000b\"}"), "holds a NUL character"},
        {"duplicate id", wrap("{\"id\": 7, \"en\": \"a\"}, {\"id\": 8, \"en\": \"b\"}, {\"id\": 7, \"en\": \"c\"}"),
         "strings[2] (id 7): id 7 is already used by strings[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringTable t;
        // Seeds one entry so that a load which cleared or partly filled the table before failing
        // would show up below.
        t.set(1, 0, "kept");
        const StringTableLoad load = t.loadJson(c.json, "bad.json");
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(c.errorPart), std::string::npos) << load.error;
        // rfind with position 0 can match only at the start, so this demands that the message
        // begins with the file name.
        EXPECT_EQ(load.error.rfind("bad.json", 0), 0u) << load.error;
        // a refused file leaves the table as it was
        EXPECT_EQ(t.size(), 1u);
        EXPECT_EQ(t.get(1, 0), "kept");
    }
}

TEST(StringTableLoad, ReplacesTheWholeTableAndReadsFiles) {
    StringTable t;
    // Must be gone after the load: a file replaces the table and isn't merged into it.
    t.set(99, 0, "old");
    const auto dir = std::filesystem::temp_directory_path() / "tarvex_string_table_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "table.json";
    // Asserted because without the file the load below would fail for an unrelated reason.
    ASSERT_TRUE(files::writeAtomic(
        file, std::string_view(R"({"languages":["en","pt","ru"],"strings":[{"id":3,"en":"a","ru":"б"}]})")));

    const StringTableLoad load = t.loadFile(file);
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.count, 1u);
    EXPECT_EQ(t.ids(), std::vector<int>{3});
    EXPECT_EQ(t.get(3, kRu), "б");

    // A file that can't be read follows the same rule as a refused one: the error names it and the
    // rows loaded before stay.
    const StringTableLoad missing = t.loadFile(dir / "nope.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("nope.json: cannot be read"), std::string::npos) << missing.error;
    EXPECT_EQ(t.ids(), std::vector<int>{3});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvex
