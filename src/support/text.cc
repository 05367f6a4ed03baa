#include "support/text.h"

#include <cstdint>

#include "support/codepage.h"

namespace pikorem {

namespace {

constexpr char kBackslash = '\\';

bool IsBlank(unsigned char byte) { return byte <= 32; }

// Whether a byte is a trail byte depends on everything before it, so the
// multi-byte-aware helpers walk from the start character by character.
// Returns the 0-based index of the last byte of `s` that starts a character
// and is in `delimiters`, or npos.
std::size_t LastDelimiterIndex(std::string_view delimiters, std::string_view s) {
  const CodePage code_page = ActiveCodePage();
  if (code_page == CodePage::kSingleByte) {
    // Every byte starts a character: the last delimiter is found from the end,
    // each byte looked up in a bit set of the delimiters (made per call, so
    // small: this runs several times for every found entry).
    std::uint64_t is_delimiter[4] = {};
    for (char d : delimiters) {
      const auto byte = static_cast<unsigned char>(d);
      is_delimiter[byte >> 6] |= std::uint64_t{1} << (byte & 63);
    }
    for (std::size_t i = s.size(); i > 0; --i) {
      const auto byte = static_cast<unsigned char>(s[i - 1]);
      if ((is_delimiter[byte >> 6] >> (byte & 63)) & 1) return i - 1;
    }
    return std::string_view::npos;
  }
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); i = NextChar(code_page, s, i)) {
    if (delimiters.find(s[i]) != std::string_view::npos) found = i;
  }
  return found;
}

}  // namespace

std::string TrimBlanks(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsBlank(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  return std::string(s.substr(begin, end - begin));
}

std::string AsciiUpper(std::string_view s) {
  std::string result(s);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return result;
}

std::size_t PosOf(std::string_view sub, std::string_view s) {
  if (sub.empty() || s.empty()) return 0;
  const std::size_t i = s.find(sub);
  return i == std::string_view::npos ? 0 : i + 1;
}

std::string CopyBytes(std::string_view s, long long start, long long count) {
  if (start < 1) start = 1;
  if (count < 0 || start > static_cast<long long>(s.size())) return {};
  return std::string(
      s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

std::size_t LastDelimiter(std::string_view delimiters, std::string_view s) {
  const std::size_t i = LastDelimiterIndex(delimiters, s);
  return i == std::string_view::npos ? 0 : i + 1;
}

std::string ExtOf(std::string_view path) {
  const std::size_t i = LastDelimiterIndex(".\\:", path);
  if (i == std::string_view::npos || path[i] != '.') return {};
  return std::string(path.substr(i));
}

std::string FolderOf(std::string_view path) {
  const std::size_t i = LastDelimiterIndex("\\:", path);
  if (i == std::string_view::npos) return {};
  return std::string(path.substr(0, i + 1));
}

std::string DriveOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  if (path.size() >= 2 && path[0] == kBackslash && path[1] == kBackslash) {
    // '\\server\share': stop at the second backslash after the leading pair, or
    // at the last byte; a backslash where it stops is not part of the drive.
    if (path.size() == 2) return std::string(path);
    std::size_t stop = 2;
    int backslashes = 0;
    while (stop + 1 < path.size()) {
      if (path[stop] == kBackslash && ++backslashes == 2) break;
      ++stop;
    }
    const std::size_t length = path[stop] == kBackslash ? stop : stop + 1;
    return std::string(path.substr(0, length));
  }
  return {};
}

std::string SwapExt(std::string_view path, std::string_view ext) {
  const std::size_t i = LastDelimiterIndex(".\\:", path);
  std::string result(path);
  if (i != std::string_view::npos && path[i] == '.') result.resize(i);
  result += ext;
  return result;
}

std::string WithBackslash(std::string_view s) {
  std::string result;
  AppendWithBackslash(result, s);
  return result;
}

void AppendWithBackslash(std::string& out, std::string_view s) {
  out.append(s);
  if (s.empty() || LastDelimiterIndex("\\", s) != s.size() - 1) out += kBackslash;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  const CodePage code_page = ActiveCodePage();
  std::string result;
  result.reserve(s.size());
  if (code_page == CodePage::kSingleByte) {
    // Every byte starts a character, so every match counts.
    std::size_t i = 0;
    for (std::size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, i)) {
      result.append(s, i, at - i);
      result += to;
      i = at + from.size();
    }
    result.append(s, i);
    return result;
  }
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.substr(i, from.size()) == from) {
      result += to;
      i += from.size();
    } else {
      const std::size_t next = NextChar(code_page, s, i);
      result += s.substr(i, next - i);
      i = next;
    }
  }
  return result;
}

std::vector<std::string>& CommaToList(std::string_view text, std::vector<std::string>& list) {
  if (text.find(',') == std::string_view::npos) {
    list.emplace_back(text);
    return list;
  }
  // Every item counts, however long the text: a source list is not cut short.
  std::string_view rest = text;
  for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
       comma = rest.find(',')) {
    list.push_back(TrimBlanks(rest.substr(0, comma)));
    rest.remove_prefix(comma + 1);
  }
  if (!rest.empty()) list.push_back(TrimBlanks(rest));
  return list;
}

namespace {

bool IsSeparatorBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

// A double-quoted item starting at `i` (on the opening quote). Moves `i` just
// past the closing quote, or to the end when there is none.
std::string ReadQuotedItem(std::string_view text, std::size_t& i) {
  std::string item;
  ++i;
  while (i < text.size()) {
    if (text[i] == '"') {
      if (i + 1 < text.size() && text[i + 1] == '"') {
        item += '"';
        i += 2;
        continue;
      }
      ++i;
      return item;
    }
    item += text[i];
    ++i;
  }
  // Unclosed: the last byte of the text is not part of the item.
  if (!item.empty()) item.pop_back();
  return item;
}

}  // namespace

void SplitCommaText(std::string_view text, std::vector<std::string>& list) {
  list.clear();
  // A NUL byte ends the text, as it ends the platform's strings; going on past
  // it would read an item of nothing forever.
  text = text.substr(0, text.find('\0'));
  std::size_t i = 0;
  while (i < text.size() && IsSeparatorBlank(text[i])) ++i;
  while (i < text.size()) {
    if (text[i] == '"') {
      list.push_back(ReadQuotedItem(text, i));
    } else {
      const std::size_t begin = i;
      while (i < text.size() && !IsBlank(static_cast<unsigned char>(text[i])) && text[i] != ',') {
        ++i;
      }
      list.emplace_back(text.substr(begin, i - begin));
    }
    while (i < text.size() && IsSeparatorBlank(text[i])) ++i;
    if (i < text.size() && text[i] == ',') {
      if (i + 1 == text.size()) list.emplace_back();
      ++i;
      while (i < text.size() && IsSeparatorBlank(text[i])) ++i;
    }
  }
}

}  // namespace pikorem
