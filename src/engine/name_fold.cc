/*
 * Folds small letters to capitals one character at a time, by fixed ranges and without a locale.
 * FoldChar takes the character at one position: a Shift-JIS pair is folded on its trail byte
 * alone, while a UTF-8 sequence is decoded, passed through SimpleUpper and encoded again. Nothing
 * is kept between calls, so the caller walks the text by the returned length.
 */
#include "engine/name_fold.h"

#include "support/utf8.h"

namespace pikorem {

char32_t SimpleUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xE0) return c == 0xB5 ? 0x39C : c;  // micro sign: capital mu
  // 0xF7 is the division sign; subtracting would make it the multiplication sign, 0xD7.
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c <= 0x17F) {
    // Latin Extended-A: pairs, upper first, but for the runs that start odd.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
      // Capitals are odd in these runs: 0x13A gives 0x139.
      return (c & 1) == 0 ? c - 1 : c;
    }
    // No partner one below: 0x131 would otherwise become 0x130.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c & 1) == 1 ? c - 1 : c;
  }
  // Final sigma shares its capital with 0x3C3; subtracting would give the unassigned 0x3A2.
  if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek
  if (c >= 0x3AC && c <= 0x3CE) {
    switch (c) {
      case 0x3AC:
        return 0x386;
      case 0x3AD:
        return 0x388;
      case 0x3AE:
        return 0x389;
      case 0x3AF:
        return 0x38A;
      case 0x3CC:
        return 0x38C;
      case 0x3CD:
        return 0x38E;
      case 0x3CE:
        return 0x38F;
      default:
        return c;
    }
  }
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0x460 && c <= 0x481) return (c & 1) == 1 ? c - 1 : c;
  if (c >= 0x48A && c <= 0x4BF) return (c & 1) == 1 ? c - 1 : c;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;  // full-width Latin
  return c;
}

namespace name_fold_detail {

namespace {

// The Shift-JIS double-byte character `lead`, `trail` folded: full-width Latin
// (0x82), Greek (0x83) and Cyrillic (0x84) small letters to capitals.
void FoldShiftJis(unsigned char lead, unsigned char& trail) {
  if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) {
    trail = static_cast<unsigned char>(trail - 0x21);
  } else if (lead == 0x83 && trail >= 0xBF && trail <= 0xD6) {
    trail = static_cast<unsigned char>(trail - 0x20);
  } else if (lead == 0x84 && trail >= 0x70 && trail <= 0x7E) {
    trail = static_cast<unsigned char>(trail - 0x30);
  } else if (lead == 0x84 && trail >= 0x80 && trail <= 0x91) {
    // Shift-JIS skips trail byte 0x7F, so the letters after the gap move one further: 0x7E gives
    // 0x4E, 0x80 gives 0x4F.
    trail = static_cast<unsigned char>(trail - 0x31);
  }
}

}  // namespace

// Needs i < text.size(). Returns the bytes consumed and sets `written` to the bytes put in `out`.
// ASCII letters come back unchanged.
std::size_t FoldChar(CodePage code_page, std::string_view text, std::size_t i, char out[4],
                     std::size_t& written) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  if (code_page == CodePage::kShiftJis) {
    const std::size_t next = NextChar(code_page, text, i);
    out[0] = static_cast<char>(lead);
    written = next - i;
    if (written == 2) {
      unsigned char trail = static_cast<unsigned char>(text[i + 1]);
      FoldShiftJis(lead, trail);
      out[1] = static_cast<char>(trail);
    }
    return written;
  }
  // UTF-8: a well-formed sequence is one character; any other byte stands for
  // itself.
  std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                                                      : 0;
  // The lead's payload bits; for C3 A9, 3 becomes 0xE9, folded to 0xC9 and written as C3 89.
  // Unused when length is 0.
  char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
      // Only the lead is passed through; the bytes after it get their own calls.
      length = 0;
      break;
    }
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  if (length == 0) {
    out[0] = static_cast<char>(lead);
    written = 1;
    return 1;
  }
  const char32_t upper = SimpleUpper(c);
  if (upper == c) {
    for (std::size_t k = 0; k < length; ++k) out[k] = text[i + k];
    written = length;
  } else {
    written = EncodeUtf8(upper, out);
  }
  return length;
}

}  // namespace name_fold_detail

}  // namespace pikorem
