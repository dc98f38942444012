/*
 * Turns the asset's JSON text into a SaveGameSystem and back, and builds the record a new game
 * starts from. loadAsset resolves the path, reads the text and hands it to parse, which checks
 * each key it finds and then fills the live record through newGameData. toJson writes the same
 * keys, but not the live record. A cache of weak pointers lets the users of one path share one
 * object, and so one live record.
 */
#include "save/save_game_system.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "save/save_file.h"

namespace tarvex {

namespace {
using Json = nlohmann::ordered_json;
// Also keeps the conversions of list sizes and positions to int in range.
constexpr std::size_t kMaxObjects = 1'000'000;
}  // namespace

Result<SaveGameSystem> SaveGameSystem::parse(std::string_view text) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested on
    // the next line.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Result<SaveGameSystem>::failure("not a JSON object");
    SaveGameSystem s;
    // A missing key keeps the member's default; only a key of the wrong type fails the whole
    // asset.
    if (j.contains("allowWrite")) {
        if (!j["allowWrite"].is_boolean()) return Result<SaveGameSystem>::failure("allowWrite: expects true or false");
        s.allowWrite = j["allowWrite"].get<bool>();
    }
    if (j.contains("indexID")) {
        if (!j["indexID"].is_number_integer()) return Result<SaveGameSystem>::failure("indexID: expects a whole number");
        s.indexID = j["indexID"].get<std::int64_t>();
    }
    if (j.contains("scenePaths")) {
        if (!j["scenePaths"].is_array()) return Result<SaveGameSystem>::failure("scenePaths: expects a list");
        for (const Json& p : j["scenePaths"]) {
            if (!p.is_string()) return Result<SaveGameSystem>::failure("scenePaths: expects texts");
            s.scenePaths.push_back(p.get<std::string>());
        }
    }
    if (j.contains("objects")) {
        const Json& list = j["objects"];
        if (!list.is_array() || list.size() > kMaxObjects)
            return Result<SaveGameSystem>::failure("objects: expects a list of at most a million entries");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            std::string where = "objects[" + std::to_string(i) + "]";
            // The order matters: contains must come before each [] because o is const, and [] on a
            // const object needs the key to exist.
            if (!o.is_object() || !o.contains("index") || !o["index"].is_number_integer() ||
                !o.contains("scene") || !o["scene"].is_string() || !o.contains("path") || !o["path"].is_string())
                return Result<SaveGameSystem>::failure(where + ": expects {\"index\", \"scene\", \"path\"}");
            SaveIndexEntry e{o["index"].get<int>(), o["scene"].get<std::string>(), o["path"].get<std::string>()};
            // An entry's index must equal its position, so gaps and duplicates fail. Indexes 0, 2
            // stop at objects[1] with "index 2 out of order".
            if (e.index != static_cast<int>(i))
                return Result<SaveGameSystem>::failure(where + ": index " + std::to_string(e.index) + " out of order");
            s.objects.push_back(std::move(e));
        }
    }
    // Has to come last: newGameData takes its size and stamp from the objects and indexID read
    // above.
    s.currentSaveData = s.newGameData();
    return s;
}

std::string SaveGameSystem::toJson() const {
    Json j = Json::object();
    j["allowWrite"] = allowWrite;
    j["indexID"] = indexID;
    j["scenePaths"] = scenePaths;
    Json list = Json::array();
    for (const SaveIndexEntry& e : objects) list.push_back({{"index", e.index}, {"scene", e.scene}, {"path", e.path}});
    j["objects"] = std::move(list);
    return j.dump(1) + "\n";
}

// With 3 objects nextIndex becomes 3, the first index not used by the asset.
SaveData SaveGameSystem::newGameData() const {
    SaveData d = newGameSaveData(static_cast<int>(objects.size()));
    d.indexID = indexID;
    d.nextIndex = static_cast<int>(objects.size());
    for (std::size_t i = 0; i < d.saveObjData.size(); ++i) {
        d.saveObjData[i].index = static_cast<int>(i);
        d.saveObjData[i].indexID = indexID;
    }
    return d;
}

std::shared_ptr<SaveGameSystem> SaveGameSystem::loadAsset(const std::string& path) {
    // one live record for the whole program, whoever names the asset
    static std::map<std::string, std::weak_ptr<SaveGameSystem>> cache;
    // The weak pointer does not keep the asset alive: after its last user lets go, the next call
    // reads the file again and the live record is a new game's. The key is the path text as
    // passed.
    if (auto it = cache.find(path); it != cache.end())
        if (auto s = it->second.lock()) return s;
    std::filesystem::path file = Assets::resolve(path);
    auto text = file.empty() ? std::nullopt : files::readText(file, 64u << 20);
    if (!text) {
        Log::error("save system asset " + path + " cannot be read");
        return nullptr;
    }
    Result<SaveGameSystem> r = parse(*text);
    if (!r) {
        Log::error("save system asset " + path + ": " + r.error());
        return nullptr;
    }
    auto s = std::make_shared<SaveGameSystem>(std::move(r.value()));
    // Only a successful read is stored, so a failed one is tried again on the next call.
    cache[path] = s;
    return s;
}

}  // namespace tarvex
