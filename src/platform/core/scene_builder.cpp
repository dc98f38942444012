/*
 * Builds live objects from JSON scenes and templates in stages, so that a failed build can be
 * taken back. parseScene and Template::tryLoad read and check the files; BuildStep::build then
 * walks the nodes recursively, creates objects marked as staging and fills their components
 * through FieldReader. References to other objects are collected along the way and resolved once
 * the whole tree exists. commit clears the marks and wakes the active roots, while a builder
 * destroyed without commit destroys what it made. The recursion shares one Impl, which holds the
 * pending references, the created objects and the depth counters.
 */
#include "platform/core/scene_builder.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/json_nesting.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/files.h"

namespace tarvex {

using nlohmann::json;

// A parsed scene. parseScene has made sure that doc is an object with an "objects" list, and
// buildScene indexes it without asking again.
struct SceneData {
    std::string path;
    json doc;
};

// A parsed template file, shared read-only between the cache and the Template values that point to
// it. tryLoad has made sure that root is an object.
struct TemplateData {
    std::string path;
    json root;
};

namespace {

// Ends the recursion of a template that contains itself, directly or through others, and also
// bounds the walk through nested templates in readComponent.
constexpr int kMaxTemplateDepth = 16;
// Deepest nesting of objects a scene builds, a template instance counting one more level for its
// root: building, activation and destruction walk the hierarchy recursively.
constexpr int kMaxObjectDepth = 64;

// Gives "props/lamp" and "props/lamp.json" the same path, and so the same cache entry.
std::string normalizeAssetPath(std::string p) {
    if (!p.ends_with(".json")) p += ".json";
    return p;
}

Result<json> readJsonFile(const std::string& relPath) {
    auto full = Assets::resolve(relPath);
    if (full.empty()) return Result<json>::failure(relPath + ": paths may not leave the assets folder");
    auto text = files::readText(full, 64u << 20);
    if (!text) return Result<json>::failure(relPath + ": cannot read " + full.string());
    // Checked on the raw text, so that a too deeply nested file is refused before parse builds a
    // tree from it.
    if (!jsonNestingWithin(*text))
        return Result<json>::failure(relPath + ": nested more than " + std::to_string(kMaxJsonNesting) + " deep");
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Result<json>::failure(relPath + ": not valid JSON");
    return doc;
}

// ---- reading field values ------------------------------------------------------------------------

struct Scope {
    GameObject* root = nullptr;  ///< template instance root; null: the scene's top-level objects
};

// A reference read from JSON whose target may not have been built yet. field is the raw address to
// assign later, so it has to be valid until the references are resolved. where starts with the
// path of the file it came from, and build relies on that prefix to find a template's own
// references.
struct PendingRef {
    void* field;
    const FieldType* type;
    std::string path;
    Scope scope;
    std::string where;
};

// Writes JSON values into the memory of fields, guided by their FieldType. Reading stops at the
// first value that does not fit; fields set before that keep their new values, and it is the
// builder that discards the unfinished objects.
class FieldReader {
public:
    std::vector<PendingRef>* refs = nullptr;  ///< null: references are skipped (detached reads)
    std::string error;

    bool fail(const std::string& where, const std::string& why) {
        // Only the first failure is kept, so an outer level cannot replace the precise reason with
        // a vaguer one. The false result lets callers write return fail(...).
        if (error.empty()) error = where + ": " + why;
        return false;
    }

    bool readNumber(const json& j, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return true;
    }

    bool read(const FieldType* t, void* addr, const json& j, Scope scope, const std::string& where) {
        switch (t->kind) {
            case FieldKind::Bool:
                // The integers 0 and 1 also count as booleans; 2 or the text "true" is refused.
                if (j.is_boolean()) *static_cast<bool*>(addr) = j.get<bool>();
                else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
                    *static_cast<bool*>(addr) = j.get<long long>() == 1;
                else return fail(where, "expects true or false");
                return true;
            case FieldKind::Int: {
                if (!j.is_number()) return fail(where, "expects a whole number");
                // Read as a double so that 3.0 is taken as 3 while 3.5 is refused; a double holds
                // each 32-bit integer exactly.
                double d = j.get<double>();
                if (d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0 || d > 2147483647.0)
                    return fail(where, "expects a whole number (32-bit)");
                *static_cast<int*>(addr) = static_cast<int>(d);
                return true;
            }
            case FieldKind::Float:
                if (!j.is_number()) return fail(where, "expects a number");
                *static_cast<float*>(addr) = j.get<float>();
                return true;
            case FieldKind::Double:
                if (!j.is_number()) return fail(where, "expects a number");
                *static_cast<double*>(addr) = j.get<double>();
                return true;
            case FieldKind::String:
                if (!j.is_string()) return fail(where, "expects a text");
                *static_cast<std::string*>(addr) = j.get<std::string>();
                return true;
            case FieldKind::Vec2: {
                // Filled as a local first, so a list with a bad second element leaves the field as
                // it was.
                Vec2 v;
                if (!j.is_array() || j.size() != 2 || !readNumber(j[0], v.x) || !readNumber(j[1], v.y))
                    return fail(where, "expects [x, y]");
                *static_cast<Vec2*>(addr) = v;
                return true;
            }
            case FieldKind::Vec3: {
                Vec3 v;
                if (!readVec3(j, v)) return fail(where, "expects [x, y, z]");
                *static_cast<Vec3*>(addr) = v;
                return true;
            }
            case FieldKind::Quat: {
                Vec3 e;
                if (!readVec3(j, e)) return fail(where, "expects Euler angles [x, y, z] in degrees");
                *static_cast<Quat*>(addr) = Quat::euler(e);
                return true;
            }
            case FieldKind::Color: {
                Color c;
                if (!readColor(j, c)) return fail(where, "expects a colour [r, g, b(, a)] in 0..1 or \"#rrggbb(aa)\"");
                *static_cast<Color*>(addr) = c;
                return true;
            }
            case FieldKind::Template: {
                // null or an empty text clears the field, so an instance can remove a template
                // that its own template had set.
                if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                    *static_cast<Template*>(addr) = Template();
                    return true;
                }
                if (!j.is_string()) return fail(where, "expects a template path");
                auto tp = Template::tryLoad(j.get<std::string>());
                if (!tp) return fail(where, tp.error());
                *static_cast<Template*>(addr) = tp.value();
                return true;
            }
            case FieldKind::Asset: {
                // null or an empty text is accepted and leaves the field as it is.
                if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return true;
                if (!j.is_string()) return fail(where, "expects an asset path");
                // An asset that does not load only logs a warning and the build goes on, whereas a
                // template that does not load fails the build.
                if (!t->loadAsset(addr, j.get<std::string>()))
                    Log::warn(where + ": asset '" + j.get<std::string>() + "' could not be loaded; left empty");
                return true;
            }
            case FieldKind::Ref: {
                if (j.is_null()) return true;
                if (!j.is_string()) return fail(where, "expects a path to an object");
                // The target may come later in the file, so the path is only noted here and looked
                // up after all objects exist. A reader without a refs list still checks that the
                // value is a text, then drops it.
                if (refs) refs->push_back({addr, t, j.get<std::string>(), scope, where});
                return true;
            }
            case FieldKind::Struct: {
                if (!j.is_object()) return fail(where, "expects a record {field: value}");
                for (auto& [key, value] : j.items()) {
                    // Fields the record does not mention keep their values; a key the struct lacks
                    // is an error, so a misspelt name does not pass unnoticed.
                    const FieldInfo* f = t->structInfo->findField(key);
                    if (!f) return fail(where, "unknown field '" + key + "'");
                    if (!read(f->type, f->address(addr), value, scope, where + "." + key)) return false;
                }
                return true;
            }
            case FieldKind::List: {
                if (!j.is_array()) return fail(where, "expects a list [...]");
                // Sized before any element is read: a reference element leaves its address in
                // refs, and growing the list between elements could move it.
                t->listResize(addr, j.size());
                for (size_t i = 0; i < j.size(); ++i)
                    if (!read(t->element, t->listAt(addr, i), j[i], scope, where + "[" + std::to_string(i) + "]"))
                        return false;
                return true;
            }
        }
        return fail(where, "unsupported field");
    }

    // Stops at the first element that is not a number, so v can be partly written when this
    // returns false.
    bool readVec3(const json& j, Vec3& v) {
        if (j.is_array() && j.size() == 3) return readNumber(j[0], v.x) && readNumber(j[1], v.y) && readNumber(j[2], v.z);
        return false;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool readColor(const json& j, Color& c) {
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            if (!readNumber(j[0], c.r) || !readNumber(j[1], c.g) || !readNumber(j[2], c.b)) return false;
            // Three numbers mean an opaque colour; a fourth replaces this alpha.
            c.a = 1;
            return j.size() == 3 || readNumber(j[3], c.a);
        }
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s.size() != 7 && s.size() != 9) return false;
            if (s[0] != '#') return false;
            float ch[4] = {0, 0, 0, 1};
            // Each step reads the two digits after position i. "#ff8000" gives ff, 80 and 00, so
            // 1, 128/255 (about 0.502) and 0; the loop ends at i = 6 and alpha stays 1. With nine
            // characters one more step reads the alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
                if (hi < 0 || lo < 0) return false;
                ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            c = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return false;
    }

    /// Applies a component node's fields ("type" and "enabled" excepted).
    bool applyComponent(Component* c, const ClassInfoBase& info, const json& node, Scope scope, const std::string& where) {
        // nlohmann::json keeps its keys sorted, so fields are set in alphabetical order and not in
        // the order of the file.
        for (auto& [key, value] : node.items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* f = info.findField(key);
            if (!f) return fail(where, "class " + info.name + " has no field '" + key + "'");
            if (!read(f->type, f->address(c), value, scope, where + "." + key)) return false;
        }
        return true;
    }
};

// Templates are parsed once and shared.
std::unordered_map<std::string, std::shared_ptr<const TemplateData>>& templateCache() {
    // Entries are not removed, so a template file changed on disk is not read again while the
    // process runs, and pointers into a cached root stay valid.
    static std::unordered_map<std::string, std::shared_ptr<const TemplateData>> cache;
    return cache;
}

}  // namespace

// ---- Template ------------------------------------------------------------------------------------

Result<Template> Template::tryLoad(const std::string& rawPath) {
    if (rawPath.empty()) return Result<Template>::failure("empty template path");
    std::string path = normalizeAssetPath(rawPath);
    auto& cache = templateCache();
    auto it = cache.find(path);
    std::shared_ptr<const TemplateData> data;
    if (it != cache.end()) {
        data = it->second;
    } else {
        // Only a successful load reaches the cache; after a failure the next call tries the file
        // again.
        auto doc = readJsonFile(path);
        if (!doc) return Result<Template>::failure("template " + doc.error());
        if (!doc.value().is_object()) return Result<Template>::failure("template " + path + ": expects one object {...}");
        auto d = std::make_shared<TemplateData>();
        d->path = path;
        d->root = std::move(doc.value());
        data = d;
        cache[path] = data;
    }
    Template t;
    t.data_ = data;
    t.path_ = path;
    return t;
}

// For callers that want no reason: a failure is logged and an empty Template comes back.
Template Template::load(const std::string& path) {
    auto r = tryLoad(path);
    if (!r) {
        Log::error(r.error());
        return {};
    }
    return r.value();
}

std::string Template::rootName() const {
    if (!data_) return {};
    const json& r = data_->root;
    if (r.contains("name") && r["name"].is_string()) return r["name"].get<std::string>();
    return {};
}

// Makes a component on its own, without a world or an object, with the values the template would
// give it. Only components on the template's root and on the roots it is nested from are
// considered. The result is null for an empty template, an unknown class, or a class that none of
// these roots lists.
std::unique_ptr<Component> Template::readComponent(const std::string& typeName) const {
    if (!data_) return nullptr;
    const ClassInfoBase* info = ClassRegistry::find(typeName);
    if (!info || !info->factory) return nullptr;
    // follow nested templates: overrides on the outer node win
    std::vector<const json*> layers;
    const TemplateData* d = data_.get();
    std::shared_ptr<const TemplateData> keep;
    for (int depth = 0; d && depth < kMaxTemplateDepth; ++depth) {
        layers.push_back(&d->root);
        if (!d->root.contains("template") || !d->root["template"].is_string()) break;
        auto inner = Template::tryLoad(d->root["template"].get<std::string>());
        if (!inner) break;
        // keep holds just the current layer; the pointers already in layers stay valid because the
        // cache shares ownership of each loaded template.
        keep = std::shared_ptr<const TemplateData>(inner.value().data_);
        d = keep.get();
    }
    std::unique_ptr<Component> c;
    // refs stays null in this reader, so reference fields are left unset: there is no object tree
    // to look them up in.
    FieldReader reader;
    // layers runs from the outer template to the innermost, so it is walked backwards and outer
    // values are written last. If the inner root sets a field to 2 and the outer one to 5, the
    // component ends with 5.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const json& node = **it;
        if (!node.contains("components") || !node["components"].is_array()) continue;
        for (const json& comp : node["components"]) {
            if (!comp.is_object() || !comp.contains("type") || comp["type"] != typeName) continue;
            // Created by the innermost layer that lists the class; the layers further out then
            // change the same component.
            if (!c) {
                c = info->factory();
                info->bind(*c);
            }
            reader.applyComponent(c.get(), *info, comp, {}, path_);
            break;
        }
    }
    return c;
}

// ---- SceneBuilder --------------------------------------------------------------------------------

struct SceneBuilder::Impl {
    FieldReader reader;
    std::vector<PendingRef> refs;
    // The objects this builder created, parents before their children; commit unmarks them and
    // abandon looks among them for what to destroy.
    std::vector<GameObject*> built;
    std::vector<GameObject*> sceneRoots;
    std::string source;
    int templateDepth = 0;
    int objectDepth = 0;  ///< objects being built above the current one
};

SceneBuilder::SceneBuilder(World& world, std::string sourceName) : impl_(std::make_unique<Impl>()), world_(world) {
    impl_->source = std::move(sourceName);
    // The reader gets a pointer into Impl, which lives on the heap and keeps its address as long
    // as the builder owns it.
    impl_->reader.refs = &impl_->refs;
}

SceneBuilder::~SceneBuilder() {
    // Covers each way out without a commit, a failed build included, so callers need no cleanup of
    // their own.
    if (!committed_) abandon();
}

// An object is staging from its creation in build until commit; abandon uses the mark to tell its
// own objects from a live parent.
bool SceneBuilder::isStaging(const GameObject& g) { return g.staging_; }
void SceneBuilder::setStaging(GameObject& g, bool staging) { g.staging_ = staging; }
const std::string& SceneBuilder::sourcePath(const SceneData& data) { return data.path; }

// Takes the text of the list, not a path. One entry that is not a text refuses the whole list.
Result<std::vector<std::string>> SceneBuilder::parseSceneList(const std::string& text) {
    if (!jsonNestingWithin(text))
        return Result<std::vector<std::string>>::failure("scenes/scenes.json: nested more than " +
                                                         std::to_string(kMaxJsonNesting) + " deep");
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return Result<std::vector<std::string>>::failure("scenes/scenes.json: expects {\"scenes\": [\"path\", ...]}");
    std::vector<std::string> out;
    for (const json& s : doc["scenes"]) {
        if (!s.is_string()) return Result<std::vector<std::string>>::failure("scenes/scenes.json: scenes: expects texts");
        out.push_back(s.get<std::string>());
    }
    return out;
}

// Unlike templates, scenes are not cached: each call reads the file again.
Result<std::shared_ptr<const SceneData>> SceneBuilder::parseScene(const std::string& rawPath) {
    using R = Result<std::shared_ptr<const SceneData>>;
    std::string path = normalizeAssetPath(rawPath);
    auto doc = readJsonFile(path);
    if (!doc) return R::failure("scene " + doc.error());
    if (!doc.value().is_object() || !doc.value().contains("objects") || !doc.value()["objects"].is_array())
        return R::failure("scene " + path + ": expects {\"name\": ..., \"objects\": [...]}");
    auto d = std::make_shared<SceneData>();
    d->path = path;
    d->doc = std::move(doc.value());
    return std::shared_ptr<const SceneData>(d);
}

// Falls back to the path, ending in .json, when the scene has no "name" text.
std::string SceneBuilder::sceneName(const SceneData& data) {
    if (data.doc.contains("name") && data.doc["name"].is_string()) return data.doc["name"].get<std::string>();
    return data.path;
}

namespace {

// Sets the object's own properties, for a plain node, a template instance or an override alike.
// Keys that are absent leave the present value alone, which is how an instance keeps the position
// or tag its template gave it.
bool applyObjectHeader(FieldReader& r, GameObject& g, const json& node, const std::string& where) {
    if (!node.is_object()) return r.fail(where, "expects an object {...}");
    for (auto& [key, value] : node.items()) {
        if (key == "name") {
            if (!value.is_string()) return r.fail(where, "name: expects a text");
            g.name = value.get<std::string>();
        } else if (key == "tag") {
            if (!value.is_string()) return r.fail(where, "tag: expects a text");
            g.tag = value.get<std::string>();
        } else if (key == "layer") {
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                return r.fail(where, "layer: expects a whole number 0..31");
            g.layer = value.get<int>();
        } else if (key == "position") {
            if (!r.readVec3(value, g.transform().localPosition)) return r.fail(where, "position: expects [x, y, z]");
        } else if (key == "rotation") {
            Vec3 e;
            if (!r.readVec3(value, e)) return r.fail(where, "rotation: expects Euler angles [x, y, z]");
            g.transform().localRotation = Quat::euler(e);
        } else if (key == "scale") {
            if (!r.readVec3(value, g.transform().localScale)) return r.fail(where, "scale: expects [x, y, z]");
        } else if (key == "active") {
            // Only the type is checked here; build applies the value after the components are
            // attached, and may then read it as a bool without another check.
            if (!value.is_boolean()) return r.fail(where, "active: expects true or false");
        } else if (key != "components" && key != "children" && key != "template" && key != "overrides" && key != "path") {
            // The keys let through above are handled by build and applyComponents; anything else
            // is refused, so a misspelt key fails the build.
            return r.fail(where, "unknown key '" + key + "'");
        }
    }
    return true;
}

}  // namespace

namespace {
struct BuildStep {
    static GameObject* build(SceneBuilder::Impl& impl, World& world, const json& node, Transform* parent, Scope scope,
                             const std::string& file, const std::string& where);
};
}  // namespace

// Applies a node's components to `g`: with `mergeByType`, a component node whose type is already on
// the object (from its template) overrides that component instead of adding one.
static bool applyComponents(SceneBuilder::Impl& impl, World& world, GameObject& g, const json& node, Scope scope,
                            const std::string& where, bool mergeByType) {
    if (!node.contains("components")) return true;
    const json& comps = node["components"];
    if (!comps.is_array()) return impl.reader.fail(where, "components: expects a list");
    for (size_t i = 0; i < comps.size(); ++i) {
        const json& cn = comps[i];
        std::string cw = where + " components[" + std::to_string(i) + "]";
        if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string())
            return impl.reader.fail(cw, "expects {\"type\": \"ClassName\", ...}");
        std::string type = cn["type"].get<std::string>();
        const ClassInfoBase* info = ClassRegistry::find(type);
        if (!info || !info->factory) return impl.reader.fail(cw, "no component class named '" + type + "'");
        // From here on errors name the class instead of the position in the list.
        cw = where + " " + type;
        // Stays null when not merging or when the object has no component of exactly this class; a
        // new one is then attached. Otherwise the first such component takes the new values and
        // keeps the rest.
        Component* c = nullptr;
        if (mergeByType)
            for (Component* existing : g.components())
                if (existing->classInfo() == info) {
                    c = existing;
                    break;
                }
        if (!c) c = world.attachComponent(g, info->factory(), *info);
        if (cn.contains("enabled")) {
            if (!cn["enabled"].is_boolean()) return impl.reader.fail(cw, "enabled: expects true or false");
            c->setEnabled(cn["enabled"].get<bool>());
        }
        if (!impl.reader.applyComponent(c, *info, cn, scope, cw)) return false;
    }
    return true;
}

// Builds one node with everything below it and returns its object. On failure it returns null with
// the reason in the reader, and the objects made so far stay in impl.built for abandon to destroy.
GameObject* BuildStep::build(SceneBuilder::Impl& impl, World& world, const json& node, Transform* parent, Scope scope,
                             const std::string& file, const std::string& where) {
    FieldReader& r = impl.reader;
    if (!node.is_object()) {
        r.fail(file + ": " + where, "expects an object {...}");
        return nullptr;
    }
    // A "name" of the wrong type is ignored for now, so that the message can still say where the
    // node is; applyObjectHeader refuses it afterwards.
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : std::string();
    std::string here = file + ": object '" + (name.empty() ? where : name) + "'";
    // objectDepth is the number of objects above this one: in a chain of plain objects the 64th
    // sees 63 and is built, the 65th sees 64 and is refused.
    if (impl.objectDepth >= kMaxObjectDepth) {
        r.fail(here, "children nested more than " + std::to_string(kMaxObjectDepth) + " deep");
        return nullptr;
    }
    // The destructor lowers the count on each of the many returns below; one missed decrement
    // would make later siblings look too deep.
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(++d) {}
        ~Deeper() { --depth; }
    } deeper(impl.objectDepth);
    GameObject* g = nullptr;
    if (node.contains("template")) {
        if (!node["template"].is_string()) {
            r.fail(here, "template: expects a path");
            return nullptr;
        }
        if (impl.templateDepth >= kMaxTemplateDepth) {
            r.fail(here, "templates nested too deeply (a template that contains itself?)");
            return nullptr;
        }
        auto t = Template::tryLoad(node["template"].get<std::string>());
        if (!t) {
            r.fail(here, t.error());
            return nullptr;
        }
        ++impl.templateDepth;
        // The template's root is built as an object of its own, with a null scope and the
        // template's path as file. The loop below recognises its references by both and binds them
        // to g. Earlier instances of the same template already have their root set, so they are
        // not bound again.
        g = build(impl, world, t.value().data()->root, parent, Scope{nullptr}, t.value().path(), "root");
        --impl.templateDepth;
        if (!g) return nullptr;
        // the template's own references point inside the instance
        for (auto& ref : impl.refs)
            if (ref.scope.root == nullptr && ref.where.rfind(t.value().path(), 0) == 0) ref.scope.root = g;
        // The template's content is complete by now, so the instance's header, components and
        // overrides are applied on top of it, in that order, and win.
        if (!applyObjectHeader(r, *g, node, here)) return nullptr;
        // Uses the scope of the surrounding file: a reference written on the instance is looked up
        // from there, not from inside the template.
        if (!applyComponents(impl, world, *g, node, scope, here, true)) return nullptr;
        if (node.contains("overrides")) {
            const json& ov = node["overrides"];
            if (!ov.is_array()) {
                r.fail(here, "overrides: expects a list");
                return nullptr;
            }
            for (const json& o : ov) {
                if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
                    r.fail(here, "overrides: each needs a \"path\"");
                    return nullptr;
                }
                // Runs before this node's own "children" are added, so an override reaches what
                // the template built and not objects the instance adds.
                Transform* t2 = g->transform().find(o["path"].get<std::string>());
                if (!t2) {
                    r.fail(here, "overrides: no child '" + o["path"].get<std::string>() + "' in the template");
                    return nullptr;
                }
                std::string ow = here + " override '" + o["path"].get<std::string>() + "'";
                if (!applyObjectHeader(r, t2->gameObject(), o, ow)) return nullptr;
                if (!applyComponents(impl, world, t2->gameObject(), o, scope, ow, true)) return nullptr;
                if (o.contains("active")) world.setObjectActive(t2->gameObject(), o["active"].get<bool>());
            }
        }
    } else {
        g = world.createObject(name, parent);
        // Marked and listed before anything about the object can fail, so abandon finds it even
        // when its own header is refused.
        SceneBuilder::setStaging(*g, true);
        impl.built.push_back(g);
        if (!applyObjectHeader(r, *g, node, here)) return nullptr;
        if (!applyComponents(impl, world, *g, node, scope, here, false)) return nullptr;
    }
    // Comes after the template branch too, so an instance's "active" replaces the one its template
    // set.
    if (node.contains("active")) world.setObjectActive(*g, node["active"].get<bool>());
    if (node.contains("children")) {
        const json& kids = node["children"];
        if (!kids.is_array()) {
            r.fail(here, "children: expects a list");
            return nullptr;
        }
        // The position grows with each level: "objects[2]/0/1" is the second child of the first
        // child of the third scene object. Children of a template instance belong to the file of
        // the instance, hence file and scope unchanged.
        for (size_t i = 0; i < kids.size(); ++i)
            if (!build(impl, world, kids[i], &g->transform(), scope, file, where + "/" + std::to_string(i))) return nullptr;
    }
    return g;
}

namespace {

// Finds the object a reference path names, or null. index receives the number after '#', or 0
// without one: "Lane/Counter#2" looks up "Lane/Counter" and asks for index 2, the third component
// of the class.
GameObject* resolvePath(const std::string& path, Scope scope, const std::vector<GameObject*>& sceneRoots, int& index) {
    std::string p = path;
    index = 0;
    if (auto hash = p.find('#'); hash != std::string::npos) {
        try {
            // stoi throws when no number follows the '#' or it does not fit an int; the reference
            // then counts as not found.
            index = std::stoi(p.substr(hash + 1));
        } catch (...) {
            return nullptr;
        }
        p = p.substr(0, hash);
    }
    // Inside a template instance the path is relative to the instance's root and does not include
    // the root's name.
    if (scope.root) {
        Transform* t = scope.root->transform().find(p);
        return t ? &t->gameObject() : nullptr;
    }
    if (!p.empty() && p[0] == '/') p = p.substr(1);
    // Splits "Lane/Counter/Plate" into the root name "Lane" and the rest "Counter/Plate"; a path
    // without a slash leaves rest empty.
    std::string head = p.substr(0, p.find('/'));
    std::string rest = p.find('/') == std::string::npos ? std::string() : p.substr(p.find('/') + 1);
    for (GameObject* r : sceneRoots)
        if (r->name == head) {
            // Several roots may share a name, so a root that lacks the rest of the path does not
            // end the search.
            Transform* t = r->transform().find(rest);
            if (t) return &t->gameObject();
        }
    return nullptr;
}

}  // namespace

// Builds all top-level objects first and resolves references afterwards, so an object can refer to
// one that comes later in the file. On false the reason is in error_ and the objects remain
// staging until the builder is committed or destroyed.
bool SceneBuilder::buildScene(const SceneData& data) {
    const json& objs = data.doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        GameObject* g = BuildStep::build(*impl_, world_, objs[i], nullptr, Scope{}, data.path, "objects[" + std::to_string(i) + "]");
        if (!g) {
            error_ = impl_->reader.error;
            return false;
        }
        roots_.push_back(g);
    }
    impl_->sceneRoots = roots_;
    for (auto& ref : impl_->refs) {
        int index = 0;
        GameObject* target = resolvePath(ref.path, ref.scope, impl_->sceneRoots, index);
        if (!target) {
            error_ = ref.where + ": no object at path '" + ref.path + "'";
            return false;
        }
        // The object exists at this point; a false result means it has no fitting component at
        // that index.
        if (!ref.type->assignRef(ref.field, target, index)) {
            error_ = ref.where + ": object '" + ref.path + "' has no component of the referenced type";
            return false;
        }
    }
    return true;
}

GameObject* SceneBuilder::buildTemplate(const Template& t, Transform* parent) {
    GameObject* g = BuildStep::build(*impl_, world_, t.data()->root, parent, Scope{}, t.path(), "root");
    if (!g) {
        error_ = impl_->reader.error;
        return nullptr;
    }
    roots_.push_back(g);
    for (auto& ref : impl_->refs) {
        int index = 0;
        // References that nested instances bound keep their own root; those still without one were
        // written in this template and are looked up from g. The list of scene roots is empty
        // because the scope has a root in either case.
        GameObject* target = resolvePath(ref.path, ref.scope.root ? ref.scope : Scope{g}, {}, index);
        if (!target) {
            error_ = ref.where + ": no object at path '" + ref.path + "'";
            return nullptr;
        }
        if (!ref.type->assignRef(ref.field, target, index)) {
            error_ = ref.where + ": object '" + ref.path + "' has no component of the referenced type";
            return nullptr;
        }
    }
    return g;
}

// Makes the built objects live. It also sets committed_, so the destructor leaves them alone.
void SceneBuilder::commit() {
    committed_ = true;
    // All marks are cleared before the first root wakes, so code run by one root does not find
    // objects of a later root still staging.
    for (GameObject* g : impl_->built) g->staging_ = false;
    for (GameObject* r : roots_) {
        // the root's activation follows its (live) parent
        world_.setObjectActive(*r, r->activeSelf());
        // A root that is inactive, or lies under an inactive parent, is not woken here.
        if (r->activeInHierarchy()) world_.awakeAndEnable(*r);
    }
}

// Setting committed_ here keeps the destructor from doing this a second time.
void SceneBuilder::abandon() {
    committed_ = true;
    // Only the tops of the staged trees are passed to destroy: objects without a parent, or whose
    // parent was live before this build. Objects below them are left to that one call.
    for (GameObject* g : impl_->built)
        if (!g->transform().parent() || !isStaging(g->transform().parent()->gameObject())) world_.destroy(g);
    impl_->built.clear();
    roots_.clear();
}

}  // namespace tarvex
