// libFuzzer target: any bytes given to the save reader give a record or a message, never a crash,
// a hang or an allocation beyond the budget. A record read is written, read and written again to
// the same bytes (bytes, not records, are compared: NaN floats are not equal to themselves).
// Each input is read as a save and as a small table record (small_table.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/nrbf/serializer.h"
#include "save/save_data.h"
#include "small_table.h"

namespace {

template <class R>
void readWriteRead(std::span<const std::uint8_t> input) {
    using namespace tarvex;
    auto r = nrbf::read<R>(input);
    if (!r) {
        if (r.error().empty()) std::abort();  // a refusal always says why
        return;
    }
    nrbf::Bytes once, twice;
    if (!nrbf::write(*r, once)) std::abort();  // the writer accepts whatever the reader accepts
    auto back = nrbf::read<R>(once.span());
    if (!back || !nrbf::write(*back, twice)) std::abort();
    if (once.size() != twice.size() || std::memcmp(once.data(), twice.data(), once.size()) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    readWriteRead<tarvex::SaveData>(input);
    readWriteRead<tarvex::fuzz::SmallTable>(input);
    return 0;
}
