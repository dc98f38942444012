/*
 * Collects the classes and array element types a stream may hold and answers the parser's lookups.
 * Adding a class also works out its plan, stored under the same index, so an index found by name
 * leads to both the schema and the way to take its values. Lookups scan from the front and answer
 * -1 for a miss.
 */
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

namespace {

ClassPlan planOf(const ClassSchema& c) {
    ClassPlan plan;
    for (const MemberSchema& m : c.members) {
        ClassPlan::Code code = ClassPlan::Reference;
        std::size_t bytes = 5;  // a member reference; a null takes 1
        if (m.type.binary == BinaryType::Primitive) {
            switch (m.type.primitive) {
                case PrimitiveType::Boolean: code = ClassPlan::Boolean; break;
                case PrimitiveType::Int32: code = ClassPlan::Int32; break;
                case PrimitiveType::Int64: code = ClassPlan::Int64; break;
                case PrimitiveType::Single: code = ClassPlan::Single; break;
                default: code = ClassPlan::OtherPrimitive; break;
            }
            bytes = primitiveSize(m.type.primitive);
        }
        plan.codes.push_back(code);
        plan.maxBytesFrom.push_back(bytes);
    }
    plan.maxBytesFrom.push_back(0);
    // Sums from the back: members Int32, reference and Boolean start as 4, 5, 1, 0 and end as 10,
    // 6, 1, 0. The closing 0 is read when the parser goes on after the last member.
    for (std::size_t k = plan.codes.size(); k-- > 0;) plan.maxBytesFrom[k] += plan.maxBytesFrom[k + 1];
    return plan;
}

}  // namespace

bool SchemaSet::addClass(const ClassSchema* c) {
    // Compares addresses, not names: two schemas of the same name would both be added, and
    // findClass would answer the first.
    if (indexOf(c) >= 0) return false;
    classes_.push_back(c);
    plans_.push_back(planOf(*c));
    return true;
}

void SchemaSet::addArrayElement(const MemberType& t) {
    if (findArrayElement(t) >= 0) return;
    arrayElements_.push_back(t);
    // The address serves only the quick check in isArrayElementFrom. An equal type at another
    // address is not recorded, so that check answers false for it.
    arrayElementSources_.push_back(&t);
}

int SchemaSet::findClass(std::string_view name) const {
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i]->name == name) return static_cast<int>(i);
    return -1;
}

int SchemaSet::findArrayElement(BinaryType binary, PrimitiveType primitive, std::string_view typeName) const {
    for (std::size_t i = 0; i < arrayElements_.size(); ++i) {
        const MemberType& e = arrayElements_[i];
        if (e.binary == binary && e.primitive == primitive && e.typeName == typeName) return static_cast<int>(i);
    }
    return -1;
}

int SchemaSet::indexOf(const ClassSchema* c) const {
    for (std::size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i] == c) return static_cast<int>(i);
    return -1;
}

}  // namespace tarvex::nrbf
