// Bounds-checked little-endian reads from a byte buffer, for the image decoders.
// Every read reports failure instead of going past the end. In a namespace of its own: the
// scene's record reader (world/) is another class of the same name in the same program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::d3dx {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return size_ - offset_; }
    const std::uint8_t* Current() const { return data_ + offset_; }

    bool Seek(std::size_t offset) {
        if (offset > size_) return false;
        offset_ = offset;
        return true;
    }
    bool Skip(std::size_t count) {
        if (count > Remaining()) return false;
        offset_ += count;
        return true;
    }
    bool U8(std::uint8_t* v) {
        if (Remaining() < 1) return false;
        *v = data_[offset_++];
        return true;
    }
    bool U16(std::uint16_t* v) {
        if (Remaining() < 2) return false;
        *v = static_cast<std::uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }
    bool U32(std::uint32_t* v) {
        if (Remaining() < 4) return false;
        *v = static_cast<std::uint32_t>(data_[offset_]) | (static_cast<std::uint32_t>(data_[offset_ + 1]) << 8) |
             (static_cast<std::uint32_t>(data_[offset_ + 2]) << 16) |
             (static_cast<std::uint32_t>(data_[offset_ + 3]) << 24);
        offset_ += 4;
        return true;
    }
    bool I32(std::int32_t* v) {
        std::uint32_t u = 0;
        if (!U32(&u)) return false;
        *v = static_cast<std::int32_t>(u);
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace platform::d3dx
