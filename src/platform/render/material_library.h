#pragma once
// The table of named textures (as recipes) and materials the scenes draw with, read from data
// (assets/render/materials.json; its form is in assets/render/README.md).
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/material.h"
#include "platform/render/texture_recipe.h"

namespace tarvex::render {

class MaterialLibrary {
public:
    struct Entry {
        std::string name;
        Material material;    ///< its texture handle is empty: `texture` names the texture
        std::string texture;  ///< a texture of this table, or empty for a plain colour
    };

    /// Reads the table. A bad texture or material is skipped with a line in `problems` naming it
    /// and the field (a material whose texture is missing or bad is skipped too); a table that is
    /// not of the expected form gives an empty library and one line.
    static MaterialLibrary parse(const nlohmann::ordered_json& table, std::vector<std::string>& problems);
    /// parse() of the file at `path` (at most 4 MB); a missing or unreadable file gives one line.
    static MaterialLibrary load(const std::filesystem::path& path, std::vector<std::string>& problems);

    /// The recipe of the texture `name`, or null.
    const TextureRecipe* texture(std::string_view name) const;
    /// The material `name`, or null.
    const Entry* material(std::string_view name) const;
    const std::vector<std::pair<std::string, TextureRecipe>>& textures() const { return textures_; }
    const std::vector<Entry>& materials() const { return materials_; }

private:
    std::vector<std::pair<std::string, TextureRecipe>> textures_;
    std::vector<Entry> materials_;
};

}  // namespace tarvex::render
