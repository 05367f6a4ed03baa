// Names compared as a case-insensitive file system compares them (NTFS,
// FAT and exFAT on Windows; FAT and exFAT sticks everywhere): each letter in
// its upper-case form, by the simple one-to-one mapping the system's upcase
// table holds. UTF-8 text (the inner form) folds the Latin, Greek, Cyrillic
// and full-width letters; Shift-JIS text (code page 932) folds its single-byte
// letters and its double-byte full-width Latin, Greek and Cyrillic letters,
// never a second byte on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/codepage.h"

namespace pikorem {

// The upper-case form of code point `c` (itself when it has none).
char32_t SimpleUpper(char32_t c);

// Calls `take(byte)` for each byte of `text` folded, in code page `code_page`.
template <typename Take>
void FoldName(CodePage code_page, std::string_view text, Take&& take);

// Names hashed (FNV-1a, fed piece by piece from kNameHashStart): as written,
// and folded as FoldName folds them, with '/' read as '\'.
inline constexpr std::uint64_t kNameHashStart = 14695981039346656037ULL;
inline std::uint64_t FeedHash(std::uint64_t hash, std::string_view text);
inline std::uint64_t FeedFoldedHash(CodePage code_page, std::uint64_t hash, std::string_view text);

namespace name_fold_detail {
// The folded form of the character at `i` of `text` into `out` (at most 4
// bytes); returns how many bytes it read.
std::size_t FoldChar(CodePage code_page, std::string_view text, std::size_t i, char out[4],
                     std::size_t& written);
}  // namespace name_fold_detail

template <typename Take>
void FoldName(CodePage code_page, std::string_view text, Take&& take) {
  char out[4];
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {  // most names: one ASCII byte at a time
      take(static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c));
      ++i;
      continue;
    }
    std::size_t written = 0;
    i += name_fold_detail::FoldChar(code_page, text, i, out, written);
    for (std::size_t k = 0; k < written; ++k) take(static_cast<unsigned char>(out[k]));
  }
}

namespace name_fold_detail {
inline std::uint64_t Mix(std::uint64_t hash, unsigned char c) {
  return (hash ^ c) * 1099511628211ULL;
}
}  // namespace name_fold_detail

inline std::uint64_t FeedHash(std::uint64_t hash, std::string_view text) {
  for (const char c : text) hash = name_fold_detail::Mix(hash, static_cast<unsigned char>(c));
  return hash;
}

inline std::uint64_t FeedFoldedHash(CodePage code_page, std::uint64_t hash, std::string_view text) {
  FoldName(code_page, text,
           [&hash](unsigned char c) { hash = name_fold_detail::Mix(hash, c == '/' ? '\\' : c); });
  return hash;
}

}  // namespace pikorem
