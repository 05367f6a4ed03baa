#include "cli/found_list.h"

#include <stdexcept>

#include "support/text.h"

namespace pikorem::cli {

std::string StoredFoundList::At(std::size_t index) const {
  if (index >= paths_.size()) throw std::out_of_range("found list index");
  return std::string(paths_[index]);
}

PrintedFoundList::PrintedFoundList(std::FILE* out, Destination destination,
                                   std::function<void()> before_write)
    : out_(out), destination_(std::move(destination)), before_write_(std::move(before_write)) {}

void PrintedFoundList::Add(std::string_view path) {
  ++count_;
  line_.assign(path);
  line_ += '\t';
  // The copy phase maps the trimmed entry; show the path it would really use.
  line_ += destination_(TrimBlanks(path));
  line_ += '\n';
  if (before_write_) before_write_();
  std::fwrite(line_.data(), 1, line_.size(), out_);
}

std::string PrintedFoundList::At(std::size_t) const {
  throw std::logic_error("a dry run keeps no found entries to read back");
}

}  // namespace pikorem::cli
