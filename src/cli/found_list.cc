#include "cli/found_list.h"

#include "cli/escape.h"
#include "cli/terminal.h"

namespace pikorem::cli {

PrintedFoundList::PrintedFoundList(std::FILE* out, Destination destination,
                                   std::function<void()> before_write,
                                   std::function<void()> after_write)
    : out_(out),
      destination_(std::move(destination)),
      before_write_(std::move(before_write)),
      after_write_(std::move(after_write)) {}

void PrintedFoundList::Add(std::string_view path) {
  ++count_;
  // Escaped, so that the tab between them is the line's only one.
  line_.clear();
  AppendEscaped(line_, path);
  line_ += '\t';
  // The entry as found, as the copy phase maps it: a name may end in blanks.
  entry_.assign(path);
  destination_(entry_, destination_path_);
  AppendEscaped(line_, destination_path_);
  line_ += '\n';
  if (before_write_) before_write_();
  WriteText(out_, line_);
  if (after_write_) after_write_();
}

}  // namespace pikorem::cli
