#pragma once
// The localized string table of the scene, with English fallback. Static lookups answer from the
// live database; without one they return empty texts (and the raw text for the text lookups; the
// variant lookup then gives the English variant).
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "text/string_table.h"

namespace tarvex {

class StringGUI;

class StringDataBase : public Component {
public:
    enum Languages : int { English = 0, Portugues = 1, Russian = 2 };

    static inline StringDataBase* current = nullptr;
    /// Scratch result and split of the last variant lookup.
    static inline std::string tempString;
    static inline std::vector<std::string> tempSplit;

    Languages currentLanguage = English;
    bool updateGUI = true;                 ///< when created, push the language into `stringGUIs`
    std::vector<Ref<StringGUI>> stringGUIs;  ///< registered localized label sets

    /// Text of the id in the current language, with English fallback.
    static std::string GetString(int stringCode);
    /// A text that is only a number stands for that id; any other text comes back unchanged.
    static std::string GetString(const std::string& stringCodeRaw);
    /// The current language's piece of a "English/Português/Русский" text.
    static std::string GetStringSplit(const std::string& stringCodeRaw);
    static void SetLanguage(int select);
    /// 0 English, 1 Portuguese, 2 Russian (0 without a live database).
    static int CurrentLanguage();
    /// The table shared by every database of the run, loaded from assets/text/strings.json by the
    /// first database created.
    static StringTable& Table();
    /// Loads the shared table from its file once (a later call does nothing); the loading screen
    /// reads it before any database exists.
    static void buildTable();

    /// Sets the language; anything but 0, 1, 2 means English.
    void setLanguage(int select);

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<StringDataBase>& c);
};

}  // namespace tarvex
