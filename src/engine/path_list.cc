/*
 * Packs the bytes of paths into the last block and notes where each lies in a fixed-size record.
 * Records sit in chunks of 4096 that never move, so growth copies neither paths nor records. Add
 * writes both, and the readers go from index to record to a view into the block.
 */
#include "engine/path_list.h"

#include <cstring>
#include <stdexcept>

namespace pikorem {

void PathList::Clear() {
  blocks_.clear();
  refs_.clear();
  block_used_ = 0;
  block_size_ = 0;
  count_ = 0;
}

char* PathList::Reserve(std::size_t bytes, Ref& ref) {
  if (bytes >= kMarkBit) throw std::length_error("path too long");
  // The empty() test serves a zero-length path in a new list: 0 - 0 < 0 is false, yet
  // blocks_.back() below needs a block.
  if (blocks_.empty() || block_size_ - block_used_ < bytes) {
    // A path never spans two blocks; one longer than a block gets a block of its own.
    std::size_t size = bytes > kBlockBytes ? bytes : kBlockBytes;
    if (blocks_.size() >= UINT32_MAX) throw std::length_error("path list too long");
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    block_size_ = size;
    block_used_ = 0;
  }
  ref.block = static_cast<std::uint32_t>(blocks_.size() - 1);
  ref.offset = static_cast<std::uint32_t>(block_used_);
  ref.length = static_cast<std::uint32_t>(bytes);
  char* at = blocks_.back().get() + block_used_;
  block_used_ += bytes;
  return at;
}

void PathList::Add(std::string_view head, std::string_view tail, bool marked, std::int32_t age,
                   std::uint64_t size) {
  // With count_ at 4096, 4096 >> 12 is 1, the number of chunks, so a second is added. Should
  // Reserve throw, count_ stays and the next Add reuses the record.
  if ((count_ >> kRefsPerChunkShift) == refs_.size()) {
    refs_.push_back(std::make_unique_for_overwrite<Ref[]>(kRefsPerChunk));
  }
  Ref& ref = refs_[count_ >> kRefsPerChunkShift][count_ & (kRefsPerChunk - 1)];
  char* at = Reserve(head.size() + tail.size(), ref);
  if (!head.empty()) std::memcpy(at, head.data(), head.size());
  if (!tail.empty()) std::memcpy(at + head.size(), tail.data(), tail.size());
  // Set only after Reserve, which overwrites the whole length.
  if (marked) ref.length |= kMarkBit;
  ref.age = age;
  ref.size = size;
  ++count_;
}

std::string_view PathList::operator[](std::size_t index) const {
  const Ref& ref = RefAt(index);
  return {blocks_[ref.block].get() + ref.offset, ref.length & ~kMarkBit};
}

bool PathList::Marked(std::size_t index) const { return (RefAt(index).length & kMarkBit) != 0; }

std::vector<std::string> PathList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.emplace_back((*this)[i]);
  return out;
}

}  // namespace pikorem
