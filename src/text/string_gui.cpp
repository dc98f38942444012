/*
 * Writes per-language string lists into a set of labels and captures the labels' present texts
 * back into those lists. Enabling runs up to three steps in order: capture, registration with the
 * database, then applying a language, so the last step already shows freshly captured lists.
 * Capture and registration are one-shot, because each clears its own request flag.
 */
#include "text/string_gui.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "text/string_data_base.h"

namespace tarvex {

void StringGUI::setLanguage(int select) {
    if (select < 0 || static_cast<size_t>(select) >= stringLanguages.size()) return;
    const std::vector<std::string>& strings = stringLanguages[static_cast<size_t>(select)].strings;
    for (size_t i = 0; i < texts.size(); ++i) {
        Text* t = texts[i].get();
        if (!t) {
            // A null label is skipped but keeps its index, so the labels after it still get their
            // own strings.
            Log::warn("StringGUI null em i = " + std::to_string(i));
            continue;
        }
        // a list shorter than the labels leaves the rest as they are
        if (i < strings.size()) t->text = strings[i];
    }
}

void StringGUI::UpdateAllStringGUIs(int select) {
    World* w = World::current();
    if (!w) return;
    for (StringGUI* g : w->findObjectsOfType<StringGUI>(true))
        if (g->isActive) g->setLanguage(select);
}

std::vector<std::string> StringGUI::currentTexts() const {
    // Sized to `texts` up front: a null label yields an empty string and the result stays parallel
    // to the labels.
    std::vector<std::string> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        if (const Text* t = texts[i].get()) out[i] = t->text;
    return out;
}

void StringGUI::setAllLanguagesContext() {
    const auto now = currentTexts();
    // The list only grows; languages beyond the known count are kept and overwritten too.
    if (stringLanguages.size() < kLanguageCount) stringLanguages.resize(kLanguageCount);
    for (auto& l : stringLanguages) l.strings = now;
}

void StringGUI::getCurrentContext() {
    if (contextIndex < 0 || contextIndex >= kLanguageCount) return;
    // With `contextIndex` 2 and no lists yet, this grows to three. Languages 0 and 1 get empty
    // lists, and applying those changes no label.
    if (stringLanguages.size() <= static_cast<size_t>(contextIndex)) stringLanguages.resize(static_cast<size_t>(contextIndex) + 1);
    stringLanguages[static_cast<size_t>(contextIndex)].strings = currentTexts();
}

void StringGUI::applyContext() { setLanguage(contextIndex); }

void StringGUI::onEnable() {
    if (isActive && enabled() && getFromCurrentGUI) {
        const auto now = currentTexts();
        if (stringLanguages.size() < kLanguageCount) stringLanguages.resize(kLanguageCount);
        for (size_t lang = 0; lang < stringLanguages.size(); ++lang) {
            auto& strings = stringLanguages[lang].strings;
            // Every language is reset to one empty string per label, replacing what it held; only
            // language 0 is refilled unless `setForAllLanguages` is set.
            strings.assign(texts.size(), std::string());
            if (lang == 0 || setForAllLanguages) {
                for (size_t i = 0; i < texts.size(); ++i) {
                    strings[i] = now[i];
                    if (lang > 0)
                        if (const Text* t = texts[i].get())
                            if (const Transform* p = t->transform().parent())
                                Log::info("Adicionado -> " + p->gameObject().name);
                }
            }
        }
        // Cleared so that the next enable does not overwrite the lists with whatever language the
        // labels show by then.
        getFromCurrentGUI = false;
        setForAllLanguages = false;
        Log::info(gameObject().name + " -> StringGUI Updated / Total = " + std::to_string(texts.size()));
    }
    if (enabled() && updateControl) {
        updateControl = false;
        if (StringDataBase* db = stringDataBase.get()) {
            // Rebuilt from scratch, so running the step again cannot register a set twice. The
            // search includes inactive objects, but sets with `isActive` off are left out.
            db->stringGUIs.clear();
            for (StringGUI* g : world().findObjectsOfType<StringGUI>(true)) {
                if (!g->isActive) continue;
                db->stringGUIs.emplace_back(g);
                Log::info("Adicionado -> " + g->gameObject().name);
            }
            Log::info("Control StringDataBase - Atualizado / Total = " + std::to_string(db->stringGUIs.size()));
        } else {
            Log::warn("Não foi especificado o Control de StringDataBase!");
        }
    }
    if (onEnableUpdate) {
        SettingsStore& s = world().settings();
        int lang = 0;
        // The store comes first, so a saved choice applies even when no database is live yet; with
        // neither, language 0 is used.
        if (s.hasKey("CurrentLanguage")) lang = clampLanguage(s.getInt("CurrentLanguage", 0));
        else if (StringDataBase::current) lang = StringDataBase::CurrentLanguage();
        setLanguage(lang);
    }
}

TARVEX_COMPONENT(StringGUI);

}  // namespace tarvex
