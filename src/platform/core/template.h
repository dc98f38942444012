#pragma once
// A template: an object tree stored as a data file under assets/, created with World::instantiate.
#include <memory>
#include <string>

#include "platform/core/result.h"

namespace tarvex {

class Component;
struct TemplateData;  // the parsed file, private to the scene loader

class Template {
public:
    Template() = default;
    /// The template at `path` (relative to assets/, ".json" optional), parsed once and cached.
    /// An invalid template (logged) when the file is missing or bad.
    static Template load(const std::string& path);
    /// As load, with the reason when it fails.
    static Result<Template> tryLoad(const std::string& path);

    bool valid() const { return data_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& path() const { return path_; }
    /// The root object's name.
    std::string rootName() const;
    /// Builds a detached copy of the root's first component of class `typeName` with the template's
    /// field values (references stay null), without creating any object. Null when there is none.
    std::unique_ptr<Component> readComponent(const std::string& typeName) const;
    template <class T>
    std::unique_ptr<T> read() const;
    bool operator==(const Template& o) const { return data_ == o.data_; }

    const TemplateData* data() const { return data_.get(); }

private:
    std::shared_ptr<const TemplateData> data_;
    std::string path_;
};

}  // namespace tarvex
