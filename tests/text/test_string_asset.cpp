// The game's string table file: every id present, the texts quoted elsewhere in the game's
// documents exactly as quoted, and a Portuguese and Russian text wherever the row has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "text/string_table.h"

namespace tarvex {
namespace {

// The language numbers the table is asked with. They also choose the part of a text with variants,
// as in the plate row test at the end.
constexpr int kEn = 0, kPt = 1, kRu = 2;

// The texts are views of string literals, which live as long as the program, so the rows own
// nothing and the array can be constexpr.
struct EnglishRow {
    int id;
    std::string_view en;
};

// Every id of the table with its English text.
constexpr EnglishRow kEnglish[] = {
    {0, ""},
    {1, "English"},
    {2, "Testing English"},
    {3, "It's too far..."},
    {4, "I should get closer..."},
    {5, "Nothing..."},
    {6, "Doesn't work..."},
    {7, "Better not..."},
    {8, "Nothing Happens..."},
    {9, "Do it for what?!"},
    {10, "Use "},
    {11, " with "},
    {12, "Game Saved"},
    {13, "Game Loaded"},
    {14, "SAVE\nGAME"},
    {15, "LOAD\nGAME"},
    {16, " - EMPTY - "},
    {20, "Loading..."},
    {50, "Out of Ammo!"},
    {51, "Reloading..."},
    {52, "Selected: Single Shot"},
    {53, "Selected: Burst Mode"},
    {54, "Selected: Full Auto"},
    {55, "BulletHoles Cleared"},
    {56, "Miss!"},
    {57, "Not Enough Money!"},
    {58, "Not Enough Ammo!\nBuy more Ammo or\nSelect another Weapon"},
    {59, "You don't have a Weapon!\nSelect one and come back"},
    {60, "Bullseye! +5"},
    {61, "Yellow Hit! +3"},
    {62, "Black Hit! +2"},
    {63, "Hit! +1"},
    {64, "Hit!"},
    {65, "Hostage Hit! -5"},
    {66, "Girl Hit! -5"},
    {67, "Gong Hit!"},
    {68, "HeadShot! +5"},
    {69, "Alpha! +5"},
    {70, "Bravo! +3"},
    {71, "Charlie! +2"},
    {72, "Delta! +1"},
    {73, "Bottle Hit!"},
    {74, "Small Duck Hit!"},
    {75, "Turkey Hit!"},
    {76, "Barrel Hit!"},
    {77, "GasBottle Hit!"},
    {78, "Duck Hit!"},
    {79, "Goat Hit!"},
    {80, "Bufallo Hit!"},
    {81, "Pig Hit!"},
    {82, "Plate Hit!/Placa Atingida!"},
    {83, "Cowboy Hit!"},
    {84, "Mig Hit!"},
    {85, "Target at "},
    {86, "Final Score = "},
    {87, "Precision: "},
    {100, "Drill finished..."},
    {101, "Get Ready..."},
    {102, "Welcome to the Basic Shooting drill"},
    {103, "Shoot the target until you run out of ammo"},
    {104, "Then reload your weapon and shoot again"},
    {105, "Target at 10m\nShoot until ammo runs out"},
    {106, "Target at 10m in Motion\nShoot until ammo runs out"},
    {107, "Target at 15m in Motion\nShoot until ammo runs out"},
    {108, "Target at 30m in Motion\nShoot until ammo runs out"},
    {109, "Basic Precision Shooting Drill"},
    {110, "Each impact point has a different score depending on accuracy"},
    {111, "Basic Precision Shooting Drill\nTarget at 30m"},
    {112, "Basic Precision Shooting Drill\nTarget at 30m in Motion"},
    {113, "Precision Shooting Drill\nTarget at 50m"},
    {114, "Precision Shooting Drill\nTarget at 50m in Motion"},
    {115, "Dynamic Shooting Drill\nHit as many targets as possible in 60s"},
    {116, "Precision Shooting Drill\nTarget at 75m"},
    {117, "Precision Shooting Drill\nTarget at 100m"},
    {118, "Precision Shooting Drill\nTarget at 100m in Motion"},
    {150, "DuelingTree\nFlip each plate to the left side to complete the drill"},
    {151, "Drop the targets on the ground and hit each board Once to complete the objective"},
    {152, "Drop the targets on the ground to complete the objective"},
    {153, "Target at 50m"},
    {154, "Target at 75m"},
    {155, "Target at 100m"},
    {156, "Target at 150m"},
    {157, "Target at 200m"},
    {158, "Target at 250m"},
    {159, "Target at 300m"},
    {160, "Target at 350m"},
    {161, "Target at 400m"},
    {162, "Target at 450m"},
    {163, "Target at 500m"},
    {180, "Quick Precision Shooting\nHit the Target 2 times in 15s"},
    {181, "Quick Precision Shooting\nTarget at 50m in Motion"},
    {182, "Hit the Target 2 times in 15s\nEach impact point has a different score"},
    {183, "NATO Silhouette Targets"},
    {184, "NATO Silhouette Targets\nTarget at 100m"},
    {185, "NATO Silhouette Targets\nTarget at 50-200m"},
    {186, "NATO Silhouette Targets\nTarget at 125m in Motion"},
    {187, "Hostage Targets\nHit as many bad guys as you can while avoiding the innocents"},
    {188, "Quick Precision Shooting\nHit the Target 2 times in 30s"},
    {189, "Precision Shooting\nTarget at 50m in Motion"},
    {190, "Hit the Target 3 times in 15s\nEach impact point has a different score"},
    {191, "Hit the Target 2 times in 60s\nEach impact point has a different score"},
    {200, "Hit the Gong 3 times\nTarget at 100m"},
    {201, "Hit the Gong 3 times\nTarget at 150m"},
    {202, "Hit the Gong 3 times\nTarget at 200m"},
    {203, "Hit the Gong 3 times\nTarget at 250m"},
    {204, "Hit the Gong 3 times\nTarget at 300m"},
    {205, "You must explode the Gas Bottle\nTarget at 150m"},
    {206, "You must explode the Gas Bottle\nTarget at 300m"},
    {207, "Your weapon must have enough power to penetrate it at that distance"},
    {210, "Precision Shooting\nTarget at 100m"},
    {211, "Precision Shooting\nTarget at 200m"},
    {212, "Precision Shooting\nTarget at 300m"},
    {213, "You must drop the Bottle on the floor without hitting the Barrel"},
    {214, "Hit the Gong 3 times\nTarget at 400m"},
    {215, "Hit the Gong 3 times\nTarget at 400m with Wind NW"},
    {216, "Hit the Gong 3 times\nTarget at 500m"},
    {217, "Hit the Gong 3 times\nTarget at 500m with Wind SE"},
    {220, "NATO Silhouette Targets\nTarget at 200-500m"},
    {221, "NATO Silhouette Targets\nTarget at 200-500m in Motion"},
    {222, "NATO Silhouette Targets\nTarget at 200-500m with Wind SW"},
    {225, "Precision Shooting\nTarget at 300m"},
    {226, "Precision Shooting\nTarget at 400m"},
    {227, "Precision Shooting\nTarget at 500m"},
    {228, "Precision Shooting\nTarget at 500m with Wind SW"},
    {230, "Hit the Target 3 times in 60s\nEach impact point has a different score"},
    {231, "Shoot down the 3 Migs flying over this area"},
    // the weapons' display names on the HUD
    {300, "Pistol"},
    {301, "Revolver"},
    {302, "Assault Rifle"},
    {303, "Submachine Gun"},
    {304, "Bolt-action Rifle"},
    {305, "Pump Shotgun"},
    {340, "#   x cm   y cm  zone        pts   time  split"},
    {341, "group"},
    {342, "mean radius"},
    {343, "extreme spread"},
    {344, "first shot"},
    {345, "hit factor"},
    {346, "miss"},
    {347, "hit"},
    {348, "at"},
    {370, "SHOT CARD"},
    {371, "x cm"},
    {372, "y cm"},
    {373, "zone"},
    {374, "pts"},
    {375, "time"},
    {376, "split"},
    {377, "circle"},
    {378, "best"},
    {379, "last five"},
    {380, "shots"},
    {381, "The shot history cannot be shown: "},
    {382, "no cards yet"},
    {900, "Elev"},
    {901, "Wind"},
    {902, "zero"},
    {903, "m/s wind from the left"},
    {904, "drop"},
    {905, "out of reach"},
    {906, "No sight on the weapon in hand."},
    {907, "m"},
    {908, "cm"},
    {909, "mil"},
    {910, "MOA"},
    {911, "wind"},
    {912, "come-up"},
    {913, "clicks"},
    {914, "Range card"},
    {290, "Achievement unlocked: "},
};

// Used where the exact translations matter. Rows outside this list are held only to the general
// rules of EveryRowIsTranslated, so their wording can change without touching this test.
struct FullRow {
    int id;
    std::string_view en, pt, ru;
};

// Rows whose three texts the messages, screens and hit zones rely on word for word.
constexpr FullRow kQuoted[] = {
    {1, "English", "Portugues", "Русский"},
    {3, "It's too far...", "Não alcanço...", "Это слишком далеко..."},
    {4, "I should get closer...", "Preciso chegar mais perto...", "Я должен подойти ближе..."},
    {12, "Game Saved", "Jogo Salvo", "Игра Сохранена"},
    {13, "Game Loaded", "Jogo Carregado", "Игра Загружена"},
    {14, "SAVE\nGAME", "SALVAR\nJOGO", "Сохранить\nИгру"},
    {15, "LOAD\nGAME", "CARREGAR\nJOGO", "Загрузить\nИгру"},
    {16, " - EMPTY - ", "- LIVRE -", "- Пустой -"},
    {50, "Out of Ammo!", "Acabou a Munição", "Патронов Нет!"},
    {51, "Reloading...", "Recarregando...", "Перезагрузка"},
    {52, "Selected: Single Shot", "Selecionado: Semi-Automático", "Одиночный Огонь Режим"},
    {53, "Selected: Burst Mode", "Selecionado: Modo Rajada", "Серийного Огня Режим"},
    {54, "Selected: Full Auto", "Selecionado: Modo Automático", "Автоматический Огонь Режим"},
    {55, "BulletHoles Cleared", "BulletHoles Limpos", "Пулевые Отверстия Очищены"},
    {56, "Miss!", "Errou!", "Промах!"},
    {57, "Not Enough Money!", "Dinheiro Insuficiente!", "Денег Недостаточно!"},
    {58, "Not Enough Ammo!\nBuy more Ammo or\nSelect another Weapon", "Munição Insuficiente!\nCompre mais Munição ou\nEscolha outra Arma.", "Патронов Недостаточно!\nКупите Больше или\nВыберите Другое Оружие"},
    {59, "You don't have a Weapon!\nSelect one and come back", "Sem Arma!\nEscolha uma e retorne", "Оружия Нет!\nВыберите Оружие и Вернитесь"},
    {60, "Bullseye! +5", "Na Mosca! +5", "Точку! +5!"},
    {61, "Yellow Hit! +3", "Amarelo! +3", "Желтый! +3"},
    {62, "Black Hit! +2", "Preto! +2", "Черный! +2"},
    {63, "Hit! +1", "Impacto! +1", "Попал! +1"},
    {64, "Hit!", "Impacto!", "Попал!"},
    {65, "Hostage Hit! -5", "Acertou Refém! -5!", "Попал Заложника! -5!"},
    {66, "Girl Hit! -5", "Acertou a Garotinha! -5", "Попал Девочку! -5"},
    {67, "Gong Hit!", "Impacto!", "Попал гонг!"},
    {68, "HeadShot! +5", "HeadShot! +5", "Голову! +5!"},
    {69, "Alpha! +5", "Alpha! +5", "Анна! +5!"},
    {70, "Bravo! +3", "Bravo! +3", "Борис! +3!"},
    {71, "Charlie! +2", "Charlie! +2", "Василий! +2"},
    {72, "Delta! +1", "Delta! +1", "Григорий! +1"},
    {73, "Bottle Hit!", "Garrafa Quebrada!", "Бутылка Разбил!"},
    {74, "Small Duck Hit!", "Pato Atingido!", "Утенока Попал!"},
    {75, "Turkey Hit!", "Peru Atingido!", "Индейку Попал!"},
    {76, "Barrel Hit!", "Barril Atingido!", "Бочку Попал!"},
    {77, "GasBottle Hit!", "Botijão Atingido!", "Попал Газовый Баллон!"},
    {78, "Duck Hit!", "Pato Atingido!", "Утку Попал!"},
    {79, "Goat Hit!", "Bode Atingido!", "Козу Попал!"},
    {80, "Bufallo Hit!", "Búfalo Atingido!", "Баффала Попал!"},
    {81, "Pig Hit!", "Porco Atingido!", "Свинью Попал!"},
    {82, "Plate Hit!/Placa Atingida!", "Plate Hit!/Placa Atingida!", "Пластину Попал!"},
    {83, "Cowboy Hit!", "Cowboy Atingido!", "Ковбоя Попал!"},
    {84, "Mig Hit!", "Mig Atingido!", "Миг Сбит!"},
    {85, "Target at ", "Alvo a ", "Цель на "},
    {86, "Final Score = ", "Pontuação Final = ", "Счет = "},
    {87, "Precision: ", "Precisão: ", "Точность: "},
    {100, "Drill finished...", "Exercício finalizado...", "Задача завершена..."},
    {101, "Get Ready...", "Pista Quente...", "Приготовься..."},
};

// Rows whose Portuguese text is the English one on purpose (names and variants kept as they stand).
const std::set<int> kPortugueseAsEnglish = {0, 68, 69, 70, 71, 72, 82, 371, 372, 374, 907, 908, 909, 910};

// Loads the table file once and shares it between the tests of the suite. They only read it, so
// their order does not matter; a test that changed the table would need one of its own.
class GameStringTable : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The load result converts to false on failure
    // and then carries the error text, which is printed with the assertion. The path comes from
    // defaultFile(), so the table examined is the one loaded by default and not a copy made for
    // the tests.
    static void SetUpTestSuite() {
        table = new StringTable();
        const StringTableLoad load = table->loadFile(StringTable::defaultFile());
        ASSERT_TRUE(load) << load.error;
    }
    // Runs once after the last test. The table was made with new and belongs to the suite, so it
    // is released here and the pointer is cleared.
    static void TearDownTestSuite() {
        delete table;
        table = nullptr;
    }

    // Static because the suite's set-up and tear-down are static functions and gtest makes a new
    // fixture object for each test; an ordinary member would be lost between them.
    static StringTable* table;
};
StringTable* GameStringTable::table = nullptr;

// Compares in both directions: each listed id must be in the table with its text, and the table
// may hold no id that is not listed. A new string therefore needs a row in kEnglish and a new
// count below, and, by the test of translations, a Portuguese and a Russian text as well.
TEST_F(GameStringTable, HoldsEveryIdWithItsEnglishText) {
    std::set<int> want;
    for (const EnglishRow& row : kEnglish) {
        want.insert(row.id);
        // Asked separately because the text alone does not prove that a row exists: the English
        // text of id 0 is empty.
        EXPECT_TRUE(table->has(row.id, kEn)) << "id " << row.id;
        EXPECT_EQ(table->lookup(row.id, kEn).text, row.en) << "id " << row.id;
    }
    // The set drops duplicates, so an id listed twice in kEnglish brings the size below the number
    // of rows. The fixed count also catches a row deleted from the list by accident.
    ASSERT_EQ(want.size(), 170u);
    // Added only now because it is not in kEnglish: the row has no translations and would fail
    // EveryRowIsTranslated, which walks that same list. Its English text is checked in
    // Id666IsEnglishOnly.
    want.insert(666);
    const auto ids = table->ids();
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), want);
}

// Checks the status as well as the text, because a lookup without a translation answers with the
// English one. For a row such as 68, where both languages read "HeadShot! +5", the text would
// match even if the Portuguese were missing; only Found tells the two apart.
TEST_F(GameStringTable, QuotedRowsMatchInAllThreeLanguages) {
    for (const FullRow& row : kQuoted) {
        // Adds the id to every failure message inside the loop body, which would otherwise name
        // only the line.
        SCOPED_TRACE("id " + std::to_string(row.id));
        EXPECT_EQ(table->lookup(row.id, kEn).text, row.en);
        EXPECT_EQ(table->lookup(row.id, kPt).text, row.pt);
        EXPECT_EQ(table->lookup(row.id, kRu).text, row.ru);
        EXPECT_EQ(table->lookup(row.id, kPt).status, LookupStatus::Found);
        EXPECT_EQ(table->lookup(row.id, kRu).status, LookupStatus::Found);
    }
}

// Applies general rules to every listed row: both translations exist, are not empty, differ from
// English where they should, and keep the same number of lines. No wording is compared with a
// fixed text here.
TEST_F(GameStringTable, EveryRowIsTranslated) {
    for (const EnglishRow& row : kEnglish) {
        SCOPED_TRACE("id " + std::to_string(row.id));
        // These come before the lookups because a missing translation would be answered in English
        // and then be judged as if it were one. As assertions they end the whole test at the first
        // gap, so later rows go unchecked until it is filled.
        ASSERT_TRUE(table->has(row.id, kPt));
        ASSERT_TRUE(table->has(row.id, kRu));
        // The lookup results are temporaries that are gone at the end of each line, so these views
        // count on the text being held by the table and not by the result.
        const std::string_view en = table->lookup(row.id, kEn).text;
        const std::string_view pt = table->lookup(row.id, kPt).text;
        // The scan for Latin letters further down goes byte by byte. That works on UTF-8, where
        // each byte of a Cyrillic letter lies outside the ASCII range and cannot be mistaken for
        // one. Digits, spaces and signs such as "+5" pass.
        const std::string_view ru = table->lookup(row.id, kRu).text;
        // Row 0 is empty in English and must be so in the other languages too. It has to leave the
        // loop here, since the checks that follow demand a text.
        if (row.id == 0) {
            EXPECT_TRUE(pt.empty() && ru.empty());
            continue;
        }
        EXPECT_FALSE(pt.empty());
        EXPECT_FALSE(ru.empty());
        // A Portuguese text equal to the English one usually means that the row was copied and
        // never translated. Rows where they are meant to agree must be listed in
        // kPortugueseAsEnglish, or they fail here.
        if (!kPortugueseAsEnglish.contains(row.id)) {
            EXPECT_NE(pt, en) << "Portuguese left in English";
        }
        // Russian is written in Cyrillic throughout: a Latin letter means an untranslated piece.
        EXPECT_TRUE(std::none_of(ru.begin(), ru.end(),
                                 [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
            << ru;
        // Drill descriptions are laid out line by line: every language keeps the lines.
        EXPECT_EQ(std::count(pt.begin(), pt.end(), '\n'), std::count(en.begin(), en.end(), '\n'));
        // Row 58, for example, has two line breaks in English, so its Russian text needs exactly
        // two as well.
        EXPECT_EQ(std::count(ru.begin(), ru.end(), '\n'), std::count(en.begin(), en.end(), '\n'));
    }
}

// These texts are glued to others without any separator, so a space lost in translation would run
// two words together: "Alvo a " and 50 would become "Alvo a50".
TEST_F(GameStringTable, FragmentsKeepTheSpacesTheyAreJoinedWith) {
    // "Use " + item + " with " + object; "Target at " + 50 + "m."; "Final Score = " + points
    for (int id : {10, 11, 85, 86, 87}) {
        // The English text serves as the pattern: "Use " has a space only at its end, " with " has
        // one on both sides. The rule is limited to these five ids because whole messages need not
        // follow it: row 16 starts with a space in English and without one in Portuguese.
        const std::string_view en = table->lookup(id, kEn).text;
        for (int language : {kPt, kRu}) {
            const std::string_view text = table->lookup(id, language).text;
            SCOPED_TRACE("id " + std::to_string(id) + " language " + std::to_string(language));
            // Compares whether a space is there, not the characters themselves, so the words may
            // begin and end differently in each language. front() and back() need a text that is
            // not empty; EveryRowIsTranslated is the test that demands this of the same rows.
            EXPECT_EQ(text.front() == ' ', en.front() == ' ');
            EXPECT_EQ(text.back() == ' ', en.back() == ' ');
        }
    }
}

// The one row that exercises the fallback in the real file. has() answers for the language asked
// and does not count the fallback, while lookup() still gives a text to show and says through its
// status that it is the English one.
TEST_F(GameStringTable, Id666IsEnglishOnly) {
    EXPECT_FALSE(table->has(666, kPt));
    EXPECT_FALSE(table->has(666, kRu));
    const StringLookup pt = table->lookup(666, kPt);
    EXPECT_EQ(pt.text, " - 666 English - ");
    EXPECT_EQ(pt.status, LookupStatus::EnglishFallback);
}

// The row holds both variants joined by a slash in its English text and again in its Portuguese
// one, so the string that getString returns still has to be split by language. Language 1 takes
// the part after the slash, language 0 the part before it. The Russian text has no slash and comes
// back whole.
TEST_F(GameStringTable, ThePlateHitRowShowsItsVariantWhenSplitAgain) {
    EXPECT_EQ(splitVariant(table->getString("82", kPt), kPt), "Placa Atingida!");
    EXPECT_EQ(splitVariant(table->getString("82", kEn), kEn), "Plate Hit!");
    EXPECT_EQ(splitVariant(table->getString("82", kRu), kRu), "Пластину Попал!");
}

}  // namespace
}  // namespace tarvex
