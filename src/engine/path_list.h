// An append-only list of paths kept compactly: the bytes of all paths in large
// blocks and a small record per path. A listing of a million entries costs about
// the bytes of its paths plus 24 bytes each, and growing it never copies what is
// already stored (no moment with two copies of the list in memory). Each path
// carries two numbers too (the age and the size its search found).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pikorem {

class PathList {
 public:
  PathList() = default;
  PathList(const PathList&) = delete;
  PathList& operator=(const PathList&) = delete;
  PathList(PathList&&) noexcept = default;
  PathList& operator=(PathList&&) noexcept = default;

  // Removes every path and gives the memory back.
  void Clear();
  static constexpr std::int32_t kNoAge = -1;

  // Appends `head` followed by `tail` as one path; `marked` sets its mark,
  // `age` and `size` are kept with it.
  void Add(std::string_view head, std::string_view tail = {}, bool marked = false,
           std::int32_t age = kNoAge, std::uint64_t size = 0);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The path at `index` (< size()); valid until the list is cleared.
  std::string_view operator[](std::size_t index) const;
  // The mark given to the path at `index` (< size()) when it was added.
  bool Marked(std::size_t index) const;
  // The age given to the path at `index` (< size()) when it was added.
  std::int32_t Age(std::size_t index) const { return RefAt(index).age; }
  // The size given to the path at `index` (< size()) when it was added.
  std::uint64_t Size(std::size_t index) const { return RefAt(index).size; }

  // Every path, in order (tests and small lists).
  std::vector<std::string> ToVector() const;

 private:
  struct Ref {
    std::uint32_t block;
    std::uint32_t offset;
    std::uint32_t length;  // the top bit is the mark
    std::int32_t age;
    std::uint64_t size;
  };
  static constexpr std::uint32_t kMarkBit = std::uint32_t{1} << 31;
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
  static constexpr std::size_t kRefsPerChunkShift = 12;
  static constexpr std::size_t kRefsPerChunk = std::size_t{1} << kRefsPerChunkShift;

  char* Reserve(std::size_t bytes, Ref& ref);
  const Ref& RefAt(std::size_t index) const {
    return refs_[index >> kRefsPerChunkShift][index & (kRefsPerChunk - 1)];
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_used_ = 0;  // bytes used in the last block
  std::size_t block_size_ = 0;  // size of the last block
  std::vector<std::unique_ptr<Ref[]>> refs_;
  std::size_t count_ = 0;
};

}  // namespace pikorem
