/*
 * Holds UpperExtOf to a reference, ExtOf over the AsciiUpper copy of the whole entry, for the same
 * entries in each code page. The active code page is shared state, so it is set before and reset
 * after each run.
 */
#include "engine/ext_match.h"

#include <gtest/gtest.h>

#include <string>

#include "support/codepage.h"
#include "support/text.h"

namespace pikorem::testing {
namespace {

class UpperExtOfTest : public ::testing::TestWithParam<CodePage> {
 protected:
  void SetUp() override { SetActiveCodePage(GetParam()); }
  // Goes back to the detected system page, so that later tests don't inherit this parameter.
  void TearDown() override { SetActiveCodePage(DetectSystemCodePage()); }
};

TEST_P(UpperExtOfTest, EqualsTheExtensionOfTheUpperCasedEntry) {
  const char* entries[] = {
      "C:\\photo.JPG",
      "C:\\a\\trip.jpeg",
      "C:\\My Documents <dir>",
      "C:\\a.b <dir>",
      "C:\\a.b\\c",
      "C:\\a.b\\c.tXt",
      "README",
      ".hidden",
      "C:x.mp3",
      "C:\\a.",
      "",
      "C:\\d\\a.x\x95\x5c",           // '表': its second byte is a backslash
      "C:\\d\\a.\x83\x61",            // '.ヂ' upper-cases to '.ア'
      "C:\\d.e\\\x83\x61\x5c\x83.z",  // trail bytes around delimiters
      "C:\\d\\x\x81.\x2e",
  };
  // One string serves all entries: a result that is not fully overwritten shows up as a mismatch.
  std::string out = "stale";
  for (const char* entry : entries) {
    UpperExtOf(entry, out);
    EXPECT_EQ(out, ExtOf(AsciiUpper(entry))) << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, UpperExtOfTest,
                         ::testing::Values(CodePage::kSingleByte, CodePage::kShiftJis));

}  // namespace
}  // namespace pikorem::testing
