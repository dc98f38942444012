/*
 * Stores the present field values of a live component in the JSON scene file that builds its
 * object. author takes a snapshot of the component, calls the command, takes another and passes
 * the names of the fields that differ to writeFields. writeFields parses the file, finds or
 * creates the JSON node for the object and the entry for the component, and sets the fields there.
 * The edits are made on the parsed document in memory, and the file is replaced only once each
 * field has been converted.
 */
#include "platform/core/scene_authoring.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/files/files.h"

namespace tarvex {

// key order kept as written, so an authored file differs from the old one only where it was authored
using json = nlohmann::ordered_json;

namespace {

/// A float as its shortest text reads back (0.1f is written 0.1, not 0.10000000149011612).
double shortest(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

/// Names from the scene root down to `g`.
std::vector<std::string> pathOf(const GameObject& g) {
    std::vector<std::string> names;
    for (const Transform* t = &g.transform(); t; t = t->parent()) names.insert(names.begin(), t->gameObject().name);
    return names;
}

// With from = 1 the names Lane, Counter, Plate give "Counter/Plate", the path relative to the
// first object.
std::string joined(const std::vector<std::string>& names, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < names.size(); ++i) s += (s.empty() ? "" : "/") + names[i];
    return s;
}

/// The object a handle-holding field refers to as a scene path, or null for none.
json refValue(const void* field) {
    // every Ref<T> is one handle: read it as a reference to the common base
    const Object* o = static_cast<const Ref<Object>*>(field)->get();
    if (!o) return nullptr;
    if (const auto* g = dynamic_cast<const GameObject*>(o)) return joined(pathOf(*g));
    const auto* c = dynamic_cast<const Component*>(o);
    if (!c) return nullptr;
    std::string p = joined(pathOf(c->gameObject()));
    if (dynamic_cast<const Transform*>(c)) return p;
    // Counts the earlier components of exactly the same class: the first is written as the bare
    // path, the third as "path#2". resolvePath in the scene builder reads this form back.
    int index = 0;
    for (const Component* k : c->gameObject().components()) {
        if (k == c) break;
        if (k->classInfo() == c->classInfo()) ++index;
    }
    return index ? json(p + "#" + std::to_string(index)) : json(p);
}

// Converts one field by its kind and calls itself for list elements, so a single element that
// cannot be converted fails the whole list.
Result<json> valueOf(const FieldType* t, const void* addr) {
    switch (t->kind) {
        case FieldKind::Bool: return json(*static_cast<const bool*>(addr));
        case FieldKind::Int: return json(*static_cast<const int*>(addr));
        case FieldKind::Float: return json(shortest(*static_cast<const float*>(addr)));
        case FieldKind::Double: return json(*static_cast<const double*>(addr));
        case FieldKind::String: return json(*static_cast<const std::string*>(addr));
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(addr);
            return json::array({shortest(v.x), shortest(v.y), shortest(v.z)});
        }
        case FieldKind::Quat: {
            // Stored as Euler angles in degrees, the form from which the scene builder makes a
            // quaternion again.
            const Vec3 e = static_cast<const Quat*>(addr)->eulerAngles();
            return json::array({shortest(e.x), shortest(e.y), shortest(e.z)});
        }
        case FieldKind::Ref: return refValue(addr);
        case FieldKind::List: {
            json a = json::array();
            // listAt wants a non-const list; the elements are only read here.
            void* list = const_cast<void*>(addr);
            for (size_t i = 0, n = t->listSize(addr); i < n; ++i) {
                auto e = valueOf(t->element, t->listAt(list, i));
                if (!e) return e;
                a.push_back(std::move(e.value()));
            }
            return a;
        }
        // Vec2, Color, Template, Asset and Struct fields end up here: snapshot leaves them out,
        // while writeFields refuses them by name.
        default: return Result<json>::failure("fields of kind '" + t->name + "' are not written back");
    }
}

json* findChild(json& node, const std::string& name) {
    if (!node.contains("children") || !node["children"].is_array()) return nullptr;
    for (json& k : node["children"])
        if (k.is_object() && k.value("name", std::string()) == name) return &k;
    return nullptr;
}

/// The node that builds the object at `names`: its own, or an override entry of the template
/// instance it lies in (made when missing).
json* nodeFor(json& doc, const std::vector<std::string>& names) {
    if (!doc.contains("objects") || !doc["objects"].is_array() || names.empty()) return nullptr;
    json* node = nullptr;
    for (json& o : doc["objects"])
        if (o.is_object() && o.value("name", std::string()) == names[0]) {
            // The first top-level object with the name wins, and findChild picks the first match
            // among children in the same way.
            node = &o;
            break;
        }
    for (size_t i = 1; node && i < names.size(); ++i) {
        if (json* k = findChild(*node, names[i])) {
            node = k;
            continue;
        }
        // Without a template nothing in the file can build the missing child, so the caller gets
        // null and refuses the write.
        if (!node->contains("template")) return nullptr;
        // inside a template instance: its children are set through the instance's overrides
        const std::string rest = joined(names, i);
        // Indexing adds a null value when the key is missing, and the next line turns that into an
        // empty list. For Lane/Counter/Plate, where Lane is a template instance without a child
        // node Counter, the entry's path is "Counter/Plate".
        json& ov = (*node)["overrides"];
        if (ov.is_null()) ov = json::array();
        if (!ov.is_array()) return nullptr;
        for (json& o : ov)
            if (o.is_object() && o.value("path", std::string()) == rest) return &o;
        ov.push_back(json{{"path", rest}});
        return &ov.back();
    }
    return node;
}

/// The fields of `c` that can be written, with their values now.
std::vector<std::pair<std::string, json>> snapshot(const Component& c) {
    std::vector<std::pair<std::string, json>> out;
    for (const FieldInfo& f : c.classInfo()->fields)
        if (auto v = valueOf(f.type, f.address(const_cast<Component*>(&c)))) out.emplace_back(f.name, std::move(v.value()));
    return out;
}

}  // namespace

// The command runs on the live component, so its effects stay in memory even when the file cannot
// be written afterwards.
Status SceneAuthoring::author(const std::string& sceneFile, Component& c, std::string_view method,
                              std::vector<std::string>* written) {
    const ClassInfoBase* info = c.classInfo();
    if (!info || !info->findMethod(method))
        return Status::failure((info ? info->name : std::string("the component")) + " has no command '" + std::string(method) + "'");
    const auto before = snapshot(c);
    c.call(method);
    std::vector<std::string> changed;
    const auto after = snapshot(c);
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
        if (after[i].second != before[i].second) changed.push_back(after[i].first);
    // Filled in before the write, so the caller learns the changed names even if writeFields then
    // fails; an unknown method leaves it untouched.
    if (written) *written = changed;
    // A command that changes no field value counts as a success, and the file is not opened.
    if (changed.empty()) return Status::success();
    return writeFields(sceneFile, c, changed);
}

Status SceneAuthoring::writeFields(const std::string& sceneFile, const Component& c, const std::vector<std::string>& fields) {
    const ClassInfoBase* info = c.classInfo();
    if (!info || info->name.empty()) return Status::failure("the component's class is not registered");
    const std::filesystem::path file = Assets::resolve(sceneFile);
    // A path that resolve refuses comes back empty and gets the same error as an unreadable file.
    const auto text = file.empty() ? std::nullopt : files::readText(file);
    if (!text) return Status::failure("cannot read the scene file " + sceneFile);
    // With exceptions turned off, bad JSON gives a discarded value, which the next line tests.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Status::failure(sceneFile + " is not a scene (JSON object)");

    const std::vector<std::string> names = pathOf(c.gameObject());
    json* node = nodeFor(doc, names);
    if (!node) return Status::failure(sceneFile + " does not build the object '" + joined(names) + "'");
    json& comps = (*node)["components"];
    if (comps.is_null()) comps = json::array();
    if (!comps.is_array()) return Status::failure("components of '" + joined(names) + "' are not a list");
    json* entry = nullptr;
    for (json& k : comps)
        if (k.is_object() && k.value("type", std::string()) == info->name) {
            entry = &k;
            break;
        }
    if (!entry) {
        // A new entry starts with its type alone. On a template instance or an override the
        // builder merges it by that type into the component the template made, so unlisted fields
        // keep the template's values.
        comps.push_back(json{{"type", info->name}});
        entry = &comps.back();
    }
    // A failure at any field returns before writeAtomic, so fields already set in doc are dropped
    // with it.
    for (const std::string& f : fields) {
        const FieldInfo* field = info->findField(f);
        if (!field) return Status::failure(info->name + " has no field '" + f + "'");
        auto v = valueOf(field->type, field->address(const_cast<Component*>(&c)));
        if (!v) return Status::failure(info->name + "." + f + ": " + v.error());
        (*entry)[f] = std::move(v.value());
    }
    // Indents by one space and leaves non-ASCII text unescaped. dump ends without a newline, so
    // one is added back if the file had it.
    std::string out = doc.dump(1, ' ', false);
    if (!text->empty() && text->back() == '\n') out += '\n';
    Status w = files::writeAtomic(file, out);
    return w ? Status::success() : Status::failure("cannot write " + sceneFile + ": " + w.error());
}

}  // namespace tarvex
