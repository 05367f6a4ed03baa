#include "support/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/codepage.h"

namespace pikorem {
namespace {

// Shift-JIS bytes used below. '表' ends in 0x5C, the backslash; 'ソ' ends in
// 0x5C too; 'ヂ' ends in 'a'; '.' never occurs as a trail byte but 0x2E..0x7E do.
constexpr char kHyo[] = "\x95\x5C";  // 表
constexpr char kSo[] = "\x83\x5C";   // ソ
constexpr char kDi[] = "\x83\x61";   // ヂ
constexpr char kA[] = "\x83\x41";    // ア

// Sets the active code page for one test and restores the previous one.
class TextInCodePageTest : public ::testing::Test {
 protected:
  void Use(CodePage code_page) { SetActiveCodePage(code_page); }
  void TearDown() override { SetActiveCodePage(saved_); }

 private:
  CodePage saved_ = ActiveCodePage();
};

using Strings = std::vector<std::string>;

TEST(TextTest, TrimBlanksRemovesControlAndBlankBytesAtBothEnds) {
  EXPECT_EQ(TrimBlanks(" \t\r\n C:\\a b \x01\x1f "), "C:\\a b");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  // Bytes above 127 are not blanks (a Shift-JIS text must keep its last byte).
  EXPECT_EQ(TrimBlanks(std::string(" ") + kHyo + " "), kHyo);
}

TEST(TextTest, AsciiUpperMapsOnlyLowercaseLettersByteByByte) {
  EXPECT_EQ(AsciiUpper("a.jpg"), "A.JPG");
  EXPECT_EQ(AsciiUpper("aZz{`@\xe0\xff"), "AZZ{`@\xe0\xff");
  // A trail byte in a..z changes too: '.ヂ' and '.ア' become equal.
  EXPECT_EQ(AsciiUpper(std::string(".") + kDi), AsciiUpper(std::string(".") + kA));
}

TEST(TextTest, PosOfIsOneBasedAndZeroWhenAbsentOrEmpty) {
  struct Case {
    const char* sub;
    const char* s;
    std::size_t pos;
  };
  const Case cases[] = {
      {".jpg", ".jpg,.jpeg", 1},
      {".JPEG", ".JPG,.JPEG", 6},
      {"x", "abc", 0},
      {"", "abc", 0},
      {"a", "", 0},
      {"", "", 0},
      {"abcd", "abc", 0},
      {".DO", ".DOC", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosOf(c.sub, c.s), c.pos) << c.sub << " in " << c.s;
  }
}

TEST(TextTest, CopyBytesClampsStartAndCount) {
  struct Case {
    long long start;
    long long count;
    const char* result;
  };
  const Case cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"}, {0, 2, "ab"}, {-5, 1, "a"},      {5, 10, "e"},
      {6, 1, ""},    {2, -1, ""},  {2, 0, ""},   {1, 255, "abcde"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyBytes("abcde", c.start, c.count), c.result) << c.start << "," << c.count;
  }
}

TEST_F(TextInCodePageTest, PathHelpersFollowTheirRules) {
  Use(CodePage::kSingleByte);
  struct Case {
    const char* path;
    const char* ext;
    const char* folder;
    const char* drive;
  };
  const Case cases[] = {
      {"C:\\photo.JPG", ".JPG", "C:\\", "C:"},
      {"C:\\My Documents <dir>", "", "C:\\", "C:"},
      {"C:\\a.b <dir>", ".b <dir>", "C:\\", "C:"},
      {"C:\\a.b\\c", "", "C:\\a.b\\", "C:"},
      {"C:a.txt", ".txt", "C:", "C:"},
      {"\\\\srv\\share\\dir\\f.txt", ".txt", "\\\\srv\\share\\dir\\", "\\\\srv\\share"},
      {"\\\\srv\\share", "", "\\\\srv\\", "\\\\srv\\share"},
      {"\\\\srv\\", "", "\\\\srv\\", "\\\\srv"},
      {"dir\\f.txt", ".txt", "dir\\", ""},
      {"f", "", "", ""},
      {"", "", "", ""},
      {".hidden", ".hidden", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtOf(c.path), c.ext) << c.path;
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(DriveOf(c.path), c.drive) << c.path;
  }
}

TEST_F(TextInCodePageTest, LastDelimiterIsOneBasedAndZeroWhenNone) {
  Use(CodePage::kSingleByte);
  EXPECT_EQ(LastDelimiter(".\\:", "C:\\x\\a.jpg"), 7u);
  EXPECT_EQ(LastDelimiter("\\", "abc"), 0u);
  EXPECT_EQ(LastDelimiter("\\", ""), 0u);
}

TEST_F(TextInCodePageTest, SwapExtReplacesOnlyTheExtensionOfTheLastName) {
  Use(CodePage::kSingleByte);
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  };
  const Case cases[] = {
      {"E:\\x\\a.jpg", "_1", "E:\\x\\a_1"},
      {"E:\\x.y\\README", "_1", "E:\\x.y\\README_1"},
      {"C:\\Tools\\Pikorem.exe", ".Ini", "C:\\Tools\\Pikorem.Ini"},
      {"Pikorem", ".Ini", "Pikorem.Ini"},
      {"a.b.c", "", "a.b"},
      {"", ".Ini", ".Ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(SwapExt(c.path, c.ext), c.result) << c.path;
}

TEST_F(TextInCodePageTest, WithBackslashAddsOneWhenMissing) {
  Use(CodePage::kSingleByte);
  EXPECT_EQ(WithBackslash("C:\\"), "C:\\");
  EXPECT_EQ(WithBackslash("E:\\Backup"), "E:\\Backup\\");
  EXPECT_EQ(WithBackslash(""), "\\");
}

TEST_F(TextInCodePageTest, ReplaceAllGoesLeftToRightWithoutOverlap) {
  Use(CodePage::kSingleByte);
  struct Case {
    const char* s;
    const char* from;
    const char* to;
    const char* result;
  };
  const Case cases[] = {
      {"E:\\b\\\\CDrive\\x", "\\\\", "\\", "E:\\b\\CDrive\\x"},
      {"a\\\\\\b", "\\\\", "\\", "a\\\\b"},  // three in a row become two
      {"aaaa", "aa", "a", "aa"},
      {"abc", "B", "x", "abc"},  // case-sensitive
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
      {"xax", "a", "", "xx"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.result) << c.s;
}

// Shift-JIS: a trail byte that looks like '\', '.' or ':' is part of a character.
TEST_F(TextInCodePageTest, ShiftJisTrailBytesAreNotDelimiters) {
  const std::string hyo_folder = std::string("C:\\") + kHyo;  // C:\表
  Use(CodePage::kShiftJis);
  EXPECT_EQ(WithBackslash(hyo_folder), hyo_folder + "\\");
  EXPECT_EQ(WithBackslash(hyo_folder + "\\"), hyo_folder + "\\");
  EXPECT_EQ(LastDelimiter("\\", hyo_folder), 3u);
  EXPECT_EQ(FolderOf(hyo_folder + "x.txt"), "C:\\");
  EXPECT_EQ(FolderOf(hyo_folder + "\\x.txt"), hyo_folder + "\\");
  EXPECT_EQ(ExtOf(std::string("C:\\a.b\\") + kSo + "x"), "");
  EXPECT_EQ(ExtOf(std::string("C:\\a.") + kSo + "x"), std::string(".") + kSo + "x");
  EXPECT_EQ(SwapExt(std::string("E:\\a.b") + kHyo + "c", "_1"), "E:\\a_1");
  // A lead byte at the very end has no trail byte and hides nothing.
  EXPECT_EQ(WithBackslash("C:\\\x95"), "C:\\\x95\\");

  // The same bytes read as single-byte text end in a backslash.
  Use(CodePage::kSingleByte);
  EXPECT_EQ(WithBackslash(hyo_folder), hyo_folder);
  EXPECT_EQ(FolderOf(hyo_folder + "x.txt"), hyo_folder);
}

TEST_F(TextInCodePageTest, ShiftJisReplaceAllNeverMatchesInsideACharacter) {
  Use(CodePage::kShiftJis);
  // '表\' + '\': the first 0x5C is a trail byte, so only the last two form "\\".
  const std::string s = std::string("E:\\") + kHyo + "\\\\x";
  EXPECT_EQ(ReplaceAll(s, "\\\\", "\\"), std::string("E:\\") + kHyo + "\\x");
  EXPECT_EQ(ReplaceAll(std::string(kHyo) + kSo, "\\", "/"), std::string(kHyo) + kSo);
  // 'ヂ' holds 'a' as its trail byte; only the free 'a' is replaced.
  EXPECT_EQ(ReplaceAll(std::string(kDi) + "a", "a", "b"), std::string(kDi) + "b");
  // Matches that start on a character boundary are still found.
  EXPECT_EQ(ReplaceAll(std::string(kHyo) + kHyo, kHyo, "x"), "xx");

  Use(CodePage::kSingleByte);
  EXPECT_EQ(ReplaceAll(s, "\\\\", "\\"), std::string("E:\\\x95") + "\\\\x");
}

TEST(TextTest, CommaToListAppendsTrimmedItems) {
  struct Case {
    const char* text;
    Strings items;
  };
  const Case cases[] = {
      {" C:\\a , D:\\b ,", {"C:\\a", "D:\\b"}},
      {" C:\\a ", {" C:\\a "}},
      {"", {""}},
      {",", {""}},
      {"a,  ", {"a", ""}},
      {",,b", {"", "", "b"}},
      {"C:\\My Documents", {"C:\\My Documents"}},
  };
  for (const Case& c : cases) {
    Strings list;
    EXPECT_EQ(CommaToList(c.text, list), c.items) << c.text;
  }
  Strings list = {"kept"};
  EXPECT_EQ(&CommaToList("x,y", list), &list);
  EXPECT_EQ(list, (Strings{"kept", "x", "y"}));
}

TEST(TextTest, CommaToListKeepsEveryItemOfALongText) {
  // Sixty folders of 20 bytes each: far more than 255 bytes after any comma.
  std::string text;
  Strings expected;
  for (int i = 0; i < 60; ++i) {
    std::string folder = "C:\\Photos\\Album" + std::to_string(1000 + i);
    folder += std::string(20 - folder.size(), 'x');
    expected.push_back(folder);
    text += (i == 0 ? "" : " , ") + folder;
  }
  ASSERT_GT(text.size(), 1000u);
  Strings list;
  EXPECT_EQ(CommaToList(text, list), expected);
}

TEST(TextTest, SplitCommaTextSplitsOnCommasAndBlanks) {
  struct Case {
    const char* text;
    Strings items;
  };
  const Case cases[] = {
      {".jpg, .gif", {".jpg", ".gif"}},
      {"a b", {"a", "b"}},
      {",.wav", {"", ".wav"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},
      {",", {"", ""}},
      {"", {}},
      {"   ", {}},
      {".jpg,,.wav", {".jpg", "", ".wav"}},
      {".jpg, \t ,.wav", {".jpg", "", ".wav"}},
      {"  .a  ,  .b  ", {".a", ".b"}},
      {"\"a b\",c", {"a b", "c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"a\"b", {"a", "b"}},
      {"\"abc", {"ab"}},
      {"\"a\"\"bc", {"a\"b"}},
      {"\"", {""}},
      {"a\"b c", {"a\"b", "c"}},
      {"\"\",x", {"", "x"}},
  };
  for (const Case& c : cases) {
    Strings list = {"old"};
    SplitCommaText(c.text, list);
    EXPECT_EQ(list, c.items) << c.text;
  }
}

TEST(TextTest, SplitCommaTextStopsAtANulByte) {
  Strings list;
  SplitCommaText(std::string_view("a,b\0c,d", 7), list);
  EXPECT_EQ(list, (Strings{"a", "b"}));
  SplitCommaText(std::string_view("\0", 1), list);
  EXPECT_EQ(list, Strings{});
}

}  // namespace
}  // namespace pikorem
