/*
 * Numbers the objects that carry a SaveObj across all listed scenes, including those inside placed
 * templates, and derives one stamp from the numbering. indexScenes() loads the scenes, lets Walker
 * collect the objects in a fixed order, notes where the present indices differ, then puts the new
 * ones into the loaded documents. It writes nothing to disk: the new texts and the list of
 * problems are returned, so it can serve as a check alone, and writeIndexing() stores the result.
 * Template files are only read, because one template can be placed many times and each placement
 * needs its own indices.
 */
#include "save/scene_indexing.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/files/files.h"

namespace tarvex {

namespace {

using Json = nlohmann::ordered_json;
// Bounds the recursion of hasSaveObj(), childrenOf() and walkTemplate(), which a template placed
// among its own children would otherwise keep going.
constexpr int kMaxTemplateDepth = 16;

std::string jsonPath(std::string p) {
    // "scenes/a" and "scenes/a.json" both give "scenes/a.json", so a template has one cache entry
    // under either spelling.
    if (!p.ends_with(".json")) p += ".json";
    return p;
}

/// Paths under the assets folder only.
Result<std::filesystem::path> under(const std::filesystem::path& root, const std::string& rel) {
    // Normalising first brings out a climb in the middle of a path: "a/../../b" becomes "../b" and
    // is refused, while "a/../b" becomes "b" and passes. This works on the text alone, so
    // writeIndexing() can use it for an asset that does not exist yet.
    std::filesystem::path p = std::filesystem::path(rel).lexically_normal();
    if (p.is_absolute() || p.empty() || *p.begin() == "..")
        return Result<std::filesystem::path>::failure(rel + ": paths may not leave the assets folder");
    return root / p;
}

struct ParsedFile {
    std::filesystem::path file;
    // Kept as read: dumpLike() takes the final newline from it, and the change check compares the
    // new text with it.
    std::string text;
    Json doc;
};

Result<ParsedFile> readJson(const std::filesystem::path& root, const std::string& rel) {
    auto p = under(root, rel);
    if (!p) return Result<ParsedFile>::failure(p.error());
    auto text = files::readText(p.value(), 64u << 20);
    if (!text) return Result<ParsedFile>::failure(rel + ": cannot be read");
    // With exceptions switched off, a syntax error gives a discarded value, which becomes an
    // ordinary failure here.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Result<ParsedFile>::failure(rel + ": not valid JSON");
    return ParsedFile{p.value(), *text, std::move(doc)};
}

/// A SaveObj found: where its index goes and the values it carries now.
struct Found {
    std::string scene, path;
    Json* node = nullptr;       ///< the SaveObj component node in a scene file (null: in a template)
    Json* placement = nullptr;  ///< the scene's placement node of the template it is in
    std::string innerPath;      ///< its object's path inside that template ("" the root)
    int index = -1;             ///< as the scene says now (-1 none)
    std::int64_t stamp = 0;
};

struct Walker {
    const std::filesystem::path& root;
    // A std::map keeps its elements in place when others are added, so the pointers templ()
    // returns stay valid while nested templates load.
    std::map<std::string, Json> templates;  // parsed once each
    std::vector<Found> found;
    std::string error;

    const Json* templ(const std::string& rel) {
        std::string p = jsonPath(rel);
        auto it = templates.find(p);
        if (it != templates.end()) return &it->second;
        auto r = readJson(root, p);
        if (!r) {
            // The error stays set after the null is returned. Callers may go on for a moment, but
            // the loops of the walk stop at a non-empty error and indexScenes() then fails with
            // it.
            error = r.error();
            return nullptr;
        }
        return &templates.emplace(p, std::move(r.value().doc)).first->second;
    }

    /// Whether the object a node makes carries a SaveObj: its own components or its template's root.
    bool hasSaveObj(const Json& node, int depth) {
        if (depth > kMaxTemplateDepth) {
            error = "templates nested too deep";
            return false;
        }
        if (node.contains("components") && node["components"].is_array())
            for (const Json& c : node["components"])
                if (c.is_object() && c.value("type", "") == "SaveObj") return true;
        if (node.contains("template") && node["template"].is_string())
            if (const Json* t = templ(node["template"].get<std::string>())) return hasSaveObj(*t, depth + 1);
        return false;
    }

    /// The child nodes of the object a node makes: its template root's, then its own.
    void childrenOf(const Json& node, std::vector<const Json*>& out, int depth) {
        if (depth > kMaxTemplateDepth) return;
        // Template children go before the node's own. This order decides the numbering, so
        // changing it would renumber objects and make existing indices stale.
        if (node.contains("template") && node["template"].is_string())
            if (const Json* t = templ(node["template"].get<std::string>())) childrenOf(*t, out, depth + 1);
        if (node.contains("children") && node["children"].is_array())
            for (const Json& k : node["children"]) out.push_back(&k);
    }

    std::string nameOf(const Json& node) {
        if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
        if (node.contains("template") && node["template"].is_string())
            if (const Json* t = templ(node["template"].get<std::string>())) return nameOf(*t);
        return "?";
    }
    static std::string join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

    /// The values the placement's overrides give the SaveObj of `innerPath` (or -1, 0).
    static void currentOverride(const Json& placement, const std::string& innerPath, Found& f) {
        // Only the placement is searched. An index written in the template itself does not count,
        // since it would be the same for each placement, and the object is then reported as having
        // none.
        const Json* comps = nullptr;
        if (innerPath.empty()) {
            if (placement.contains("components")) comps = &placement["components"];
        } else if (placement.contains("overrides") && placement["overrides"].is_array()) {
            for (const Json& o : placement["overrides"])
                if (o.is_object() && o.value("path", "") == innerPath && o.contains("components")) comps = &o["components"];
        }
        if (!comps || !comps->is_array()) return;
        for (const Json& c : *comps)
            if (c.is_object() && c.value("type", "") == "SaveObj") {
                f.index = c.contains("index") && c["index"].is_number_integer() ? c["index"].get<int>() : -1;
                f.stamp = c.contains("indexID") && c["indexID"].is_number_integer() ? c["indexID"].get<std::int64_t>() : 0;
            }
    }

    /// An object inside a template placed at `placement`; `inner` is its path inside the placement.
    void walkTemplate(const std::string& scene, const std::string& scenePath, Json* placement, const Json& node,
                      const std::string& inner, int depth) {
        // depth grows by one per level of objects below the placement, whether or not a level
        // comes from another template. Direct children of the template root start at 1, so level
        // 16 passes and level 17 fails.
        if (depth > kMaxTemplateDepth) {
            error = scene + ": templates nested too deep at " + scenePath;
            return;
        }
        if (hasSaveObj(node, 0)) {
            // placement stays the scene's own node even when this object comes from a template
            // inside the template, because the index has to end up in the scene file.
            Found f{scene, scenePath, nullptr, placement, inner};
            currentOverride(*placement, inner, f);
            found.push_back(std::move(f));
        }
        std::vector<const Json*> kids;
        childrenOf(node, kids, 0);
        for (const Json* k : kids) {
            // Both paths grow together. For a placement "Car" whose template holds "Door" with a
            // child "Lock", the scene path is "Car/Door/Lock" and the inner path is "Door/Lock".
            std::string n = nameOf(*k);
            walkTemplate(scene, join(scenePath, n), placement, *k, join(inner, n), depth + 1);
            if (!error.empty()) return;
        }
    }

    /// A scene node (not inside a template).
    void walkScene(const std::string& scene, const std::string& parentPath, Json& node) {
        std::string path = join(parentPath, nameOf(node));
        if (node.contains("template") && node["template"].is_string()) {
            const Json* t = templ(node["template"].get<std::string>());
            if (!t) return;
            // the placement's own components and overrides are scene data, written in place;
            // the template's objects are reached through the placement's overrides
            if (hasSaveObj(node, 0)) {
                Found f{scene, path, nullptr, &node, ""};
                currentOverride(node, "", f);
                found.push_back(std::move(f));
            }
            std::vector<const Json*> kids;
            // Starts from the template and not from `node`: children added by the placement are
            // walked as scene nodes at the end of this method and would otherwise be numbered
            // twice.
            childrenOf(*t, kids, 0);
            for (const Json* k : kids) {
                std::string n = nameOf(*k);
                walkTemplate(scene, join(path, n), &node, *k, n, 1);
                if (!error.empty()) return;
            }
        } else if (node.contains("components") && node["components"].is_array()) {
            for (Json& c : node["components"])
                if (c.is_object() && c.value("type", "") == "SaveObj") {
                    Found f{scene, path, &c};
                    f.index = c.contains("index") && c["index"].is_number_integer() ? c["index"].get<int>() : -1;
                    f.stamp = c.contains("indexID") && c["indexID"].is_number_integer() ? c["indexID"].get<std::int64_t>() : 0;
                    found.push_back(std::move(f));
                    // One index per object, so the search ends at its first SaveObj.
                    break;
                }
        }
        // children written in the scene (also those a placement adds) are scene objects
        if (node.contains("children") && node["children"].is_array())
            for (Json& k : node["children"]) {
                walkScene(scene, path, k);
                if (!error.empty()) return;
            }
    }
};

// Hashes index, scene and path of the objects in order, by xor and multiply per byte in the FNV-1a
// manner. The same scenes give the same stamp on each run, while a renamed, moved, added or
// removed object changes it. Altering the constants or the mixing would make the stamps in all
// indexed scenes stale.
std::int32_t stampOf(const std::vector<SaveIndexEntry>& objects) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::string_view s) {
        for (unsigned char ch : s) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        // Ends each text with a byte that UTF-8 never contains, so "ab" then "c" hashes
        // differently from "a" then "bc".
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    for (const SaveIndexEntry& e : objects) {
        mix(std::to_string(e.index));
        mix(e.scene);
        mix(e.path);
    }
    // Folds bits 31 to 61 and 62 to 63 onto the low 31 bits, and the mask keeps the result from
    // being negative. A result of 0 becomes 1, because 0 is the stamp of an object that was never
    // indexed.
    auto s = static_cast<std::int32_t>((h ^ (h >> 31) ^ (h >> 62)) & 0x7fffffff);
    return s == 0 ? 1 : s;
}

/// The SaveObj component node of a template's object at the placement, made when missing.
Json& overrideNode(Json& placement, const std::string& innerPath) {
    // Growing an array can move its elements. Only the components and overrides of placements grow
    // here, and no Found points into those, so the pointers collected by the walk stay good.
    Json* comps = nullptr;
    if (innerPath.empty()) {
        if (!placement.contains("components")) placement["components"] = Json::array();
        comps = &placement["components"];
    } else {
        if (!placement.contains("overrides")) placement["overrides"] = Json::array();
        Json* entry = nullptr;
        for (Json& o : placement["overrides"])
            if (o.is_object() && o.value("path", "") == innerPath) entry = &o;
        if (!entry) {
            placement["overrides"].push_back({{"path", innerPath}, {"components", Json::array()}});
            entry = &placement["overrides"].back();
        }
        if (!entry->contains("components")) (*entry)["components"] = Json::array();
        comps = &(*entry)["components"];
    }
    for (Json& c : *comps)
        if (c.is_object() && c.value("type", "") == "SaveObj") return c;
    comps->push_back({{"type", "SaveObj"}});
    return comps->back();
}

/// The text as the file had it: one-space indentation, final newline only if it had one.
std::string dumpLike(const Json& doc, const std::string& original) {
    std::string out = doc.dump(1);
    if (!original.empty() && original.back() == '\n') out += '\n';
    return out;
}

}  // namespace

Result<SceneIndexing> indexScenes(const std::filesystem::path& assetsRoot, const std::string& assetPath) {
    using R = Result<SceneIndexing>;
    auto list = readJson(assetsRoot, "scenes/scenes.json");
    if (!list) return R::failure(list.error());
    if (!list.value().doc.is_object() || !list.value().doc.contains("scenes") || !list.value().doc["scenes"].is_array())
        return R::failure("scenes/scenes.json: expects {\"scenes\": [\"path\", ...]}");
    SceneIndexing out;
    std::vector<ParsedFile> scenes;
    for (const Json& s : list.value().doc["scenes"]) {
        if (!s.is_string()) return R::failure("scenes/scenes.json: scenes: expects texts");
        out.scenePaths.push_back(s.get<std::string>());
        auto f = readJson(assetsRoot, jsonPath(s.get<std::string>()));
        if (!f) return R::failure(f.error());
        scenes.push_back(std::move(f.value()));
    }
    // All scenes are loaded before the walk starts, because each Found keeps pointers into these
    // documents. From here on `scenes` must not grow, and no document may be replaced until the
    // indices are written.
    Walker walker{assetsRoot};
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        Json& doc = scenes[i].doc;
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            return R::failure(out.scenePaths[i] + ": expects {\"objects\": [...]}");
        for (Json& o : doc["objects"]) {
            walker.walkScene(out.scenePaths[i], "", o);
            if (!walker.error.empty()) return R::failure(walker.error);
        }
    }

    // what the scenes say now, for the check
    std::map<int, int> used;
    // Counts how many objects claim each index. If three objects carry 0, 2 and 2, the first is
    // right and both others are reported as used more than once; the carriers of 1 and 0 in a
    // scene of two are each reported as stale.
    for (const Found& f : walker.found)
        if (f.index >= 0) ++used[f.index];
    for (std::size_t i = 0; i < walker.found.size(); ++i) {
        const Found& f = walker.found[i];
        out.objects.push_back({static_cast<int>(i), f.scene, f.path});
        if (f.index < 0) out.problems.push_back(f.scene + ": " + f.path + ": no index");
        else if (used[f.index] > 1) out.problems.push_back(f.scene + ": " + f.path + ": index " + std::to_string(f.index) + " used more than once");
        else if (f.index != static_cast<int>(i)) out.problems.push_back(f.scene + ": " + f.path + ": index " + std::to_string(f.index) + " is stale");
    }
    // Computed from the new numbering, not from what the scenes carry, so it is also the value
    // their stamps are checked against. Objects without an index are left out of that check,
    // having been reported above.
    out.stamp = stampOf(out.objects);
    for (const Found& f : walker.found)
        if (f.index >= 0 && f.stamp != out.stamp)
            out.problems.push_back(f.scene + ": " + f.path + ": stamp " + std::to_string(f.stamp) + " is stale");

    // the scenes with the indices written in
    for (std::size_t i = 0; i < walker.found.size(); ++i) {
        // Values that are already right are set again; the comparison below leaves out scenes in
        // which nothing changed.
        Found& f = walker.found[i];
        Json& c = f.node ? *f.node : overrideNode(*f.placement, f.innerPath);
        c["index"] = static_cast<int>(i);
        c["indexID"] = out.stamp;
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::string text = dumpLike(scenes[i].doc, scenes[i].text);
        // The parsed values are compared as well, so a scene that differs from the new text only
        // in its spacing is not rewritten. The text comparison first saves two parses when the
        // texts are equal.
        if (text != scenes[i].text && Json::parse(text) != Json::parse(scenes[i].text))
            out.changedScenes.emplace_back(scenes[i].file, std::move(text));
    }

    // the asset: its write protection is kept, the rest is the indexing's
    SaveGameSystem asset;
    // When no old asset can be read and parsed, allowWrite keeps the default of SaveGameSystem.
    auto old = readJson(assetsRoot, assetPath);
    if (old) {
        auto parsed = SaveGameSystem::parse(old.value().text);
        if (parsed) asset.allowWrite = parsed->allowWrite;
    }
    asset.indexID = out.stamp;
    asset.scenePaths = out.scenePaths;
    asset.objects = out.objects;
    out.assetText = asset.toJson();
    if (!old) {
        out.assetChanged = true;
        out.problems.push_back(assetPath + ": missing");
    } else {
        auto parsed = SaveGameSystem::parse(old.value().text);
        // allowWrite is not compared, since it was just copied from the old asset. An asset that
        // does not parse counts as changed.
        out.assetChanged = !parsed || parsed->indexID != asset.indexID || parsed->objects != asset.objects ||
                           parsed->scenePaths != asset.scenePaths;
        if (out.assetChanged) out.problems.push_back(assetPath + ": stale (index again)");
    }
    return out;
}

Status writeIndexing(const std::filesystem::path& assetsRoot, const SceneIndexing& indexing, const std::string& assetPath) {
    // Scenes go first and the asset last, and the first failure ends the run with the earlier
    // files already replaced. A later run of indexScenes() works from the files as they then are
    // and picks up what remains.
    for (const auto& [file, text] : indexing.changedScenes) {
        Status w = files::writeAtomic(file, std::string_view(text));
        if (!w) return Status::failure(file.string() + ": " + w.error());
    }
    if (indexing.assetChanged) {
        auto p = under(assetsRoot, assetPath);
        if (!p) return Status::failure(p.error());
        std::error_code ec;
        // The error code only keeps this call from throwing; if the folder could not be made, the
        // write below fails and reports it.
        std::filesystem::create_directories(p.value().parent_path(), ec);
        Status w = files::writeAtomic(p.value(), std::string_view(indexing.assetText));
        if (!w) return Status::failure(p.value().string() + ": " + w.error());
    }
    return Status::success();
}

}  // namespace tarvex
