// The console runner's found list. A copying run keeps every entry packed in
// large blocks (PathList), so a million paths cost their bytes plus a small
// record each, and growing the list never copies what it holds. A dry
// run prints each entry as it is found and keeps only the count: nothing reads
// the list back without a copy phase.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/path_list.h"

namespace pikorem::cli {

class FoundList {
 public:
  virtual ~FoundList() = default;
  virtual void Clear() = 0;
  virtual void Add(std::string_view path) = 0;
  virtual std::size_t Count() const = 0;
  virtual std::string At(std::size_t index) const = 0;
};

// Keeps the entries.
class StoredFoundList : public FoundList {
 public:
  void Clear() override { paths_.Clear(); }
  void Add(std::string_view path) override { paths_.Add(path); }
  std::size_t Count() const override { return paths_.size(); }
  std::string At(std::size_t index) const override;

 private:
  PathList paths_;
};

// Prints "<entry>\t<destination>\n" for each entry, control characters in both
// escaped (escape.h), and keeps only the count.
class PrintedFoundList : public FoundList {
 public:
  // Writes the destination path of `entry` into `destination`.
  using Destination = std::function<void(const std::string& entry, std::string& destination)>;
  // `before_write` runs before each line (the monitor clears its progress
  // line), `after_write` after it (the monitor sees that it is flushed in time).
  PrintedFoundList(std::FILE* out, Destination destination, std::function<void()> before_write,
                   std::function<void()> after_write = {});

  void Clear() override { count_ = 0; }
  void Add(std::string_view path) override;
  std::size_t Count() const override { return count_; }
  // Entries are not kept; reading one back is a fault of the caller.
  std::string At(std::size_t index) const override;

 private:
  std::FILE* out_;
  Destination destination_;
  std::function<void()> before_write_;
  std::function<void()> after_write_;
  std::size_t count_ = 0;
  std::string line_;  // reused, so printing allocates nothing per entry
  std::string entry_;
  std::string destination_path_;
};

}  // namespace pikorem::cli
