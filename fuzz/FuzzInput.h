// Reads a fuzz input as a stream of small decisions and byte runs, so one input can say how
// its bytes are cut into chunks and when the timer ticks. Past the end it gives zeros.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
    // Up to n bytes, fewer at the end.
    std::string_view Take(std::size_t n) {
        const std::size_t k = n < size_ - pos_ ? n : size_ - pos_;
        const std::string_view out(reinterpret_cast<const char*>(data_) + pos_, k);
        pos_ += k;
        return out;
    }
    std::string_view Rest() { return Take(size_ - pos_); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
