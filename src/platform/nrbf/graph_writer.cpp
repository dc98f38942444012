#include "platform/nrbf/graph_writer.h"

#include <cstring>

namespace tarvex::nrbf {

namespace {
std::vector<GraphWriter::Pending>& threadQueue() {
    thread_local std::vector<GraphWriter::Pending> queue;
    return queue;
}
}  // namespace

GraphWriter::GraphWriter(Bytes& out) : w_(out), pending_(threadQueue()) {}

void GraphWriter::start(std::int32_t rootId) {
    w_.header(rootId);
    libraryId_ = newId();
    w_.library(libraryId_, kLibraryName);
}

Status GraphWriter::finish() {
    // deferred objects may defer more; index, since the vector grows while we walk it
    while (next_ < pendingCount_) {
        const Pending p = pending_[next_++];
        if (p.count == 1) {
            p.fn(*this, p.object, p.extra, p.id);
        } else if (p.block) {
            p.fn(*this, p.object, p.extra, p.id);
        } else {
            for (std::int32_t k = 0; k < p.count; ++k)
                p.fn(*this, p.object, p.extra + static_cast<std::size_t>(k), p.id + k);
        }
    }
    pendingCount_ = 0;
    next_ = 0;
    w_.messageEnd();
    if (!error_.empty()) return Status::failure(error_);
    return {};
}

namespace {

// A float array record of `n` floats at `p`; answers the end of it.
std::uint8_t* putFloats(std::uint8_t* p, std::int32_t id, const void* data, std::size_t n) {
    const auto length = static_cast<std::int32_t>(n);
    p[0] = static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive);
    std::memcpy(p + 1, &id, 4);
    std::memcpy(p + 5, &length, 4);
    p[9] = static_cast<std::uint8_t>(PrimitiveType::Single);
    // the lengths records have, as copies of a size the compiler knows
    if (n == 3)
        std::memcpy(p + 10, data, 12);
    else if (n == 4)
        std::memcpy(p + 10, data, 16);
    else if (n)
        std::memcpy(p + 10, data, 4 * n);
    return p + 10 + 4 * n;
}

}  // namespace

void GraphWriter::floatArrays(GraphWriter& g, const void* data, std::size_t count, std::int32_t id) {
    // the float arrays of one record, and of records written one after another, are queued one
    // after another: the run of them is written at once
    std::size_t end = g.next_, bytes = 10 + 4 * count;
    while (end < g.pendingCount_ && g.pending_[end].fn == &floatArrays) bytes += 10 + 4 * g.pending_[end++].extra;
    Bytes& b = g.w_.bytes();
    std::uint8_t* p = putFloats(b.room(bytes), id, data, count);
    const Pending* q = g.pending_.data();
    for (std::size_t k = g.next_; k < end; ++k) p = putFloats(p, q[k].id, q[k].object, q[k].extra);
    b.commit(p);
    g.next_ = end;
}

void GraphWriter::beginClass(const ClassSchema& c, std::int32_t id) {
    std::size_t slot = slotOf(c);
    for (; metadata_[slot].schema; slot = (slot + 1) % kMetadataSlots) {
        if (metadata_[slot].schema == &c) return w_.classWithId(id, metadata_[slot].id);
    }
    for (const Metadata& m : moreMetadata_)
        if (m.schema == &c) return w_.classWithId(id, m.id);
    if (metadataCount_ < kMetadataSlots / 2) {
        metadata_[slot] = {&c, id};
        ++metadataCount_;
    } else {
        moreMetadata_.push_back({&c, id});
    }
    w_.classWithMembersAndTypes(id, c, libraryId_);
}

}  // namespace tarvex::nrbf
