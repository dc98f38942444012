#include "platform/nrbf/graph_writer.h"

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

void GraphWriter::floatArrays(GraphWriter& g, const void* data, std::size_t count, std::int32_t id) {
    g.w_.primitiveArray(id, PrimitiveType::Single, data, static_cast<std::int32_t>(count));
    // the float arrays of one record, and of records written one after another, are queued
    // one after another
    for (; g.next_ < g.pendingCount_ && g.pending_[g.next_].fn == &floatArrays; ++g.next_) {
        const Pending& p = g.pending_[g.next_];
        g.w_.primitiveArray(p.id, PrimitiveType::Single, p.object, static_cast<std::int32_t>(p.extra));
    }
}

void GraphWriter::beginClass(const ClassSchema& c, std::int32_t id) {
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(&c) >> 4) % kMetadataSlots;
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
