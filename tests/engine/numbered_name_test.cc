// The numbered names that the copy phase makes for a target, and the claims
// finding every one of them in the target's series: a copy that writes a
// numbered name waits for a numbered-name search over its target and the
// other way round, whatever the target's name looks like.
#include "engine/numbered_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/target_claims.h"
#include "support/codepage.h"

namespace pikorem::testing {
namespace {

using Claim = TargetClaims::Claim;

const std::string kSo = "\x83\x5C";   // 'ソ': its second byte is that of '\'
const std::string kHyo = "\x95\x5C";  // '表'
const std::string kTsu = "\x83\x63";  // 'ツ': its second byte is that of 'c'

struct NameCase {
  std::string folder;
  std::string name;   // the target's name in `folder`
  std::string first;  // the name of its first numbered name
  bool shift_jis;     // names that only Shift-JIS reads as they are meant

  std::string target() const { return folder + name; }
};

const std::vector<NameCase>& Targets() {
  static const std::vector<NameCase> cases = {
      {"T:\\out\\", "a.jpg", "a_1.jpg", false},
      {"T:\\out\\", "README", "README_1", false},
      {"T:\\out\\", "a.tar.gz", "a.tar_1.gz", false},
      {"T:\\out\\x.y\\", "README", "README_1", false},
      {"T:\\out\\", ".bashrc", "_1.bashrc", false},
      {"T:\\out\\", "a.", "a_1.", false},
      {"T:\\out\\", "a.jpg.", "a.jpg_1.", false},
      {"T:\\out\\", "a.jpg ", "a_1.jpg ", false},
      {"T:\\out\\", "README ", "README _1", false},
      {"T:\\out\\", "a. .", "a. _1.", false},
      {"T:\\out\\", "IMG_0001.JPG", "IMG_0001_1.JPG", false},
      {"T:\\out\\", "a_1.jpg", "a_1_1.jpg", false},
      {"T:\\out\\", "c_7", "c_7_1", false},
      {"T:\\out\\", kSo + ".txt", kSo + "_1.txt", true},
      {"T:\\out\\", kHyo, kHyo + "_1", true},
      {"T:\\" + kSo + "\\", kHyo + ".jpg", kHyo + "_1.jpg", true},
      {"T:\\out\\", kSo + ".", kSo + "_1.", true},
      {"T:\\" + kHyo + "\\", kTsu + "_2." + kSo, kTsu + "_2_1." + kSo, true},
  };
  return cases;
}

// Runs `check` in each code page that reads `c` as meant.
template <typename Check>
void InCodePages(const NameCase& c, Check check) {
  const CodePage before = ActiveCodePage();
  for (CodePage code_page : {CodePage::kSingleByte, CodePage::kShiftJis}) {
    if (c.shift_jis && code_page != CodePage::kShiftJis) continue;
    SetActiveCodePage(code_page);
    check(code_page);
  }
  SetActiveCodePage(before);
}

std::string Numbered(const std::string& target, unsigned long long n) {
  std::string name = "reused room";
  MakeNumberedName(target, n, name);
  return name;
}

TEST(NumberedName, GoesBeforeTheExtension) {
  for (const NameCase& c : Targets()) {
    InCodePages(c, [&](CodePage code_page) {
      EXPECT_EQ(Numbered(c.target(), 1), c.folder + c.first)
          << c.target() << " " << static_cast<int>(code_page);
    });
  }
  EXPECT_EQ(Numbered("T:\\out\\a.jpg", 123), "T:\\out\\a_123.jpg");
  EXPECT_EQ(Numbered("a", 18446744073709551615ULL), "a_18446744073709551615");
}

TEST(NumberedName, ReadsBackItsTarget) {
  for (const NameCase& c : Targets()) {
    InCodePages(c, [&](CodePage code_page) {
      for (unsigned long long n : {1ULL, 2ULL, 10ULL, 123ULL}) {
        const std::string name = Numbered(c.target(), n);
        const std::optional<NumberedParts> parts = ReadNumberedName(name);
        ASSERT_TRUE(parts.has_value()) << name << " " << static_cast<int>(code_page);
        EXPECT_EQ(name.substr(0, parts->stem_end) + name.substr(parts->ext_start), c.target())
            << name << " " << static_cast<int>(code_page);
      }
    });
  }
}

TEST(NumberedName, OtherNamesAreNotNumbered) {
  for (const char* name :
       {"a.jpg", "a_.jpg", "a_x.jpg", "a1.jpg", "a-1.jpg", "_1", "a_1 ", "x_1.y\\a.jpg", "a_1:b"}) {
    // No target has an empty name ('_1'); a blank ends no number ('a_1 ').
    EXPECT_FALSE(ReadNumberedName(name).has_value()) << name;
  }
}

// The name as a file system that drops blanks and dots at the end keeps it.
std::string Kept(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name;
}

// Letters as the other case; Shift-JIS characters stay as they are.
std::string OtherCase(const std::string& name, CodePage code_page) {
  std::string other = name;
  for (std::size_t i = 0; i < other.size(); i = NextChar(code_page, other, i)) {
    char& c = other[i];
    if (NextChar(code_page, other, i) != i + 1) continue;
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return other;
}

TEST(NumberedName, ClaimsFindEveryNumberedNameInItsSeries) {
  for (const NameCase& c : Targets()) {
    InCodePages(c, [&](CodePage code_page) {
      TargetClaims::PathHasher paths;
      auto waits = [&](const std::string& in_flight_name, bool numbered_in_flight,
                       const std::string& next_name, bool numbered_next) {
        TargetClaims claims;
        Claim in_flight;
        in_flight.Writes(paths, in_flight_name, numbered_in_flight);
        Claim next;
        next.Writes(paths, next_name, numbered_next);
        claims.Add(in_flight);
        return claims.Conflicts(next);
      };
      const std::string target = c.target();
      const std::string where = target + " " + std::to_string(static_cast<int>(code_page));
      for (unsigned long long n : {1ULL, 2ULL, 10ULL, 123ULL}) {
        const std::string name = Numbered(target, n);
        // The name as made, as the file system may keep it, in other letters;
        // whichever of the two copies comes first.
        for (const std::string& same : {name, Kept(name), OtherCase(name, code_page)}) {
          EXPECT_TRUE(waits(target, true, same, false)) << where << " | " << same;
          EXPECT_TRUE(waits(same, false, target, true)) << where << " | " << same;
        }
        // Names of no copy of this series: a dash for the '_', the name in
        // another folder, a numbered name of another target in the folder.
        std::string dashed = name;
        dashed[dashed.rfind("_" + std::to_string(n))] = '-';
        std::string elsewhere = name;
        elsewhere.replace(0, 2, "U:");
        for (const std::string& other : {dashed, elsewhere, Numbered(c.folder + "z" + c.name, n)}) {
          EXPECT_FALSE(waits(target, true, other, false)) << where << " | " << other;
          EXPECT_FALSE(waits(other, false, target, true)) << where << " | " << other;
        }
      }
    });
  }
}

}  // namespace
}  // namespace pikorem::testing
