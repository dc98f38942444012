/*
 * Turns raw code bytes into names by using the code as a table index. Codes past a table's end and
 * unassigned codes inside it both give an empty view, so a byte can be passed in unchecked. The
 * views refer to string literals and stay valid.
 */
#include "platform/nrbf/wire.h"

#include <array>

namespace tarvex::nrbf {

std::string_view recordTypeName(std::uint8_t code) {
    // Positions must equal the `RecordType` values; the three empty entries fill 18 to 20 so that
    // `MethodCall` lands on 21.
    static constexpr std::array<std::string_view, 23> names = {
        "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString", "", "", "", "MethodCall", "MethodReturn"};
    return code < names.size() ? names[code] : std::string_view();
}

std::string_view binaryTypeName(std::uint8_t code) {
    static constexpr std::array<std::string_view, 8> names = {
        "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray",
        "PrimitiveArray"};
    return code < names.size() ? names[code] : std::string_view();
}

std::string_view primitiveTypeName(std::uint8_t code) {
    // Entries 0 and 4 are empty placeholders, which keeps `Decimal` at 5.
    static constexpr std::array<std::string_view, 19> names = {
        "", "Boolean", "Byte", "Char", "", "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String"};
    return code < names.size() ? names[code] : std::string_view();
}

}  // namespace tarvex::nrbf
