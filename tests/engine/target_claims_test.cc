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

Claim Write(const std::string& target) {
  Claim claim;
  claim.Writes(target, false);
  return claim;
}
Claim Series(const std::string& target) {
  Claim claim;
  claim.Writes(target, true);
  return claim;
}
Claim Folders(const std::string& target) {
  Claim claim;
  claim.MakesFoldersOf(target);
  return claim;
}
Claim Read(const std::string& source) {
  Claim claim;
  claim.Reads(source);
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
// hashed from where they part from the one before): random paths of a few
// folders, dots, blanks, both separators and numbered names, claimed after a
// path sharing their beginning and after an unrelated one, meet the same
// claims in flight.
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
      const std::string primer = next.substr(0, random() % (next.size() + 1)) + random_path();
      for (bool series : {false, true}) {
        TargetClaims claims;
        claims.Add(series ? Series(in_flight) : Write(in_flight));
        const auto conflicts = [&](const std::string& before, bool read) {
          Write(before);
          Read(before);
          return claims.Conflicts(read ? Read(next) : Write(next));
        };
        for (bool read : {false, true}) {
          EXPECT_EQ(conflicts(primer, read), conflicts("Z:\\unrelated", read))
              << in_flight << " | " << primer << " | " << next << (read ? " read" : " write");
        }
      }
    }
  }
  SetActiveCodePage(before_test);
}

}  // namespace
}  // namespace pikorem::testing
