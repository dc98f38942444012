#pragma once
// Swaps the texts of a set of interface labels by language, from per-language lists set in the
// scene. Its capture and registration steps are editing aids that run once and switch off.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/ui/text.h"
#include "text/string_data_base.h"

namespace tarvex {

class StringGUI : public Component {
public:
    /// The texts of one language, parallel to `texts`.
    struct StringLanguages {
        std::vector<std::string> strings;
        static void describe(StructInfo<StringLanguages>& s) { s.field("strings", &StringLanguages::strings); }
    };

    int contextIndex = 0;             ///< language used by the editing operations
    bool getFromCurrentGUI = false;   ///< when enabled: copy the labels' texts into language 0
    bool setForAllLanguages = false;  ///< ... and into every language
    bool updateControl = false;       ///< when enabled: register every active set with `stringDataBase`
    Ref<StringDataBase> stringDataBase;
    bool isActive = false;            ///< takes part in the language switches
    bool onEnableUpdate = false;      ///< apply the stored language when enabled
    std::vector<Ref<Text>> texts;
    std::vector<StringLanguages> stringLanguages;  ///< index = language

    /// Puts the strings of language `select` into the labels; a language without a list does nothing.
    void setLanguage(int select);
    /// `setLanguage` on every set of the loaded scenes, inactive ones included, whose `isActive` is set.
    static void UpdateAllStringGUIs(int select);

    /// Editing: copies the labels' texts into every language.
    void setAllLanguagesContext();
    /// Editing: copies the labels' texts into language `contextIndex`.
    void getCurrentContext();
    /// Editing: applies language `contextIndex`.
    void applyContext();

    void onEnable() override;

    static void describe(ClassInfo<StringGUI>& c) {
        c.field("contextIndex", &StringGUI::contextIndex).field("getFromCurrentGUI", &StringGUI::getFromCurrentGUI)
            .field("setForAllLanguages", &StringGUI::setForAllLanguages).field("updateControl", &StringGUI::updateControl)
            .field("stringDataBase", &StringGUI::stringDataBase).field("isActive", &StringGUI::isActive)
            .field("onEnableUpdate", &StringGUI::onEnableUpdate).field("texts", &StringGUI::texts)
            .field("stringLanguages", &StringGUI::stringLanguages).method("setLanguage", &StringGUI::setLanguage)
            .method("setAllLanguagesContext", &StringGUI::setAllLanguagesContext)
            .method("getCurrentContext", &StringGUI::getCurrentContext).method("applyContext", &StringGUI::applyContext);
    }

private:
    std::vector<std::string> currentTexts() const;
};

}  // namespace tarvex
