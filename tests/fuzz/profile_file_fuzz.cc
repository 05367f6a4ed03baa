// The profile reader and writer on any text: a stored value reads back as the
// reading rules make it (trimmed, enclosing quotes dropped, cut to 2047 bytes),
// and storing one key leaves every other key of the text reading as before.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "support/codepage.h"
#include "support/profile_file.h"
#include "support/text.h"

namespace pikorem::fuzz {
namespace {

bool IsValueBlank(char c) { return static_cast<unsigned char>(c) <= 32 && c != '\0'; }

// What a read gives for a stored value, before the cut to kMaxProfileValue.
std::string_view AsRead(std::string_view value) {
  while (!value.empty() && IsValueBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsValueBlank(value.back())) value.remove_suffix(1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Names that can never match (case of ASCII letters aside, they differ).
bool SurelyDifferent(std::string_view a, std::string_view b) {
  return AsciiUpper(TrimBlanks(a)) != AsciiUpper(TrimBlanks(b));
}

}  // namespace
}  // namespace pikorem::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pikorem;
  using namespace pikorem::fuzz;
  FuzzInput input(data, size);
  SetActiveCodePage((input.Byte() & 1) != 0 ? CodePage::kShiftJis : CodePage::kSingleByte);
  const Piece section_piece = input.Next();
  const Piece key_piece = input.Next();
  const Piece value_piece = input.Next();
  const Piece other_section_piece = input.Next();
  const Piece other_key_piece = input.Next();
  const Piece text_piece = input.Rest();
  const std::string_view section = section_piece.view();
  const std::string_view key = key_piece.view();
  const std::string_view value = value_piece.view();
  const std::string_view other_section = other_section_piece.view();
  const std::string_view other_key = other_key_piece.view();
  const std::string_view text = text_piece.view();

  const std::optional<std::string> before = ReadProfileValue(text, section, key);
  if (before) FUZZ_CHECK(before->size() <= kMaxProfileValue);
  const std::optional<std::string> other_before = ReadProfileValue(text, other_section, other_key);
  if (!CanStoreProfileValue(section, key, value)) return 0;

  const std::string written = WriteProfileValue(text, section, key, value);
  const std::optional<std::string> after = ReadProfileValue(written, section, key);
  FUZZ_CHECK(after.has_value());
  const std::string_view expected = AsRead(value);
  if (expected.size() <= kMaxProfileValue) {
    FUZZ_CHECK(*after == expected);
  } else {
    // Cut, never inside a double-byte character.
    FUZZ_CHECK(expected.starts_with(*after));
    FUZZ_CHECK(after->size() + 1 >= kMaxProfileValue);
  }
  // Written once more with the same value, the text stays as it is.
  FUZZ_CHECK(WriteProfileValue(written, section, key, value) == written);

  if (SurelyDifferent(section, other_section) || SurelyDifferent(key, other_key)) {
    FUZZ_CHECK(ReadProfileValue(written, other_section, other_key) == other_before);
  }
  return 0;
}
