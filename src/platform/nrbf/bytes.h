#pragma once
// A growable byte buffer that keeps its storage between uses and never zero-fills it, so that
// writing a large stream again costs no allocation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace tarvex::nrbf {

class Bytes {
public:
    Bytes() = default;
    Bytes(Bytes&&) noexcept = default;
    Bytes& operator=(Bytes&&) noexcept = default;

    std::size_t size() const { return size_; }
    const std::uint8_t* data() const { return data_.get(); }
    std::span<const std::uint8_t> span() const { return {data_.get(), size_}; }
    /// Empties the buffer and keeps its storage.
    void clear() { size_ = 0; }
    /// Makes room for `n` more bytes without changing the size.
    void reserve(std::size_t n) {
        if (size_ + n > capacity_) grow(n);
    }
    /// Appends `n` uninitialised bytes and answers where they start.
    std::uint8_t* append(std::size_t n) {
        reserve(n);
        std::uint8_t* p = data_.get() + size_;
        size_ += n;
        return p;
    }
    void append(const void* src, std::size_t n) {
        if (n) std::memcpy(append(n), src, n);
    }
    /// Makes room for `n` more bytes and answers where they start; the size stays as it is
    /// until commit() says where the bytes written there end.
    std::uint8_t* room(std::size_t n) {
        reserve(n);
        return data_.get() + size_;
    }
    /// Ends the buffer at `end`, within the room made last.
    void commit(const std::uint8_t* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

private:
    void grow(std::size_t n) {
        std::size_t cap = capacity_ < 256 ? 256 : capacity_ * 2;
        while (cap < size_ + n) cap *= 2;
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(cap);
        if (size_) std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = cap;
    }

    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tarvex::nrbf
