/*
 * Reads a JSON table into texture recipes and materials and finds them again by name. load() turns
 * a file into JSON and hands it to parse(), which takes textures before materials because a
 * material is accepted only when its texture is already in the library. A bad entry costs itself
 * and a line in the problem list, and reading goes on with the next one. Lookups return pointers
 * into the library's own vectors, so they are valid only while it keeps those entries.
 */
#include "platform/render/material_library.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/files/files.h"

namespace tarvex::render {

namespace {

using json = nlohmann::ordered_json;

// 4 × 1,048,576 = 4,194,304 bytes; the message in load() states this limit too, so change both
// together.
constexpr std::uintmax_t kMaxTableBytes = 4u << 20;

// Fills the entry field by field; an absent key leaves the default from Material. The error text
// doubles as a stop flag: once set, later fields are not read, so the message names the first
// failure. It must be empty on entry, and after a false return the entry may be half filled and
// has to be dropped.
bool readMaterial(const json& j, MaterialLibrary::Entry& e, std::string& error) {
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    // The range includes both ends and is tested on the double before narrowing to float. A
    // specular of 1 is stored, while 1.5 sets the error and leaves 0.15 in place.
    auto number = [&](const char* key, float& out, float lo, float hi) {
        auto it = j.find(key);
        if (it == j.end() || !error.empty()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi)
            error = std::string("'") + key + "' is not a number in " + std::to_string(lo) + ".." + std::to_string(hi);
        else out = it->get<float>();
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end() || !error.empty()) return;
        if (!it->is_boolean()) error = std::string("'") + key + "' is not true or false";
        else out = it->get<bool>();
    };
    Material& m = e.material;
    if (auto it = j.find("colour"); it != j.end()) {
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            // Checking the length and digits first means std::stoul cannot throw: "#FF8000" passes
            // "FF8000" on and gives 0xFF8000.
            if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
                m.color = rgb(unsigned(std::stoul(s.substr(1), nullptr, 16)));
            else error = "'colour' is not a colour (\"#RRGGBB\" or [r, g, b, a])";
        } else if (it->is_array() && (it->size() == 3 || it->size() == 4) &&
                   std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
            // Three numbers mean an alpha of 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
            m.color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                       it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
        } else {
            error = "'colour' is not a colour (\"#RRGGBB\" or [r, g, b, a])";
        }
    }
    if (auto it = j.find("texture"); it != j.end() && error.empty()) {
        if (!it->is_string() || it->get<std::string>().empty()) error = "'texture' is not a texture name";
        else e.texture = it->get<std::string>();
    }
    if (auto it = j.find("uvScale"); it != j.end() && error.empty()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            error = "'uvScale' is not a pair of numbers";
        else m.uvScale = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    number("specular", m.specular, 0, 1);
    number("shininess", m.shininess, 1, 4096);
    number("depthPull", m.depthPull, 0, 7);
    number("alphaCutoff", m.alphaCutoff, 0, 1);
    flag("doubleSided", m.doubleSided);
    flag("unlit", m.unlit);
    flag("receiveShadows", m.receiveShadows);
    if (auto it = j.find("blend"); it != j.end() && error.empty()) {
        static const std::pair<const char*, BlendMode> modes[] = {{"opaque", BlendMode::Opaque},
                                                                  {"cutout", BlendMode::Cutout},
                                                                  {"transparent", BlendMode::Transparent},
                                                                  {"additive", BlendMode::Additive}};
        // A value that is not a string matches no pair, so it ends in the same error as an unknown
        // word.
        const auto* mode = std::find_if(std::begin(modes), std::end(modes),
                                        [&](const auto& p) { return it->is_string() && *it == p.first; });
        if (mode == std::end(modes)) error = "'blend' is not \"opaque\", \"cutout\", \"transparent\" or \"additive\"";
        else m.blend = mode->second;
    }
    // Rejects misspelt keys, which would otherwise leave a default without notice: "color" is
    // reported instead of giving a white material. A newly supported field must be added to this
    // list as well as read above.
    for (auto it = j.begin(); it != j.end() && error.empty(); ++it) {
        static const char* known[] = {"colour", "texture", "uvScale", "specular", "shininess", "depthPull", "alphaCutoff",
                                      "doubleSided", "unlit", "receiveShadows", "blend"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            error = "'" + it.key() + "' is not a material field";
    }
    return error.empty();
}

}  // namespace

MaterialLibrary MaterialLibrary::parse(const json& table, std::vector<std::string>& problems) {
    MaterialLibrary lib;
    // The contains() tests come first because the const operator[] of the JSON library requires
    // the key to exist.
    if (!table.is_object() || !table.contains("textures") || !table["textures"].is_object() ||
        !table.contains("materials") || !table["materials"].is_object()) {
        problems.push_back("the material table has no \"textures\" and \"materials\" objects");
        return lib;
    }
    for (const auto& [name, j] : table["textures"].items()) {
        Result<TextureRecipe> r = TextureRecipe::parse(j);
        if (r) lib.textures_.emplace_back(name, std::move(*r));
        else problems.push_back("texture '" + name + "' skipped: " + r.error());
    }
    // The ordered JSON type keeps the order of the file, so materials() lists entries as they were
    // written.
    for (const auto& [name, j] : table["materials"].items()) {
        Entry e;
        e.name = name;
        // Declared inside the loop so that one material's error cannot make the next one fail.
        std::string error;
        if (!readMaterial(j, e, error)) {
            problems.push_back("material '" + name + "' skipped: " + error);
            continue;
        }
        if (!e.texture.empty() && !lib.texture(e.texture)) {
            problems.push_back("material '" + name + "' skipped: its texture '" + e.texture + "' is not in the table");
            continue;
        }
        lib.materials_.push_back(std::move(e));
    }
    return lib;
}

MaterialLibrary MaterialLibrary::load(const std::filesystem::path& path, std::vector<std::string>& problems) {
    const auto bytes = files::readAll(path, kMaxTableBytes);
    if (!bytes) {
        problems.push_back("the material table " + path.string() + " could not be read (missing, or over 4 MB)");
        return {};
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value,
    // tested next.
    const json table = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (table.is_discarded()) {
        problems.push_back("the material table " + path.string() + " is not valid JSON");
        return {};
    }
    return parse(table, problems);
}

// Scans from the front and compares names exactly. parse() calls it while adding materials, when
// textures_ has stopped growing.
const TextureRecipe* MaterialLibrary::texture(std::string_view name) const {
    for (const auto& [n, r] : textures_)
        if (n == name) return &r;
    return nullptr;
}

const MaterialLibrary::Entry* MaterialLibrary::material(std::string_view name) const {
    for (const Entry& e : materials_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace tarvex::render
