// The two list splitters on any text, each against a plain restatement of its
// rule: CommaToList (source folders) gives trimmed pieces of the text between
// commas; SplitCommaText (the extension filter) gives the runs between blanks
// and commas, and quoted items with their doubled quotes made single.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "support/text.h"

namespace pikorem::fuzz {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> CommaItems(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return {std::string(text)};
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos;
       start = comma + 1) {
    items.emplace_back(Trimmed(text.substr(start, comma - start)));
  }
  if (start < text.size()) items.emplace_back(Trimmed(text.substr(start)));
  return items;
}

// The filter syntax, read as a small state machine over the text up to its
// first NUL byte (where the platform's strings end).
std::vector<std::string> FilterItems(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> items;
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skip_blanks();
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      bool closed = false;
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          closed = true;
          break;
        }
      }
      if (!closed && !item.empty()) item.pop_back();
    } else {
      while (i < text.size() && !IsBlank(text[i]) && text[i] != ',') item += text[i++];
    }
    items.push_back(item);
    skip_blanks();
    if (i < text.size() && text[i] == ',') {
      if (i + 1 == text.size()) items.emplace_back();
      ++i;
      skip_blanks();
    }
  }
  return items;
}

}  // namespace
}  // namespace pikorem::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pikorem;
  using namespace pikorem::fuzz;
  FuzzInput input(data, size);
  const Piece text_piece = input.Rest();
  const std::string_view text = text_piece.view();

  // CommaToList appends: what the list held stays in front.
  std::vector<std::string> list = {"kept"};
  CommaToList(text, list);
  FUZZ_CHECK(!list.empty() && list.front() == "kept");
  list.erase(list.begin());
  FUZZ_CHECK(list == CommaItems(text));
  for (const std::string& item : list) {
    FUZZ_CHECK(text.find(item) != std::string_view::npos);
    if (list.size() > 1) FUZZ_CHECK(item.find(',') == std::string::npos);
  }

  std::vector<std::string> filter = {"cleared"};
  SplitCommaText(text, filter);
  FUZZ_CHECK(filter == FilterItems(text));
  for (const std::string& item : filter) {
    // An item read without quotes is a piece of the text.
    if (item.find('"') == std::string::npos) FUZZ_CHECK(text.find(item) != std::string_view::npos);
  }
  return 0;
}
