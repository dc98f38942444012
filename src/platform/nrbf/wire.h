#pragma once
// Record, type and primitive codes of the [MS-NRBF] binary object-graph stream, as published.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvex::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The library record under which every game class is written; the same in every file.
inline constexpr std::string_view kLibraryName =
    "TarvexRange, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
/// The runtime's own generic list of Int32.
inline constexpr std::string_view kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
/// Type names of the jagged float arrays (float[][][] and float[][]).
inline constexpr std::string_view kSingleJagged3Name = "System.Single[][][]";
inline constexpr std::string_view kSingleJagged2Name = "System.Single[][]";

/// Name of a record type code, or "" for codes the format does not define.
std::string_view recordTypeName(std::uint8_t code);
/// Name of a binary type code, or "" when undefined.
std::string_view binaryTypeName(std::uint8_t code);
/// Name of a primitive type code, or "" when undefined.
std::string_view primitiveTypeName(std::uint8_t code);
/// Size in bytes of a primitive used in save files (Boolean 1, Int32 4, Int64 8, Single 4); 0 otherwise.
constexpr std::size_t primitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return 1;
        case PrimitiveType::Int32: return 4;
        case PrimitiveType::Int64: return 8;
        case PrimitiveType::Single: return 4;
        default: return 0;
    }
}

}  // namespace tarvex::nrbf
