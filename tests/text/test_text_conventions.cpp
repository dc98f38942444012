// The text conventions of scene data: numbers, "/" variants, narrator prefixes, per-language lists.
#include <gtest/gtest.h>

#include <climits>

#include "text/string_table.h"

namespace tarvex {
namespace {

TEST(ParseInt32, ReadsSignedDecimalsWithSurroundingSpaceOnly) {
    struct Case {
        const char* text;
        std::optional<int> want;
    };
    // The limits are tested on both sides: 2147483647 is read, while 2147483648 gives no value
    // instead of wrapping round. Space may surround the number but not follow its sign, so "+ 1"
    // is refused. Leading zeros don't mean octal: "007" is 7.
    const Case cases[] = {
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"  7\t", 7},
        {"\n42\r\n", 42},
        {"007", 7},
        {"0", 0},
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"+ 1", std::nullopt},
        {"1 2", std::nullopt},
        {"12abc", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"Hello", std::nullopt},
    };
    // Comparing optionals keeps a parsed 0 apart from no number at all.
    for (const Case& c : cases) EXPECT_EQ(parseInt32(c.text), c.want) << '"' << c.text << '"';
}

TEST(ParseStringId, TakesThePartBeforeTheFirstSlashAndRefusesZero) {
    struct Case {
        const char* raw;
        std::optional<int> want;
    };
    // "/12" fails because the part before the slash is empty; the 12 after it is never considered.
    // Zero is refused even though it parses, while -5 passes, so a negative id is left for the
    // table lookup to miss.
    const Case cases[] = {
        {"12", 12},
        {"12/", 12},
        {"12/Game Saved/Jogo Salvo", 12},
        {" 56 /x", 56},
        {"-5", -5},
        {"0", std::nullopt},
        {"0/12", std::nullopt},
        {"/12", std::nullopt},
        {"", std::nullopt},
        {"Get Ready.../Pista Quente...", std::nullopt},
        {"12 apples", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseStringId(c.raw), c.want) << '"' << c.raw << '"';
}

TEST(SplitVariant, PicksTheLanguagePieceOrTheFirst) {
    struct Case {
        const char* raw;
        int language;
        const char* want;
    };
    // Only a piece that doesn't exist falls back to the first. "a/b/" has three pieces, the last
    // one empty, so language 2 shows nothing and not "a". "a/b/c/d" does have a fourth piece, but
    // 3 is no language, so it reads as English and gives "a".
    const Case cases[] = {
        {"Get Ready.../Pista Quente...", 0, "Get Ready..."},
        {"Get Ready.../Pista Quente...", 1, "Pista Quente..."},
        {"Get Ready.../Pista Quente...", 2, "Get Ready..."},  // fewer variants: the first
        {"Yes/Sim/Да", 0, "Yes"},
        {"Yes/Sim/Да", 1, "Sim"},
        {"Yes/Sim/Да", 2, "Да"},
        {"No slash here", 0, "No slash here"},
        {"No slash here", 1, "No slash here"},
        {"No slash here", 2, "No slash here"},
        {"", 2, ""},
        // empty pieces count as variants
        {"a//c", 1, ""},
        {"a//c", 2, "c"},
        {"a/b/", 2, ""},
        {"/b", 0, ""},
        {"/", 1, ""},
        // more pieces than languages: the extra ones are never shown
        {"a/b/c/d", 2, "c"},
        // a language index out of range reads as English
        {"Yes/Sim/Да", 3, "Yes"},
        {"Yes/Sim/Да", -1, "Yes"},
        {"a/b/c/d", 3, "a"},
        {"Yes/Sim/Да", INT_MIN, "Yes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitVariant(c.raw, c.language), c.want) << '"' << c.raw << "\" in " << c.language;
    }
}

TEST(NarratorPrefix, ReadsThreeCharactersAsTheNarrator) {
    struct Case {
        const char* raw;
        bool parsed;
        int narrator;
        const char* text;
    };
    // The prefix is exactly three characters, so "+0112" is narrator 1 with the text "12" and not
    // narrator 112. The sign is optional, as in "002Hello", and a slash in the rest is left for a
    // later step.
    const Case cases[] = {
        {"+01Hit!", true, 1, "Hit!"},
        {"-02Be quick...", true, -2, "Be quick..."},
        {"+00Hello", true, 0, "Hello"},
        {"-00Hello", true, 0, "Hello"},
        {"002Hello", true, 2, "Hello"},
        {"+01Get Ready.../Pista Quente...", true, 1, "Get Ready.../Pista Quente..."},
        {"+0112", true, 1, "12"},
        {"+01", true, 1, ""},
        {" 01x", true, 1, "x"},
        // no valid prefix: the owner's narrator and the whole text
        {"Hit!", false, 7, "Hit!"},
        {"+1", false, 7, "+1"},
        {"", false, 7, ""},
        {"+aHello", false, 7, "+aHello"},
        {"Пр", false, 7, "Пр"},  // four bytes, but no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(parseNarratorPrefix(c.raw).has_value(), c.parsed);
        // The 7 stands for the owner's narrator. No prefix in the rows yields 7, so seeing it
        // proves the fallback was taken.
        const NarratorText split = splitNarrator(c.raw, 7);
        EXPECT_EQ(split.narrator, c.narrator);
        EXPECT_EQ(split.text, c.text);
    }
}

TEST(PickLanguageSlot, FollowsTheCurrentLanguageAndFallsBackToTheFirst) {
    struct Case {
        // -1 follows the current language; 0 or more names a slot directly.
        int index;
        int current;
        std::size_t count;
        std::optional<std::size_t> want;
    };
    // With two slots and current language 2, index -1 asks for slot 2, which doesn't exist, so
    // slot 0 is used. With no slots there is no first one to fall back to, and the result is
    // empty.
    const Case cases[] = {
        {-1, 2, 2, 0},  // two sprites, Russian: the first sprite
        {-1, 1, 2, 1},
        {-1, 2, 3, 2},
        {1, 0, 3, 1},
        {5, 0, 3, 0},
        {-1, 9, 3, 0},   // a stored language out of range reads as English
        {-2, 1, 3, 0},   // never a negative index
        {INT_MIN, 1, 3, 0},
        {0, 0, 0, std::nullopt},
        {-1, 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickLanguageSlot(c.index, c.current, c.count), c.want)
            << c.index << ", current " << c.current << ", count " << c.count;
    }
}

}  // namespace
}  // namespace tarvex
