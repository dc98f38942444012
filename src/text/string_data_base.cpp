/*
 * Keeps the scene's current language and answers static text lookups from one string table that
 * outlives the databases. The first live component claims `current`, takes its language from the
 * store or its own field, pushes it to the registered label sets, then loads the table. Lookups by
 * id read that table; slash-separated variants come from the text itself and need no table.
 */
#include "text/string_data_base.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "text/string_gui.h"

namespace tarvex {

namespace {

bool g_tableLoaded = false;

}  // namespace

StringTable& StringDataBase::Table() {
    static StringTable table = [] {
        StringTable t;
        t.setLogSink([](std::string_view line, int id) { Log::warn(std::string(line) + " (id " + std::to_string(id) + ")"); });
        return t;
    }();
    return table;
}

void StringDataBase::buildTable() {
    // the table file never changes while the game runs: every later database finds it built
    if (g_tableLoaded) return;
    // A failed load leaves the flag false, so the next call tries again.
    const StringTableLoad r = Table().loadFile(StringTable::defaultFile());
    if (!r) {
        Log::error("StringDataBase: " + r.error);
        return;
    }
    g_tableLoaded = true;
}

void StringDataBase::awake() {
    // A second database stops here, leaving the live one's language and label sets alone.
    if (current && current != this) return;
    current = this;
    SettingsStore& s = world().settings();
    if (s.hasKey("CurrentLanguage")) setLanguage(s.getInt("CurrentLanguage", 0));
    else setLanguage(currentLanguage);
    if (updateGUI)
        for (const auto& g : stringGUIs)
            if (StringGUI* gui = g.get()) gui->setLanguage(currentLanguage);
    buildTable();
}

void StringDataBase::onDestroy() {
    // Destroying a duplicate must not unhook the live database.
    if (current == this) current = nullptr;
}

void StringDataBase::setLanguage(int select) { currentLanguage = static_cast<Languages>(clampLanguage(select)); }

std::string StringDataBase::GetString(int stringCode) {
    if (!current) return {};
    return std::string(Table().get(stringCode, current->currentLanguage));
}

std::string StringDataBase::GetString(const std::string& raw) {
    if (!current) return raw;
    // Only the piece before the first slash is parsed: "12/Yes" looks up id 12, while "0" comes
    // back as text.
    if (auto id = parseStringId(raw)) return GetString(*id);
    return raw;
}

std::string StringDataBase::GetStringSplit(const std::string& raw) {
    tempSplit.clear();
    size_t start = 0;
    for (;;) {
        const size_t slash = raw.find('/', start);
        tempSplit.push_back(raw.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Taken from `splitVariant`, not from `tempSplit`, because it falls back to the first piece
    // when the language has none.
    tempString = std::string(splitVariant(raw, CurrentLanguage()));
    return tempString;
}

void StringDataBase::SetLanguage(int select) {
    if (current) current->setLanguage(select);
}

int StringDataBase::CurrentLanguage() { return current ? clampLanguage(current->currentLanguage) : 0; }

void StringDataBase::describe(ClassInfo<StringDataBase>& c) {
    c.field("currentLanguage", &StringDataBase::currentLanguage).field("updateGUI", &StringDataBase::updateGUI)
        .field("stringGUIs", &StringDataBase::stringGUIs).method("setLanguage", &StringDataBase::setLanguage);
}

TARVEX_COMPONENT(StringDataBase);

}  // namespace tarvex
