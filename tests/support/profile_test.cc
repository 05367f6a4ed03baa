// Profile text read and edited as a byte buffer.
#include "support/profile_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/codepage.h"
#include "support/text.h"

namespace pikorem {
namespace {

// Checks how INI-style profile text, held in memory as bytes, is read, edited and vetted. The read
// tests pass a text, a section and a key to ReadProfileValue, whose optional result keeps an
// absent key apart from an empty value. The table of edits first asks CanStoreProfileValue, then
// compares the whole text WriteProfileValue returns and reads the value back out of it. Name
// matching and the cutting of long values also depend on the active code page, which lies outside
// the text; the Shift-JIS test switches it and puts it back.
constexpr const char* kMissing = nullptr;

TEST(ProfileRead, FollowsTheWin32Rules) {
  const std::string long_value(3000, 'x');
  struct Case {
    // A std::string with a hand-given length where a row holds a NUL, since a plain literal would
    // end there. In the row with "ab, a blank and a NUL, the NUL ends the line before blanks and
    // quotes are handled, so the opening quote has no partner and stays in the value.
    std::string text;
    const char* section;
    const char* key;
    // An empty string means the key is there with nothing after its '=', which is not the same as
    // kMissing.
    const char* value;  // kMissing: no such key
  };
  const Case cases[] = {
      {"[Source]\r\nDir=C:\\My Documents\r\n", "Source", "Dir", "C:\\My Documents"},
      {"[Source]\nDir=C:\\My Documents\n", "source", "DIR", "C:\\My Documents"},
      {"[ Source ]\n  Dir  =  spaced value \t\n", "Source", "Dir", "spaced value"},
      {"[Source]\nDir=\n", "Source", "Dir", ""},
      {"[Source]\nDir=   \n", "Source", "Dir", ""},
      {"[Source]\nDir=a=b\n", "Source", "Dir", "a=b"},
      {"[Source]\nDir=\"quoted  \"\n", "Source", "Dir", "quoted  "},
      {"[Source]\nDir='single'\n", "Source", "Dir", "single"},
      {"[Source]\nDir=\"half\n", "Source", "Dir", "\"half"},
      {"[Source]\nDir=first\nDir=second\n", "Source", "Dir", "first"},
      {"[A]\nK=1\n[B]\nK=2\n", "B", "K", "2"},
      // Only the first section of a name is read, as by the Win32 functions.
      {"[A]\nX=1\n[B]\n[a]\nK=3\n", "A", "K", kMissing},
      {"[A]\nK=1\n[A]\nK=2\n", "A", "K", "1"},
      {"K=0\n[A]\nK=1\n", "A", "K", "1"},  // keys before any section belong to none
      {"[A]\n;K=1\nK=2\n", "A", "K", "2"},
      {"[A]\nK\nK2=v\n", "A", "K", kMissing},  // a line without '=' is no key
      {"[A]\nK=1\n", "B", "K", kMissing},
      {"[A]\nK=1\n", "A", "L", kMissing},
      {"", "A", "K", kMissing},
      {"[A]\nK=last line without end", "A", "K", "last line without end"},
      {"\xEF\xBB\xBF[A]\r\nK=bom\r\n", "A", "K", "bom"},
      {std::string("[A]\nK=before\0after\n", 20), "A", "K", "before"},
      {std::string("[A\0]\nK=1\n", 10), "A", "K", kMissing},
      {std::string("[A]\nK=\"ab \0c\"\n", 15), "A", "K", "\"ab"},
      {"[A]\nK=" + long_value + "\n", "A", "K", nullptr},  // checked below
      {"[A\nK=1\n", "A", "K", kMissing},                   // no header, so no section
      {"[A]junk\nK=1\n", "A", "K", "1"},
      {"\r\n\r\n[A]\r\n\r\nK=1\r\n", "A", "K", "1"},
      {"[A]\rK=1\r", "A", "K", kMissing},  // lone CR ends no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const std::optional<std::string> value = ReadProfileValue(c.text, c.section, c.key);
    // Only the long_value row is this long (6 + 3000 + 1 bytes). It must be caught before the
    // kMissing test, because its value is nullptr too.
    if (c.text.size() > 1000) {
      ASSERT_TRUE(value);
      EXPECT_EQ(*value, long_value.substr(0, kMaxProfileValue));
    } else if (c.value == kMissing) {
      EXPECT_FALSE(value) << *value;
    } else {
      // ASSERT leaves the test here, so an empty optional is not dereferenced below.
      ASSERT_TRUE(value);
      EXPECT_EQ(*value, c.value);
    }
  }
}

TEST(ProfileRead, ToleratesBadFiles) {
  // The line of 1 MiB has no '=', so it is no key; it must neither end the section nor hide the
  // key after it.
  std::string huge = "[A]\n" + std::string(1 << 20, 'z') + "\nK=after\n";
  EXPECT_EQ(ReadProfileValue(huge, "A", "K"), "after");
  std::string noise;
  // 37 is odd, so the low byte takes all 256 values before repeating. '[' (0x5B) is always
  // followed by 0x80, so the noise cannot contain the header [A].
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>(i * 37);
  EXPECT_FALSE(ReadProfileValue(noise, "A", "K"));
  // The newline in front puts the header on a line of its own instead of at the tail of the noise.
  EXPECT_EQ(ReadProfileValue(noise + "\n[A]\nK=v\n", "A", "K"), "v");
}

TEST(ProfileRead, NamesCompareByCharacterInShiftJis) {
  // The setting outlasts this test, so it is saved here and restored at the end for the tests that
  // follow.
  const CodePage saved = ActiveCodePage();
  SetActiveCodePage(CodePage::kShiftJis);
  // 0x83 0x61 and 0x83 0x41 are different characters; only ASCII letters fold.
  EXPECT_EQ(ReadProfileValue("[\x83\x61]\nK=1\n", "\x83\x61", "k"), "1");
  EXPECT_FALSE(ReadProfileValue("[\x83\x61]\nK=1\n", "\x83\x41", "k"));
  // A value cut at 2047 bytes never ends in half a character.
  const std::string value = "ab" + std::string(2200, '\x83');
  // 2047 bytes would hold "ab", 1022 two-byte characters and a lone lead byte; dropping that byte
  // leaves 2 + 2044 = 2046.
  EXPECT_EQ(ReadProfileValue("[A]\nK=" + value + "\n", "A", "K")->size(), 2046u);
  SetActiveCodePage(CodePage::kSingleByte);
  // As single bytes, 0x61 is 'a' and 0x41 is 'A', so the pair that differed above now matches.
  EXPECT_EQ(ReadProfileValue("[\x83\x61]\nK=1\n", "\x83\x41", "k"), "1");
  SetActiveCodePage(saved);
}

TEST(ProfileWrite, EditsInPlaceAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* value;
    // The full text, line ends included. A replaced line keeps its indentation and the key's
    // spelling but loses the blanks around '=' and after the value: "  dir = old " becomes "
    // dir=new". A line without an end gains one only when something is added after it.
    std::string expected;
  };
  const Case cases[] = {
      {"new file", "", "Source", "Dir", "C:\\", "[Source]\r\nDir=C:\\\r\n"},
      {"replace in place", "; c\r\n[Source]\r\n  dir = old \r\nNext=1\r\n", "SOURCE", "DIR", "new",
       "; c\r\n[Source]\r\n  dir=new\r\nNext=1\r\n"},
      {"replace last line without end", "[S]\r\nK=old", "S", "K", "new", "[S]\r\nK=new"},
      {"append key after last key line", "[S]\r\nA=1\r\n\r\n; note\r\n[T]\r\nX=1\r\n", "S", "B",
       "2", "[S]\r\nA=1\r\nB=2\r\n\r\n; note\r\n[T]\r\nX=1\r\n"},
      {"append key to empty section", "[S]\r\n[T]\r\n", "s", "K", "v", "[S]\r\nK=v\r\n[T]\r\n"},
      {"append key after unended line", "[S]\r\nA=1", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
      {"append section", "[S]\r\nA=1\r\n", "T", "K", "v", "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
      {"append section after unended line", "[S]\r\nA=1", "T", "K", "v",
       "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
      {"LF file stays LF", "[S]\nA=1\n", "S", "B", "2", "[S]\nA=1\nB=2\n"},
      {"LF file new section", "[S]\nA=1\n", "T", "B", "2", "[S]\nA=1\n[T]\nB=2\n"},
      {"empty value", "[S]\r\nA=1\r\n", "S", "A", "", "[S]\r\nA=\r\n"},
      {"first of repeated sections", "[S]\r\nA=1\r\n[T]\r\n[S]\r\nB=1\r\n", "S", "C", "3",
       "[S]\r\nA=1\r\nC=3\r\n[T]\r\n[S]\r\nB=1\r\n"},
      // A later section of the name is not read, so not written either.
      {"key in repeated section", "[S]\r\nA=1\r\n[S]\r\nB=1\r\n", "S", "B", "2",
       "[S]\r\nA=1\r\nB=2\r\n[S]\r\nB=1\r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "A", "2",
       "\xEF\xBB\xBF[S]\r\nA=2\r\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "S", "A", "1", "\xEF\xBB\xBF[S]\r\nA=1\r\n"},
      {"names trimmed", "", " S ", " K ", " v ", "[S]\r\nK= v \r\n"},
      {"NUL bytes kept", std::string("[S]\r\nX=\0\r\nA=1\r\n", 15), "S", "A", "2",
       std::string("[S]\r\nX=\0\r\nA=2\r\n", 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CanStoreProfileValue(c.section, c.key, c.value));
    const std::string written = WriteProfileValue(c.text, c.section, c.key, c.value);
    EXPECT_EQ(written, c.expected);
    // Blanks around a value are written but trimmed on reading: " v " is stored as "K= v " and
    // comes back as "v".
    EXPECT_EQ(ReadProfileValue(written, c.section, c.key), TrimBlanks(c.value));
  }
}

TEST(ProfileWrite, RefusesWhatCannotBeReadBack) {
  struct Case {
    // As std::string the value keeps its NUL; a char pointer would pass on just "nul", which is
    // storable.
    std::string section, key, value;
    bool storable;
  };
  // The refused keys would change meaning once written: "K=1" with value "v" gives the line
  // "K=1=v", read as key K with value "1=v"; ";K" would start a comment and "[K]" a section.
  const Case cases[] = {
      {"S", "K", "plain value", true},
      {"S", "K", "", true},
      {"S", "K", "two\r\nlines", false},
      {"S", "K", "line\nbreak", false},
      {"S", "K", "carriage\rreturn", false},
      {"S", "K", std::string("nul\0byte", 8), false},
      {"S", "K=1", "v", false},
      {"S", ";K", "v", false},
      {"S", "[K]", "v", false},
      {"S", "  ", "v", false},
      {"", "K", "v", false},
      {"S\n", "K", "v", false},
      {"S", "K\r", "v", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanStoreProfileValue(c.section, c.key, c.value), c.storable)
        << c.section << "/" << c.key << "=" << c.value;
  }
}

}  // namespace
}  // namespace pikorem
