// What the console runner does with the run's found list, which the engine
// keeps (BackupEngine::Found()): a copying run only counts the entries (for
// the progress line); a dry run prints each entry as it is found.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace pikorem::cli {

class FoundList {
 public:
  virtual ~FoundList() = default;
  virtual void Clear() = 0;
  virtual void Add(std::string_view path) = 0;
  virtual std::size_t Count() const = 0;
};

// Counts the entries.
class CountedFoundList : public FoundList {
 public:
  void Clear() override { count_ = 0; }
  void Add(std::string_view) override { ++count_; }
  std::size_t Count() const override { return count_; }

 private:
  std::size_t count_ = 0;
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
