// The path and text helpers on any bytes, in both code pages: each result
// against a plain restatement of its rule, and the pieces that the rules say
// come from the path (extension, folder, drive, trimmed text) taken from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "support/codepage.h"
#include "support/text.h"

namespace pikorem::fuzz {
namespace {

// 1-based position of the last byte of `s` in `delimiters` that starts a
// character; 0 when none does.
std::size_t LastStart(std::string_view delimiters, std::string_view s, CodePage code_page) {
  std::size_t found = 0;
  // Stepping by whole characters keeps the second byte of a two-byte character from counting as a
  // delimiter: in Shift-JIS that byte can be 0x5C, the backslash.
  for (std::size_t i = 0; i < s.size(); i = NextChar(code_page, s, i)) {
    if (delimiters.find(s[i]) != std::string_view::npos) found = i + 1;
  }
  return found;
}

// The drive is "C:" or the share root without a closing backslash: "\\srv\share\x" gives
// "\\srv\share", and "\\srv\" gives "\\srv". Other paths give an empty view.
std::string_view Drive(std::string_view p) {
  if (p.size() >= 2 && p[1] == ':') return p.substr(0, 2);
  if (!p.starts_with("\\\\")) return {};
  int backslashes = 0;
  for (std::size_t k = 2; k < p.size(); ++k) {
    const bool backslash = p[k] == '\\';
    if (backslash) ++backslashes;
    if (backslashes == 2 || k + 1 == p.size()) return p.substr(0, backslash ? k : k + 1);
  }
  // Reached only when the path is just the two backslashes, since the loop returns at the last
  // byte at the latest.
  return p;
}

std::string Replaced(std::string_view s, std::string_view from, std::string_view to,
                     CodePage code_page) {
  // An empty `from` would match everywhere without moving `i`, so the loop would never end.
  if (from.empty()) return std::string(s);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s.substr(i).starts_with(from)) {
      out += to;
      i += from.size();
    } else {
      // Copying a whole character means that a match is tried only where a character starts.
      const std::size_t next = NextChar(code_page, s, i);
      out += s.substr(i, next - i);
      i = next;
    }
  }
  return out;
}

}  // namespace
}  // namespace pikorem::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pikorem;
  using namespace pikorem::fuzz;
  FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const CodePage code_page = (flags & 1) != 0 ? CodePage::kShiftJis : CodePage::kSingleByte;
  // The helpers below take no code page, so the active one has to be set first and be the one the
  // restatements are given.
  SetActiveCodePage(code_page);
  // The signed cast lets start and count run from -128 to 127, so values below the valid range are
  // tried too.
  const long long start = static_cast<std::int8_t>(input.Byte());
  const long long count = static_cast<std::int8_t>(input.Byte());
  const Piece a_piece = input.Next();
  const Piece b_piece = input.Next();
  const Piece path_piece = input.Rest();
  const std::string_view a = a_piece.view();
  const std::string_view b = b_piece.view();
  const std::string_view path = path_piece.view();

  const std::string trimmed = TrimBlanks(path);
  FUZZ_CHECK(path.find(trimmed) != std::string_view::npos);
  if (!trimmed.empty()) {
    FUZZ_CHECK(static_cast<unsigned char>(trimmed.front()) > 32);
    FUZZ_CHECK(static_cast<unsigned char>(trimmed.back()) > 32);
  }

  const std::string upper = AsciiUpper(path);
  FUZZ_CHECK(upper.size() == path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    FUZZ_CHECK(upper[i] == (c >= 'a' && c <= 'z' ? c - 32 : c));
  }

  const std::size_t at = path.find(a);
  // An empty needle must give 0, although find() reports it at offset 0, which would become 1.
  FUZZ_CHECK(PosOf(a, path) ==
             (a.empty() || path.empty() || at == std::string_view::npos ? 0 : at + 1));

  // A start below 1 counts as 1 and does not shorten the count: start -2 with count 2 on "abc"
  // gives "ab".
  const std::size_t from = static_cast<std::size_t>(start < 1 ? 1 : start);
  const std::string copied = CopyBytes(path, start, count);
  // Tested first because substr() throws when its offset is past the end.
  if (count < 0 || from > path.size()) {
    FUZZ_CHECK(copied.empty());
  } else {
    FUZZ_CHECK(copied == path.substr(from - 1, static_cast<std::size_t>(count)));
  }

  FUZZ_CHECK(LastDelimiter(a, path) == LastStart(a, path, code_page));

  // Searching for all three delimiters keeps a dot in a folder name from passing as an extension:
  // in "C:\a.b\c" the last one is the backslash at 7.
  const std::size_t last = LastStart(".\\:", path, code_page);
  const bool has_ext = last > 0 && path[last - 1] == '.';
  const std::string ext = ExtOf(path);
  FUZZ_CHECK(ext == (has_ext ? path.substr(last - 1) : std::string_view()));
  FUZZ_CHECK(path.ends_with(ext));

  const std::string folder = FolderOf(path);
  const std::size_t last_folder = LastStart("\\:", path, code_page);
  FUZZ_CHECK(folder == path.substr(0, last_folder));

  const std::string drive = DriveOf(path);
  FUZZ_CHECK(drive == Drive(path));
  FUZZ_CHECK(path.starts_with(drive));

  const std::string swapped = SwapExt(path, b);
  // `b` is appended as it stands, with no dot added, and a path without an extension is kept
  // whole.
  FUZZ_CHECK(swapped ==
             std::string(path.substr(0, has_ext ? last - 1 : path.size())) + std::string(b));

  const std::string with = WithBackslash(path);
  const bool ends_in_backslash = !path.empty() && LastStart("\\", path, code_page) == path.size();
  FUZZ_CHECK(with == std::string(path) + (ends_in_backslash ? "" : "\\"));

  FUZZ_CHECK(ReplaceAll(path, a, b) == Replaced(path, a, b, code_page));
  FUZZ_CHECK(ReplaceAll(path, a, a) == path);
  return 0;
}
