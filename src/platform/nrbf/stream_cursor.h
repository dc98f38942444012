#pragma once
// The low level of reading a stream: a cursor over the bytes with a sticky
// error (after the first failure every read yields 0 and the message stays the first one), the
// serialization header, library records and class records checked against a schema set.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/nrbf/schema.h"
#include "platform/nrbf/text.h"

namespace tarvex::nrbf {

/// "record BinaryArray", or "unknown record type 99" for a code the format does not define.
std::string recordLabel(std::uint8_t type);

class StreamCursor {
public:
    StreamCursor(std::span<const std::uint8_t> in, const SchemaSet& set)
        : begin_(in.data()), p_(in.data()), end_(in.data() + in.size()), set_(set) {}

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

protected:
    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }
    bool fail(std::string message) {
        if (!failed_) {
            failed_ = true;
            error_ = std::move(message);
        }
        p_ = end_;
        return false;
    }
    /// fail(cat(parts...)); a refusal is the rare path, kept out of the checks that call it.
    template <class... A>
    [[gnu::cold]] bool failWith(const A&... parts) {
        return fail(cat(parts...));
    }
    bool need(std::size_t n, std::string_view what) { return remaining() >= n || truncated(n, what); }
    [[gnu::cold]] bool truncated(std::size_t n, std::string_view what) {
        if (failed_) return false;
        return failWith("truncated at byte ", offset(), ": ", what, " needs ", n, " bytes, ", remaining(), " left");
    }
    std::uint8_t u8(std::string_view what) {
        if (!need(1, what)) return 0;
        return *p_++;
    }
    std::int32_t i32(std::string_view what) {
        if (!need(4, what)) return 0;
        std::int32_t v;
        std::memcpy(&v, p_, 4);
        p_ += 4;
        return v;
    }
    /// A length-prefixed string.
    std::string_view lps(std::string_view what);

    /// Reads the serialization header (a stream too large for any save is refused before it) and
    /// answers the root object's id; the status holds the refusal.
    Status header(std::int32_t& rootId);
    /// A library record whose type byte the cursor has just passed (at byte `at`).
    void library(std::size_t at);
    bool knownLibrary(std::int32_t id) const {
        return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end();
    }
    /// Reads class name, members and member types; answers the class index or -1.
    int classHeader(bool system, std::size_t at);

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    const SchemaSet& set_;
    bool failed_ = false;
    std::string error_;
    std::vector<std::int32_t> libraries_;
};

}  // namespace tarvex::nrbf
