#include "platform/nrbf/schema.h"

#include "platform/nrbf/text.h"

namespace tarvex::nrbf {

std::string MemberType::describe() const {
    std::string s(binaryTypeName(static_cast<std::uint8_t>(binary)));
    if (binary == BinaryType::Primitive || binary == BinaryType::PrimitiveArray) {
        std::string_view p = primitiveTypeName(static_cast<std::uint8_t>(primitive));
        s += ' ';
        s += p.empty() ? cat("#", static_cast<int>(primitive)) : std::string(p);
    } else if (binary == BinaryType::SystemClass || binary == BinaryType::Class) {
        s += ' ';
        s += printable(typeName);
    }
    return s;
}

bool SchemaSet::addClass(const ClassSchema* c) {
    if (indexOf(c) >= 0) return false;
    classes_.push_back(c);
    return true;
}

void SchemaSet::addArrayElement(const MemberType& t) {
    if (findArrayElement(t) < 0) arrayElements_.push_back(t);
}

int SchemaSet::findClass(std::string_view name) const {
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i]->name == name) return static_cast<int>(i);
    return -1;
}

int SchemaSet::findArrayElement(const MemberType& t) const {
    for (std::size_t i = 0; i < arrayElements_.size(); ++i)
        if (arrayElements_[i] == t) return static_cast<int>(i);
    return -1;
}

int SchemaSet::indexOf(const ClassSchema* c) const {
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i] == c) return static_cast<int>(i);
    return -1;
}

}  // namespace tarvex::nrbf
