// Which copies in flight a new copy must wait for: those whose names it
// touches as the file system reads them, numbered series included.
#include "engine/target_claims.h"

#include "support/codepage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pikorem::testing {
namespace {

using Claim = TargetClaims::Claim;
using PathHasher = TargetClaims::PathHasher;

// The hasher of the claims that a test makes without one of its own.
PathHasher& TestPaths() {
  static PathHasher paths;
  return paths;
}

Claim Write(const std::string& target, PathHasher& paths = TestPaths()) {
  Claim claim;
  claim.Writes(paths, target, false);
  return claim;
}
Claim Series(const std::string& target, PathHasher& paths = TestPaths()) {
  Claim claim;
  claim.Writes(paths, target, true);
  return claim;
}
Claim Folders(const std::string& target, PathHasher& paths = TestPaths()) {
  Claim claim;
  claim.MakesFoldersOf(paths, target);
  return claim;
}
Claim Read(const std::string& source, PathHasher& paths = TestPaths()) {
  Claim claim;
  claim.Reads(paths, source);
  return claim;
}

struct ClaimCase {
  const char* name;
  Claim in_flight;
  Claim next;
  bool waits;
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class TargetClaimsTest : public ::testing::TestWithParam<ClaimCase> {};

// In both kinds of code page: names are read byte by byte where every byte is
// a character, and character by character in Shift-JIS.
TEST_P(TargetClaimsTest, WaitsOnlyWhereTheOrderMatters) {
  const CodePage before = ActiveCodePage();
  for (CodePage code_page : {CodePage::kSingleByte, CodePage::kShiftJis}) {
    SetActiveCodePage(code_page);
    const ClaimCase& c = GetParam();
    TargetClaims claims;
    claims.Add(Write("E:\\B\\unrelated.jpg"));
    claims.Add(c.in_flight);
    EXPECT_EQ(claims.Conflicts(c.next), c.waits) << static_cast<int>(code_page);
    claims.Remove(c.in_flight);
    EXPECT_FALSE(claims.Conflicts(c.next));
  }
  SetActiveCodePage(before);
}

const std::string kB = "E:\\B\\";

INSTANTIATE_TEST_SUITE_P(
    Table, TargetClaimsTest,
    ::testing::Values(
        ClaimCase{"SameTarget", Write(kB + "a.jpg"), Write(kB + "a.jpg"), true},
        ClaimCase{"OtherTarget", Write(kB + "a.jpg"), Write(kB + "b.jpg"), false},
        ClaimCase{"OtherFolder", Write(kB + "a.jpg"), Write("E:\\C\\a.jpg"), false},
        ClaimCase{"LettersInEitherCase", Write(kB + "A.JPG"), Write("e:\\b\\a.jpg"), true},
        ClaimCase{"SlashAndDots", Write(kB + "x\\a.jpg"), Write("E:/B/y/../x/./a.jpg"), true},
        ClaimCase{"DoubledSeparator", Write(kB + "a.jpg"), Write("E:\\B\\\\a.jpg"), true},
        ClaimCase{"TrailingDotAndBlank", Write(kB + "a.jpg"), Write(kB + "a.jpg. "), true},
        // Numbered series: 'a.jpg' may become 'a_1.jpg', 'a_2.jpg' ...
        ClaimCase{"SeriesTakesANumberedName", Series(kB + "a.jpg"), Write(kB + "a_7.jpg"), true},
        ClaimCase{"NumberedNameBeforeItsSeries", Write(kB + "a_7.jpg"), Series(kB + "a.jpg"), true},
        ClaimCase{"SeriesOfANumberedName", Series(kB + "a.jpg"), Series(kB + "a_1.jpg"), true},
        ClaimCase{"SeriesOfItsBase", Series(kB + "a_1.jpg"), Series(kB + "a.jpg"), true},
        ClaimCase{"SeriesWithoutExtension", Series(kB + "README"), Write(kB + "README_2"), true},
        ClaimCase{"SeriesKeepsItsExtension", Series(kB + "a.jpg"), Write(kB + "a_1.gif"), false},
        ClaimCase{"NotANumberedName", Series(kB + "a.jpg"), Write(kB + "a_1_1.jpg"), false},
        ClaimCase{"NotANumberEither", Series(kB + "a.jpg"), Write(kB + "a_x.jpg"), false},
        ClaimCase{"NumberedNamesWithoutSeries", Write(kB + "IMG_0001.JPG"),
                  Write(kB + "IMG_0002.JPG"), false},
        // Folders made on the way to a target, and sources read.
        ClaimCase{"FolderWhereAFileGoes", Write(kB + "x"), Folders(kB + "x\\a.jpg"), true},
        ClaimCase{"FileWhereAFolderGoes", Folders(kB + "x\\a.jpg"), Write(kB + "x"), true},
        ClaimCase{"FolderInASeries", Series(kB + "x"), Folders(kB + "x_1\\a.jpg"), true},
        ClaimCase{"SameFoldersToMake", Folders(kB + "x\\a.jpg"), Folders(kB + "x\\b.jpg"), false},
        ClaimCase{"SourceBeingWritten", Write(kB + "a.jpg"), Read(kB + "a.jpg"), true},
        ClaimCase{"TargetBeingRead", Read(kB + "a.jpg"), Write(kB + "a.jpg"), true},
        ClaimCase{"SourceInASeries", Series(kB + "a.jpg"), Read(kB + "a_2.jpg"), true},
        ClaimCase{"SourceReadTwice", Read(kB + "a.jpg"), Read(kB + "a.jpg"), false},
        ClaimCase{"FolderMadeWhereASourceIs", Read(kB + "x"), Folders(kB + "x\\a.jpg"), true}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

// Letters beyond ASCII fold as the file system folds them: 'é' and 'É', the
// full-width 'ａ' and 'Ａ' are one name on a case-insensitive destination, in
// UTF-8 and, where the code page is 932, in Shift-JIS; letters that only look
// alike, and a second byte that happens to be a letter, stay apart.
TEST(TargetClaimsFold, LettersFoldAsTheSystemFoldsThem) {
  const CodePage before = ActiveCodePage();
  const struct {
    CodePage code_page;
    const char* a;
    const char* b;
    bool one;
  } kCases[] = {
      {CodePage::kSingleByte, "\xC3\xA9t\xC3\xA9.jpg", "\xC3\x89T\xC3\x89.JPG", true},  // été ÉTÉ
      {CodePage::kSingleByte, "\xEF\xBD\x81.jpg", "\xEF\xBC\xA1.jpg", true},            // ａ Ａ
      {CodePage::kSingleByte, "\xC3\xBF.jpg", "\xC5\xB8.jpg", true},                    // ÿ Ÿ
      {CodePage::kSingleByte, "\xCF\x89.jpg", "\xCE\xA9.jpg", true},                    // ω Ω
      {CodePage::kSingleByte, "\xD0\xB4.jpg", "\xD0\x94.jpg", true},                    // д Д
      {CodePage::kSingleByte, "\xC5\x82.jpg", "\xC5\x81.jpg", true},                    // ł Ł
      {CodePage::kSingleByte, "\xC3\xA9.jpg", "e.jpg", false},                          // é e
      {CodePage::kSingleByte, "\xEF\xBD\x81.jpg", "a.jpg", false},                      // ａ a
      {CodePage::kShiftJis, "\x82\x81.jpg", "\x82\x60.jpg", true},                      // ａ Ａ
      {CodePage::kShiftJis, "\x83\xBF.jpg", "\x83\x9F.jpg", true},                      // α Α
      {CodePage::kShiftJis, "\x84\x70.jpg", "\x84\x40.jpg", true},                      // а А
      {CodePage::kShiftJis, "\x83\x61.jpg", "\x83\x41.jpg", false},  // 'a' as a second byte
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    SetActiveCodePage(c.code_page);
    PathHasher paths;
    TargetClaims claims;
    const Claim in_flight = Write(kB + c.a, paths);
    claims.Add(in_flight);
    EXPECT_EQ(claims.Conflicts(Write(kB + c.b, paths)), c.one);
    claims.Remove(in_flight);
  }
  SetActiveCodePage(before);
}

// Paths in Shift-JIS with folders whose names hold 'ソ' (83 5C) or '表'
// (95 5C): their second byte is that of '\\', and it parts no names. A
// plain byte search would read 'T:\\ソ\\a.jpg' and 'T:\\ソa.jpg' both as
// 'T:\\<83>\\a.jpg', and 'T:\\ソ..\\a.jpg' (whose folder is 'ソ' as the
// file system keeps it) as 'T:\\a.jpg'.
TEST(TargetClaimsShiftJis, SecondBytesOfBackslashPartNoNames) {
  const std::string so = "\x83\x5C";
  const std::string hyo = "\x95\x5C";
  enum Kind { kWrite, kSeries, kFolders, kRead };
  const auto claim = [](Kind kind, const std::string& path, PathHasher& paths) {
    switch (kind) {
      case kWrite:
        return Write(path, paths);
      case kSeries:
        return Series(path, paths);
      case kFolders:
        return Folders(path, paths);
      default:
        return Read(path, paths);
    }
  };
  struct Case {
    Kind in_flight_kind;
    std::string in_flight;
    Kind next_kind;
    std::string next;
    bool waits;
  };
  const std::vector<Case> cases = {
      {kWrite, "T:\\" + so + "\\a.jpg", kWrite, "T:\\" + so + "\\a.jpg", true},
      {kWrite, "T:\\" + so + "\\a.jpg", kWrite, "t:\\" + so + "\\A.JPG", true},
      {kWrite, "T:\\" + so + "\\a.jpg", kWrite, "T:\\" + so + "a.jpg", false},
      {kWrite, "T:\\" + so + "\\a.jpg", kWrite, "T:\\" + so + "..\\a.jpg", true},
      {kWrite, "T:\\a.jpg", kWrite, "T:\\" + so + "..\\a.jpg", false},
      {kWrite, "T:\\a.jpg", kWrite, "T:\\" + so + "\\..\\a.jpg", true},
      {kWrite, "T:\\" + hyo + "\\" + so + "\\a.jpg", kWrite, "T:\\" + hyo + "\\" + so + "\\b.jpg",
       false},
      {kWrite, "T:\\" + hyo + "\\" + so + "\\a.jpg", kWrite, "T:/" + hyo + "/./" + so + "\\a.jpg",
       true},
      {kWrite, "T:\\" + so, kFolders, "T:\\" + so + "\\x\\a.jpg", true},
      {kFolders, "T:\\" + so + "\\x\\a.jpg", kWrite, "T:\\" + so + "\\x", true},
      {kFolders, "T:\\" + so + "\\x\\a.jpg", kFolders, "T:\\" + so + "\\x\\b.jpg", false},
      // Letters as second bytes keep their case ('ツ' 83 63, 'テ' 83 65).
      {kWrite, "T:\\\x83\x63\\a.jpg", kWrite, "T:\\\x83\x43\\a.jpg", false},
      {kWrite, "T:\\" + so + "x\\a.jpg", kWrite, "T:\\" + so + "X\\a.jpg", true},
      // Numbered series in and below such folders.
      {kSeries, "T:\\" + so + "\\a.jpg", kWrite, "T:\\" + so + "\\a_1.jpg", true},
      {kSeries, "T:\\" + so + "\\a.jpg", kWrite, "T:\\" + so + "_1\\a.jpg", false},
      {kSeries, "T:\\" + so, kFolders, "T:\\" + so + "_1\\a.jpg", true},
      {kSeries, "T:\\out\\" + so + ".", kWrite, "T:\\out\\" + so + "_1.", true},
      {kWrite, "T:\\out\\" + so + "_2", kSeries, "T:\\out\\" + so, true},
      // Sources read there.
      {kRead, "S:\\" + so + "\\a.jpg", kWrite, "S:\\" + so + "\\a.jpg", true},
      {kRead, "S:\\" + so + "\\a.jpg", kRead, "S:\\" + so + "\\a.jpg", false},
      {kRead, "S:\\" + so + "\\a.jpg", kFolders, "S:\\" + so + "\\a.jpg\\b.jpg", true},
  };
  const CodePage before = ActiveCodePage();
  SetActiveCodePage(CodePage::kShiftJis);
  for (const Case& c : cases) {
    // With a hasher of its own, and with the one that made the claim in
    // flight (its folders remembered).
    PathHasher in_flight_paths;
    PathHasher own_paths;
    TargetClaims claims;
    claims.Add(claim(c.in_flight_kind, c.in_flight, in_flight_paths));
    EXPECT_EQ(claims.Conflicts(claim(c.next_kind, c.next, own_paths)), c.waits)
        << c.in_flight << " | " << c.next;
    EXPECT_EQ(claims.Conflicts(claim(c.next_kind, c.next, in_flight_paths)), c.waits)
        << c.in_flight << " | " << c.next;
  }
  SetActiveCodePage(before);
}

TEST(TargetClaimsCount, EachClaimInFlightCountsUntilRemoved) {
  TargetClaims claims;
  const Claim a = Write("E:\\B\\a.jpg");
  claims.Add(a);
  claims.Add(a);
  claims.Remove(a);
  EXPECT_TRUE(claims.Conflicts(a));
  claims.Remove(a);
  EXPECT_FALSE(claims.Conflicts(a));
}

// A claim's names do not depend on the paths claimed before it (paths are
// hashed from where they part from one claimed before): random paths of a few
// folders, dots, blanks, both separators and numbered names, claimed after
// paths one of which shares their beginning and after an unrelated one, meet
// the same claims in flight.
TEST(TargetClaimsNames, DoNotDependOnThePathClaimedBefore) {
  std::mt19937 random(7);
  // With two Shift-JIS characters whose second bytes are '\\' and 'a'.
  const std::vector<std::string> pieces = {"E:", "\\", "/",   "B",    "b",  "..",       ".",
                                           " ",  "x",  "a_1", ".jpg", "_2", "\x95\x5c", "\x83\x61"};
  auto random_path = [&] {
    std::string path = "E:\\";
    const int length = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < length; ++i) path += pieces[random() % pieces.size()];
    return path;
  };
  const CodePage before_test = ActiveCodePage();
  for (CodePage code_page : {CodePage::kSingleByte, CodePage::kShiftJis}) {
    SetActiveCodePage(code_page);
    for (int round = 0; round < 3000; ++round) {
      const std::string in_flight = random_path();
      const std::string next = random_path();
      // Several targets claimed before, one of them sharing the beginning.
      std::vector<std::string> primers;
      for (int i = 0; i < 3; ++i) primers.push_back(random_path());
      primers.insert(primers.begin() + static_cast<long>(random() % 4),
                     next.substr(0, random() % (next.size() + 1)) + random_path());
      for (bool series : {false, true}) {
        TargetClaims claims;
        claims.Add(series ? Series(in_flight) : Write(in_flight));
        const auto conflicts = [&](const std::vector<std::string>& before, bool read) {
          PathHasher paths;
          for (const std::string& path : before) {
            Write(path, paths);
            Read(path, paths);
          }
          return claims.Conflicts(read ? Read(next, paths) : Write(next, paths));
        };
        for (bool read : {false, true}) {
          EXPECT_EQ(conflicts(primers, read), conflicts({"Z:\\unrelated"}, read))
              << in_flight << " | " << primers[0] << " | " << primers[1] << " | " << next
              << (read ? " read" : " write");
        }
      }
    }
  }
  SetActiveCodePage(before_test);
}

// The table holds exactly the claims in flight, however many come and go:
// random claims over a few folders, added and removed in random order with a
// few or several hundred in flight (runs in the table, names leaving from
// their middle and across the table's end), each step checked against the
// claims one by one.
TEST(TargetClaimsCount, MeetsTheClaimsInFlightOneByOne) {
  std::mt19937 random(11);
  const std::vector<std::string> folders = {"E:\\B\\", "E:\\B\\x\\", "E:\\C\\", "E:\\C\\y\\z\\"};
  std::vector<Claim> kinds;
  for (int i = 0; i < 600; ++i) {
    const std::string path = folders[random() % folders.size()] + "f" +
                             std::to_string(random() % 400) + (random() % 3 == 0 ? "_2" : "") +
                             ".jpg";
    switch (random() % 4) {
      case 0:
        kinds.push_back(Write(path));
        break;
      case 1:
        kinds.push_back(Series(path));
        break;
      case 2:
        kinds.push_back(Folders(path + "\\g.jpg"));
        break;
      default:
        kinds.push_back(Read(path));
    }
  }
  // Which kind waits for which, asked of a table holding only that one.
  std::vector<std::vector<bool>> waits(kinds.size(), std::vector<bool>(kinds.size()));
  for (std::size_t held = 0; held < kinds.size(); ++held) {
    TargetClaims alone;
    alone.Add(kinds[held]);
    for (std::size_t next = 0; next < kinds.size(); ++next) {
      waits[next][held] = alone.Conflicts(kinds[next]);
    }
  }
  // Up to `most` claims in flight at a time, added and removed at random.
  const auto walk = [&](std::size_t most, int steps) {
    TargetClaims claims(16);  // grows from a few slots, and wraps often while small
    std::vector<std::size_t> in_flight;
    for (int step = 0; step < steps; ++step) {
      if (in_flight.empty() || (in_flight.size() < most && random() % 2 == 0)) {
        in_flight.push_back(random() % kinds.size());
        claims.Add(kinds[in_flight.back()]);
      } else {
        const std::size_t gone = random() % in_flight.size();
        claims.Remove(kinds[in_flight[gone]]);
        in_flight.erase(in_flight.begin() + static_cast<long>(gone));
      }
      for (int probe = 0; probe < 4; ++probe) {
        const std::size_t next = random() % kinds.size();
        bool expected = false;
        for (std::size_t held : in_flight) expected = expected || waits[next][held];
        ASSERT_EQ(claims.Conflicts(kinds[next]), expected) << most << " in flight, step " << step;
      }
    }
  };
  walk(3, 20000);
  walk(400, 20000);
}

}  // namespace
}  // namespace pikorem::testing
