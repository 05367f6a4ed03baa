#include "support/wide_text_windows.h"

#include <windows.h>

#include <cstdint>

#include "support/system_text.h"
#include "support/utf8.h"

namespace pikorem {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::wstring& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<wchar_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(c, bytes));
}

// The character that starts at `s[i]`, strictly decoded (no overlong form, no
// surrogate, nothing above U+10FFFF); `i` moves past it. kReplacement and one
// byte further for a sequence that is not UTF-8.
char32_t DecodeUtf8(std::string_view s, std::size_t& i, bool& valid) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0xC2) {
    length = 0;  // a trail byte or an overlong lead
  } else if (lead < 0xE0) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead < 0xF0) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead < 0xF5) {
    length = 4, c = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || i + length > s.size()) {
    valid = false;
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      valid = false;
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    valid = false;
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Appends `utf8` to `wide` converted, with what cannot be converted as U+FFFD;
// false when anything could not.
bool Append(std::string_view utf8, std::wstring& wide) {
  wide.reserve(wide.size() + utf8.size());
  if (IsAscii(utf8)) {  // most paths: one unit per byte
    wide.append(utf8.begin(), utf8.end());
    return true;
  }
  bool valid = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      wide.push_back(static_cast<wchar_t>(lead));
      ++i;
    } else {
      AppendUtf16(wide, DecodeUtf8(utf8, i, valid));
    }
  }
  return valid;
}

bool Convert(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  return Append(utf8, wide);
}

bool Convert(std::wstring_view wide, std::string& utf8) {
  utf8.clear();
  utf8.reserve(wide.size());
  bool valid = true;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = static_cast<std::uint16_t>(wide[i]);
    if (unit < 0x80) {
      utf8.push_back(static_cast<char>(unit));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() &&
               static_cast<std::uint16_t>(wide[i + 1]) >= 0xDC00 &&
               static_cast<std::uint16_t>(wide[i + 1]) <= 0xDFFF) {
      const char32_t low = static_cast<std::uint16_t>(wide[++i]);
      AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      valid = false;  // a surrogate without its other half
      AppendUtf8(utf8, kReplacement);
    } else {
      AppendUtf8(utf8, unit);
    }
  }
  return valid;
}

bool StartsWith(const std::wstring& s, const wchar_t* prefix) {
  return s.compare(0, std::wstring_view(prefix).size(), prefix) == 0;
}

// True when drive path `path` names what it says, but for doubled separators:
// 'X:\' and names that are neither "." nor "..", with no '/'. Almost every
// path a run asks for is one; it goes to the system as it is, so that a name
// ending in a dot or a blank (which the short form would lose) is its own name
// too. The others are resolved by the system, whose resolution takes a lock
// of the process that a run's workers would wait for.
bool IsPlainDrivePath(std::wstring_view path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return false;
  const wchar_t letter = path[0];
  if (!((letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z'))) return false;
  std::size_t start = 3;  // of the current name
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i < path.size() && path[i] == L'/') return false;
    if (i == path.size() || path[i] == L'\\') {
      const std::wstring_view name = path.substr(start, i - start);
      if (name == L"." || name == L"..") return false;
      start = i + 1;
    }
  }
  return true;
}

// Takes out of `path`, from `from` on, every separator that follows another
// (a source folder given as a drive root makes 'C:\\x.jpg'), as the system's
// resolution does.
void DropDoubledSeparators(std::wstring& path, std::size_t from) {
  if (path.find(L"\\\\", from) == std::wstring::npos) return;
  std::size_t out = from;
  for (std::size_t i = from; i < path.size(); ++i) {
    if (path[i] == L'\\' && out > from && path[out - 1] == L'\\') continue;
    path[out++] = path[i];
  }
  path.resize(out);
}

}  // namespace

bool ToWide(std::string_view utf8, std::wstring& wide) { return Convert(utf8, wide); }

bool ToUtf8(std::wstring_view wide, std::string& utf8) { return Convert(wide, utf8); }

std::wstring Wide(std::string_view utf8) {
  std::wstring wide;
  Convert(utf8, wide);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  std::string utf8;
  Convert(wide, utf8);
  return utf8;
}

bool ToLongPath(std::string_view path, std::wstring& long_path) {
  // Converted right behind the prefix of the long form: most paths need
  // nothing else (one conversion, no copy; a run asks for millions).
  constexpr std::wstring_view kPrefix = L"\\\\?\\";
  long_path.assign(kPrefix);
  if (path.empty() || !Append(path, long_path)) return false;
  if (IsPlainDrivePath(std::wstring_view(long_path).substr(kPrefix.size()))) {
    DropDoubledSeparators(long_path, kPrefix.size());
    return true;
  }
  std::wstring wide = long_path.substr(kPrefix.size());
  if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) {
    long_path = std::move(wide);
    return true;
  }
  // The resolution that the short form gets from the system, which the long
  // form skips: done first, by the system itself.
  wchar_t buffer[MAX_PATH + 16];
  std::wstring grown;
  const wchar_t* full = buffer;
  DWORD size = GetFullPathNameW(wide.c_str(), MAX_PATH + 16, buffer, nullptr);
  if (size >= MAX_PATH + 16) {
    grown.resize(size);
    size = GetFullPathNameW(wide.c_str(), size, grown.data(), nullptr);
    if (size >= grown.size()) return false;
    full = grown.data();
  }
  if (size == 0) return false;
  const std::wstring_view resolved(full, size);
  long_path.clear();
  if (resolved.size() >= 2 && resolved[0] == L'\\' && resolved[1] == L'\\') {
    if (resolved.size() >= 4 && (resolved[2] == L'?' || resolved[2] == L'.') &&
        resolved[3] == L'\\') {
      long_path.assign(resolved);  // a device path
    } else {
      long_path.reserve(resolved.size() + 6);
      long_path.assign(L"\\\\?\\UNC").append(resolved.substr(1));
    }
  } else {
    long_path.reserve(resolved.size() + 4);
    long_path.assign(L"\\\\?\\").append(resolved);
  }
  return true;
}

const std::string& NotUnicodeReason() {
  return Say("名前を Unicode で表せません", "the name is not valid Unicode");
}

}  // namespace pikorem
