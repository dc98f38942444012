/*
 * Reads the parts of a stream that describe rather than hold data: the header, library records and
 * class records. A class record is compared piece by piece with the schema set, and the result is
 * an index into that set. All reads move one shared cursor, and a failure sends it to the end and
 * keeps the first message, so several reads can be followed by a single test of failed_. A library
 * record must come before the class records that name its id.
 */
#include "platform/nrbf/stream_cursor.h"

#include "platform/nrbf/stream_reader.h"

namespace tarvex::nrbf {
namespace {

std::string binaryLabel(std::uint8_t t) {
    std::string_view n = binaryTypeName(t);
    return n.empty() ? cat("unknown type ", static_cast<int>(t)) : std::string(n);
}

}  // namespace

std::string recordLabel(std::uint8_t t) {
    std::string_view n = recordTypeName(t);
    return n.empty() ? cat("unknown record type ", static_cast<int>(t)) : cat("record ", n);
}

std::string_view StreamCursor::lps(std::string_view what) {
    // The first test keeps the cursor from being read at the end and the subtraction from
    // wrapping. A string cut short falls through to the loop below, which reports it. The view
    // answered points into the stream's own bytes, so it lives only as long as they do.
    if (remaining() >= 1 && *p_ < 0x80 && remaining() - 1 >= *p_) {  // a length of one byte, the usual
        std::string_view s(reinterpret_cast<const char*>(p_ + 1), *p_);
        p_ += 1 + s.size();
        return s;
    }
    std::uint32_t n = 0;
    // Seven bits per byte, lowest first, with the top bit set while more follow: 0xAC 0x02 gives
    // 44 + (2 << 7) = 300.
    for (int shift = 0;; shift += 7) {
        if (shift == 35) {
            failWith("bad string length at byte ", offset(), " (", what, ")");
            return {};
        }
        std::uint8_t b = u8(what);
        if (failed_) return {};
        // Four bytes have filled 28 bits, so the fifth may add only three more, which keeps the
        // length below 2^31. The mask also covers the top bit, so a fifth byte that asks for a
        // sixth is refused.
        if (shift == 28 && (b & 0xf8)) {
            failWith("string length too large at byte ", offset() - 1, " (", what, ")");
            return {};
        }
        n |= static_cast<std::uint32_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    if (!need(n, what)) return {};
    std::string_view s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
}

Status StreamCursor::header(std::int32_t& rootId) {
    if (remaining() > kMaxStreamBytes) return Status::failure(cat("stream of ", remaining(), " bytes is too large"));
    std::uint8_t first = u8("serialization header");
    if (failed_) return Status::failure("empty stream: no serialization header");
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        return Status::failure(
            cat("not a save stream: first record is ", recordLabel(first), ", expected the serialization header"));
    rootId = i32("root id");
    i32("header id");
    std::int32_t major = i32("major version");
    std::int32_t minor = i32("minor version");
    // Covers the four reads above. It must come before the version test, or a header cut short,
    // whose missing fields read as 0, would be reported as an unsupported version.
    if (failed_) return Status::failure(error_);
    if (major != 1 || minor != 0)
        return Status::failure(cat("unsupported stream version ", major, ".", minor, ", expected 1.0"));
    if (rootId <= 0) return Status::failure(cat("root id ", rootId, " is not positive"));
    return Status();
}

void StreamCursor::library(std::size_t at) {
    std::int32_t id = i32("library id");
    std::string_view name = lps("library name");
    if (failed_) return;
    if (name != kLibraryName) {
        failWith("unknown library '", printable(name), "' at byte ", at);
        return;
    }
    if (knownLibrary(id)) {
        failWith("library id ", id, " at byte ", at, " is defined twice");
        return;
    }
    libraries_.push_back(id);
}

// The record holds the class name and member count, then all member names, then all binary types,
// then the extra type details, and last the library id of a class that is not a system one; hence
// three walks over the members. The caller has already read the object id.
int StreamCursor::classHeader(bool system, std::size_t at) {
    std::string_view name = lps("class name");
    std::int32_t count = i32("member count");
    if (failed_) return -1;
    int index = set_.findClass(name);
    if (index < 0) {
        failWith("unknown class '", printable(name), "' at byte ", at);
        return -1;
    }
    const ClassSchema& c = set_.classAt(index);
    if (c.system != system) {
        failWith("class '", name, "' at byte ", at, " is written as a ", system ? "system" : "library", " class");
        return -1;
    }
    // The loops below run over the schema's members, so the stream's count has to match first; a
    // negative count fails here too.
    if (count != static_cast<std::int32_t>(c.members.size())) {
        failWith("class '", name, "' at byte ", at, " has ", count, " members, expected ", c.members.size());
        return -1;
    }
    for (const MemberSchema& m : c.members) {
        std::string_view n = lps("member name");
        if (failed_) return -1;
        if (n != m.name) {
            failWith("class '", name, "' at byte ", at, ": member '", printable(n), "' where '", m.name, "' belongs");
            return -1;
        }
    }
    // One check for all the type bytes, one per member, lets the loop read them straight from the
    // cursor.
    if (!need(c.members.size(), "member types")) return -1;
    for (const MemberSchema& m : c.members) {
        std::uint8_t b = *p_++;
        if (b != static_cast<std::uint8_t>(m.type.binary)) {
            failWith("member '", m.name, "' of ", name, " at byte ", at, " has type ", binaryLabel(b), ", expected ",
                     m.type.describe());
            return -1;
        }
    }
    for (const MemberSchema& m : c.members) {
        switch (m.type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::uint8_t pt = u8("primitive type");
                if (!failed_ && pt != static_cast<std::uint8_t>(m.type.primitive)) {
                    MemberType found{m.type.binary, static_cast<PrimitiveType>(pt), {}};
                    failWith("member '", m.name, "' of ", name, " at byte ", at, " has type ", found.describe(),
                             ", expected ", m.type.describe());
                }
                break;
            }
            case BinaryType::SystemClass:
            case BinaryType::Class: {
                std::string_view tn = lps("member type name");
                // Only a Class member has a library id after its type name; reading one for a
                // SystemClass member would eat into the next member's details.
                std::int32_t lib = m.type.binary == BinaryType::Class ? i32("library id") : 0;
                if (failed_) break;
                if (tn != m.type.typeName) {
                    failWith("member '", m.name, "' of ", name, " at byte ", at, " has type ",
                             binaryTypeName(static_cast<std::uint8_t>(m.type.binary)), " ", printable(tn),
                             ", expected ", m.type.describe());
                } else if (m.type.binary == BinaryType::Class && !knownLibrary(lib)) {
                    failWith("member '", m.name, "' of ", name, " at byte ", at, " names library ", lib,
                             ", which is not defined before it");
                }
                break;
            }
            default:
                break;
        }
        // The breaks above leave only the switch, so this test is what ends the walk at the first
        // bad member.
        if (failed_) return -1;
    }
    if (!system) {
        std::int32_t lib = i32("library id");
        if (!failed_ && !knownLibrary(lib))
            failWith("class '", name, "' at byte ", at, " names library ", lib, ", which is not defined before it");
    }
    return failed_ ? -1 : index;
}

}  // namespace tarvex::nrbf
