/*
 * Appends the multi-field records of the stream, such as class descriptions, strings, null runs
 * and array headers, to the shared byte buffer behind `out_`. Small records are built field by
 * field through the header's inline helpers, while repeated or frequent ones reserve their space
 * once and are filled through a raw pointer. Nothing here tracks ids or record order, so the
 * caller must supply matching ids and write the values or elements that a header announces right
 * after it.
 */
#include "platform/nrbf/stream_writer.h"

namespace tarvex::nrbf {

void StreamWriter::header(std::int32_t rootId) {
    record(RecordType::SerializedStreamHeader);
    int32(rootId);
    int32(-1);  // header id
    int32(1);   // major version
    int32(0);   // minor version
}

void StreamWriter::library(std::int32_t id, std::string_view name) {
    record(RecordType::BinaryLibrary);
    int32(id);
    string(name);
}

// Writes the length in groups of seven bits, lowest first, with the top bit set on each byte but
// the last. A length of 300 becomes 0xAC 0x02. Five bytes are enough for any 32-bit length.
void StreamWriter::longString(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    std::uint8_t len[5];
    std::size_t used = 0;
    do {
        auto b = static_cast<std::uint8_t>(n & 0x7f);
        n >>= 7;
        len[used++] = static_cast<std::uint8_t>(n ? (b | 0x80) : b);
    } while (n);
    std::uint8_t* p = out_.append(used + s.size());
    std::memcpy(p, len, used);
    if (!s.empty()) std::memcpy(p + used, s.data(), s.size());
}

void StreamWriter::typeInfo(const MemberType& t, std::int32_t libraryId) {
    switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: byte(static_cast<std::uint8_t>(t.primitive)); break;
        case BinaryType::SystemClass: string(t.typeName); break;
        case BinaryType::Class:
            string(t.typeName);
            int32(libraryId);
            break;
        // The other kinds are fully described by their binary type code, so nothing is written for
        // them.
        default: break;
    }
}

// Two passes are needed because the codes of all members come before the extra details of any. An
// Int32 member followed by a String member gives 0, 1, then 8.
void StreamWriter::memberTypes(const ClassSchema& c, std::int32_t libraryId) {
    for (const MemberSchema& m : c.members) byte(static_cast<std::uint8_t>(m.type.binary));
    for (const MemberSchema& m : c.members) typeInfo(m.type, libraryId);
}

void StreamWriter::classWithMembersAndTypes(std::int32_t id, const ClassSchema& c, std::int32_t libraryId) {
    record(c.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    int32(id);
    string(c.name);
    int32(static_cast<std::int32_t>(c.members.size()));
    for (const MemberSchema& m : c.members) string(m.name);
    memberTypes(c, libraryId);
    // A system class belongs to no library record, so its record ends with the member types.
    if (!c.system) int32(libraryId);
}

void StreamWriter::objectString(std::int32_t id, std::string_view utf8) {
    record(RecordType::BinaryObjectString);
    int32(id);
    string(utf8);
}

void StreamWriter::nullRun(std::int32_t count) {
    // Picks the shortest record: one null takes 1 byte, 2 to 255 take 2 bytes, and 256 or more
    // take 5.
    if (count == 1) {
        objectNull();
    } else if (count < 256) {
        record(RecordType::ObjectNullMultiple256);
        byte(static_cast<std::uint8_t>(count));
    } else {
        record(RecordType::ObjectNullMultiple);
        int32(count);
    }
}

void StreamWriter::singleRows(std::int32_t firstId, const float* data, std::int32_t rows, std::int32_t length) {
    const std::size_t bytes = static_cast<std::size_t>(length) * 4;
    // Each row has 10 bytes ahead of its floats: record type, id, length and primitive type. Two
    // rows of 3 floats take 2 * (10 + 12) = 44 bytes, and the second starts at `data + 3`.
    std::uint8_t* p = out_.append(static_cast<std::size_t>(rows) * (10 + bytes));
    for (std::int32_t r = 0; r < rows; ++r) {
        std::int32_t id = firstId + r;
        p[0] = static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive);
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &length, 4);
        p[9] = static_cast<std::uint8_t>(PrimitiveType::Single);
        if (bytes) std::memcpy(p + 10, data + static_cast<std::size_t>(r) * static_cast<std::size_t>(length), bytes);
        p += 10 + bytes;
    }
}

void StreamWriter::memberReferences(std::int32_t firstId, std::int32_t count) {
    std::uint8_t* p = out_.append(static_cast<std::size_t>(count) * 5);
    for (std::int32_t k = 0; k < count; ++k, p += 5) {
        std::int32_t id = firstId + k;
        p[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
        std::memcpy(p + 1, &id, 4);
    }
}

// Writes no elements; the caller must append exactly `count` one-byte values next.
void StreamWriter::booleanArrayHeader(std::int32_t id, std::int32_t count) {
    record(RecordType::ArraySinglePrimitive);
    int32(id);
    int32(count);
    byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
}

void StreamWriter::binaryArrayHeader(std::int32_t id, BinaryArrayType kind, std::int32_t length,
                                     const MemberType& element, std::int32_t libraryId) {
    const std::string_view name = element.typeName;
    // Both paths produce the same bytes; the fast one below relies on the name's length fitting in
    // a single byte.
    if (name.size() >= 0x80) {  // a length of more than one byte: the general way
        record(RecordType::BinaryArray);
        int32(id);
        byte(static_cast<std::uint8_t>(kind));
        int32(1);  // rank
        int32(length);
        byte(static_cast<std::uint8_t>(element.binary));
        typeInfo(element, libraryId);
        return;
    }
    // the whole header at once: at most 15 bytes, the element's type name and a library id
    std::uint8_t* p = out_.room(15 + 1 + name.size() + 4);
    const std::int32_t rank = 1;
    p[0] = static_cast<std::uint8_t>(RecordType::BinaryArray);
    std::memcpy(p + 1, &id, 4);
    p[5] = static_cast<std::uint8_t>(kind);
    std::memcpy(p + 6, &rank, 4);
    std::memcpy(p + 10, &length, 4);
    p[14] = static_cast<std::uint8_t>(element.binary);
    p += 15;
    switch (element.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: *p++ = static_cast<std::uint8_t>(element.primitive); break;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            *p++ = static_cast<std::uint8_t>(name.size());
            std::memcpy(p, name.data(), name.size());
            p += name.size();
            if (element.binary == BinaryType::Class) {
                std::memcpy(p, &libraryId, 4);
                p += 4;
            }
            break;
        default: break;
    }
    // The space requested was an upper bound, so the buffer is told where writing really ended; a
    // primitive element uses only 16 bytes.
    out_.commit(p);
}

void StreamWriter::messageEnd() { record(RecordType::MessageEnd); }

}  // namespace tarvex::nrbf
