// What the fuzz targets share: pieces cut from the fuzzer's bytes, each copied
// into a heap block of exactly its size, so that AddressSanitizer stops a read
// one byte past the end of any piece; and a check that holds in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace pikorem::fuzz {

// Bytes of our own, exactly as many as the piece holds.
class Piece {
 public:
  Piece(const std::uint8_t* data, std::size_t size) : bytes_(new char[size]), size_(size) {
    for (std::size_t i = 0; i < size; ++i) bytes_[i] = static_cast<char>(data[i]);
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

// Reads the fuzzer's input front to back: single bytes, pieces of a length
// given by the byte before them, and the rest.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next byte; 0 once the input is used up.
  std::uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }

  // A piece of up to 255 bytes (fewer when the input ends first).
  Piece Next() {
    const std::size_t wanted = Byte();
    const std::size_t length = wanted < size_ - used_ ? wanted : size_ - used_;
    Piece piece(data_ + used_, length);
    used_ += length;
    return piece;
  }

  // Everything not used yet.
  Piece Rest() {
    Piece piece(data_ + used_, size_ - used_);
    used_ = size_;
    return piece;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

}  // namespace pikorem::fuzz
