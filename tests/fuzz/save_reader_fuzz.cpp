// libFuzzer target: any bytes given to the save reader give a record or a message, never a crash,
// a hang or an allocation beyond the budget. A record read is written, read and written again to
// the same bytes (bytes, not records, are compared: NaN floats are not equal to themselves).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/nrbf/serializer.h"
#include "save/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    auto r = nrbf::read<SaveData>(std::span<const std::uint8_t>(data, size));
    if (!r) {
        if (r.error().empty()) std::abort();  // a refusal always says why
        return 0;
    }
    nrbf::Bytes once, twice;
    if (!nrbf::write(*r, once)) std::abort();  // the writer accepts whatever the reader accepts
    auto back = nrbf::read<SaveData>(once.span());
    if (!back || !nrbf::write(*back, twice)) std::abort();
    if (once.size() != twice.size() || std::memcmp(once.data(), twice.data(), once.size()) != 0) std::abort();
    return 0;
}
