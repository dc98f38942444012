/*
 * Exercises the component side of the localized texts inside a small World: the static lookups of
 * StringDataBase, the label sets of StringGUI, and the image and sprite pickers. Lookups reach
 * their table through the static StringDataBase::current, which is filled when the component is
 * added and emptied when that object dies. The chosen language is shared state too, so a call sees
 * whatever SetLanguage or the stored "CurrentLanguage" setting left behind. Log output is caught
 * through the static Log sink and compared with expected lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "text/image_language.h"
#include "text/sprite_language.h"
#include "text/string_data_base.h"
#include "text/string_gui.h"

using namespace tarvex;

namespace {

/// Collects the engine log while alive.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        // The lambda keeps this, so a collector must stay at its address while registered. Each
        // line is copied because the view need not outlive the call.
        Log::setSink([this](Log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    // Without this the sink would point at a dead object. It clears the sink instead of restoring
    // an earlier one, so ending a nested collector would also silence the outer one.
    ~LogLines() { Log::setSink(nullptr); }
    bool has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

class StringDataBaseTest : public ::testing::Test {
protected:
    // Tests may drop the returned pointer, since the static lookups find the database through
    // current.
    StringDataBase* makeDb() { return w.createObject("Strings")->addComponent<StringDataBase>(); }
    World w;
};

}  // namespace

TEST_F(StringDataBaseTest, LooksUpInEachLanguageAndFallsBackToEnglish) {
    makeDb();
    struct Case {
        int language, id;
        const char* text;
        const char* log;  ///< expected log line, or null
    };
    // Id 82 in Portuguese keeps its slash, because a lookup by id doesn't split. Id 666 falls back
    // to English with one message, while id 17 has no English either and gives an empty text with
    // another.
    const Case cases[] = {
        {0, 50, "Out of Ammo!", nullptr},
        {1, 50, "Acabou a Munição", nullptr},
        {2, 50, "Патронов Нет!", nullptr},
        {2, 82, "Пластину Попал!", nullptr},
        {1, 82, "Plate Hit!/Placa Atingida!", nullptr},
        {1, 666, " - 666 English - ", "String não Encontrada -> Mandando English Default"},
        {0, 17, "", "String não Encontrada no StringDataBase!!"},
        {2, 17, "", "String não Encontrada no StringDataBase!!"},
    };
    for (const Case& c : cases) {
        // Made anew for each row and before SetLanguage, so the emptiness check also covers
        // anything logged by the language switch.
        LogLines log;
        StringDataBase::SetLanguage(c.language);
        EXPECT_EQ(StringDataBase::GetString(c.id), c.text) << c.language << "/" << c.id;
        if (c.log) EXPECT_TRUE(log.has(c.log)) << c.id;
        else EXPECT_TRUE(log.lines.empty()) << c.id;
    }
}

TEST_F(StringDataBaseTest, NumberTextsAndLanguageVariants) {
    makeDb();
    struct Case {
        int language;
        const char* raw;
        const char* byId;   ///< GetString(string)
        const char* split;  ///< GetStringSplit
    };
    // " 12 /x" in language 1 shows the difference: byId reads the number before the slash and
    // finds "Jogo Salvo", while split cuts at the slash and takes piece 1, "x". Zero is no id, so
    // "0" stays text. "a//c" has three pieces, the middle one empty.
    const Case cases[] = {
        {0, "12", "Game Saved", "12"},
        {0, "12/whatever", "Game Saved", "12"},
        {1, " 12 /x", "Jogo Salvo", "x"},
        {0, "0", "0", "0"},
        {0, "Hello", "Hello", "Hello"},
        {0, "Get Ready.../Pista Quente...", "Get Ready.../Pista Quente...", "Get Ready..."},
        {1, "Get Ready.../Pista Quente...", "Get Ready.../Pista Quente...", "Pista Quente..."},
        {2, "Get Ready.../Pista Quente...", "Get Ready.../Pista Quente...", "Get Ready..."},
        {2, "a//c", "a//c", "c"},
        {1, "a//c", "a//c", ""},
    };
    for (const Case& c : cases) {
        StringDataBase::SetLanguage(c.language);
        EXPECT_EQ(StringDataBase::GetString(std::string(c.raw)), c.byId) << c.raw;
        EXPECT_EQ(StringDataBase::GetStringSplit(c.raw), c.split) << c.raw;
    }
    StringDataBase::SetLanguage(0);
    // The split leaves its pieces in the static tempSplit and the chosen one in tempString. Coming
    // after the loop, the exact match with three pieces also shows that no earlier ones remain.
    StringDataBase::GetStringSplit("a/b/c");
    EXPECT_EQ(StringDataBase::tempSplit, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(StringDataBase::tempString, "a");
}

TEST_F(StringDataBaseTest, TakesTheStoredLanguageAndMendsOneOutOfRange) {
    // Pairs of stored and expected language. The valid indices are 0 to 2; 3, -1 and 99 become 0.
    const std::pair<int, int> cases[] = {{2, 2}, {1, 1}, {0, 0}, {3, 0}, {-1, 0}, {99, 0}};
    for (auto [stored, expected] : cases) {
        // Each row needs its own World: the first database stays current, so the previous one must
        // be gone before the next can take its place. The setting is written before the component
        // is added, because it is read at that point.
        World world;
        world.settings().setInt("CurrentLanguage", stored);
        auto* db = world.createObject("Strings")->addComponent<StringDataBase>();
        EXPECT_EQ(StringDataBase::current, db);
        EXPECT_EQ(StringDataBase::CurrentLanguage(), expected) << stored;
        StringDataBase::SetLanguage(stored);
        EXPECT_EQ(StringDataBase::CurrentLanguage(), expected) << stored;
        EXPECT_NO_FATAL_FAILURE(StringDataBase::GetString(1));
    }
}

TEST_F(StringDataBaseTest, TheFirstDatabaseStaysCurrentAndLookupsWithoutOneAreQuiet) {
    // With no database, an id gives an empty text and "50" comes back as written. Splitting needs
    // no table, and the language reads as 0, hence "a".
    EXPECT_EQ(StringDataBase::GetString(50), "");
    EXPECT_EQ(StringDataBase::GetString(std::string("50")), "50");
    EXPECT_EQ(StringDataBase::GetStringSplit("a/b"), "a");
    EXPECT_EQ(StringDataBase::CurrentLanguage(), 0);
    StringDataBase* first = makeDb();
    makeDb();
    EXPECT_EQ(StringDataBase::current, first);
    // The second database is still alive after this, yet current becomes null: it is not promoted
    // in place of the first.
    w.destroy(&first->gameObject());
    w.step(0.02f);
    EXPECT_EQ(StringDataBase::current, nullptr);
}

TEST_F(StringDataBaseTest, StringGUIsSwapTheirLabels) {
    GameObject* panel = w.createObject("Panel");
    auto* a = w.createObject("A", &panel->transform())->addComponent<Text>();
    auto* b = w.createObject("B", &panel->transform())->addComponent<Text>();
    auto* gui = panel->addComponent<StringGUI>();
    gui->isActive = true;
    gui->texts = {a, b, nullptr};
    // The outer index is the language, the inner one the position in texts. The third list has one
    // entry, so only the first label can change.
    gui->stringLanguages = {{{"Play", "Quit"}}, {{"Jogar", "Sair"}}, {{"Играть"}}};

    LogLines log;
    gui->setLanguage(1);
    EXPECT_EQ(a->text, "Jogar");
    EXPECT_EQ(b->text, "Sair");
    EXPECT_TRUE(log.has("StringGUI null em i = 2"));
    gui->setLanguage(2);  // a shorter list leaves the rest alone
    EXPECT_EQ(a->text, "Играть");
    EXPECT_EQ(b->text, "Sair");
    // Languages without a list change nothing here, unlike the database, which turns them into 0.
    gui->setLanguage(3);
    gui->setLanguage(-1);
    EXPECT_EQ(a->text, "Играть");

    panel->setActive(false);  // inactive sets switch too
    StringGUI::UpdateAllStringGUIs(0);
    EXPECT_EQ(a->text, "Play");
    // This flag belongs to the component and decides whether UpdateAllStringGUIs reaches it,
    // whatever the active state of its GameObject.
    gui->isActive = false;
    StringGUI::UpdateAllStringGUIs(1);
    EXPECT_EQ(a->text, "Play");
}

TEST_F(StringDataBaseTest, AStringGUIAppliesTheStoredLanguageWhenEnabledAndCapturesItsLabels) {
    w.settings().setInt("CurrentLanguage", 1);
    GameObject* panel = w.createObject("Panel");
    // Kept inactive while the fields are set, so that enabling it below runs with the full
    // configuration.
    panel->setActive(false);
    auto* label = w.createObject("Label", &panel->transform())->addComponent<Text>();
    label->text = "Start";
    auto* gui = panel->addComponent<StringGUI>();
    gui->isActive = true;
    gui->getFromCurrentGUI = true;
    gui->setForAllLanguages = true;
    gui->texts = {label};
    panel->setActive(true);
    ASSERT_EQ(gui->stringLanguages.size(), 3u);
    for (const auto& l : gui->stringLanguages) EXPECT_EQ(l.strings, (std::vector<std::string>{"Start"}));
    // The capture clears its own flag. Otherwise enabling the panel again would overwrite the
    // edited Portuguese list with the label's "Start".
    EXPECT_FALSE(gui->getFromCurrentGUI);

    gui->stringLanguages[1].strings = {"Começar"};
    gui->onEnableUpdate = true;
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(label->text, "Começar");
}

TEST_F(StringDataBaseTest, TheDatabasePushesItsLanguageIntoRegisteredLabelsWhenCreated) {
    w.settings().setInt("CurrentLanguage", 2);
    auto* label = w.createObject("Label")->addComponent<Text>();
    auto* gui = label->gameObject().addComponent<StringGUI>();
    gui->texts = {label};
    gui->stringLanguages = {{{"Yes"}}, {{"Sim"}}, {{"Да"}}};
    GameObject* dbObject = w.createObject("Strings");
    // The database must not start before stringGUIs is filled, as the push into the labels happens
    // on activation.
    dbObject->setActive(false);
    auto* db = dbObject->addComponent<StringDataBase>();
    db->stringGUIs = {gui};
    dbObject->setActive(true);
    EXPECT_EQ(label->text, "Да");
}

TEST_F(StringDataBaseTest, LocalizedImagesAndSpritesPickTheirLanguageOrTheFirst) {
    makeDb();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvex_sprite_language";
    std::filesystem::create_directories(dir);
    for (const char* name : {"sign_en.png", "sign_pt.png"}) std::ofstream(dir / name) << "not decoded here";

    auto* img = w.createObject("Sign")->addComponent<Image>();
    auto* il = img->gameObject().addComponent<ImageLanguage>();
    const auto en = Sprite::make("en"), pt = Sprite::make("pt");
    il->sprites = {en, pt};
    auto* sr = w.createObject("Board")->addComponent<SpriteRenderer>();
    auto* sl = sr->gameObject().addComponent<SpriteLanguage>();
    sl->pathName = dir.string();
    // One name lacks its extension and still finds sign_en.png; the sprite's path keeps the name
    // as written.
    sl->sprites = {"sign_en", "sign_pt.png"};

    struct Case {
        int language, index;
        std::shared_ptr<Sprite> image;
        const char* sprite;
    };
    // Index -1 follows the current language and 0 or more picks a slot directly, so {0, 1} gives
    // the Portuguese entry while English is set. A slot that doesn't exist, such as language 2 of
    // two sprites, index 5 or index -7, gives the first.
    const Case cases[] = {{1, -1, pt, "sign_pt.png"}, {2, -1, en, "sign_en"}, {0, 1, pt, "sign_pt.png"},
                          {0, 5, en, "sign_en"},      {1, -7, en, "sign_en"}};
    for (const Case& c : cases) {
        StringDataBase::SetLanguage(c.language);
        il->updateImage(c.index);
        sl->updateSprite(c.index);
        EXPECT_EQ(img->sprite, c.image) << c.language << " " << c.index;
        // Fatal on purpose, since the next check dereferences the sprite.
        ASSERT_TRUE(sr->sprite) << c.language << " " << c.index;
        EXPECT_EQ(sr->sprite->path, dir.string() + "/" + c.sprite);
    }

    // a missing sprite leaves the image; a name that loads nothing clears the renderer
    il->sprites = {en, nullptr};
    sl->sprites = {"sign_en", "missing"};
    il->updateImage(1);
    sl->updateSprite(1);
    EXPECT_EQ(img->sprite, en);
    EXPECT_EQ(sr->sprite, nullptr);

    // the switches of the settings reach inactive objects that take part
    il->isActive = sl->isActive = true;
    img->gameObject().setActive(false);
    il->sprites = {en, pt};
    ImageLanguage::UpdateAll(1);
    // The list still ends in "missing" and the current language is still 1, so the sprite returns
    // only if the argument 0 is what counts.
    SpriteLanguage::UpdateAllSprites(0);
    EXPECT_EQ(img->sprite, pt);
    EXPECT_EQ(sr->sprite->path, dir.string() + "/sign_en");
    std::filesystem::remove_all(dir);
}
