#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <tuple>

#include "cli/cli_fixture.h"

namespace pikorem::testing {
namespace {

const std::string kCopiedA = "E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg";
const std::string kCopiedB = "E:\\Backup\\ImageDir\\CDrive\\Two\\b.JPG";

// Each case once with the sequential engine and once with workers, chosen by
// the settings file's own key.
class CliRun : public CliFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    CliFixture::SetUp();
    Set("Engine", "Jobs", std::to_string(GetParam()));
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, CliRun, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? "Sequential" : "Workers3";
                         });

TEST_P(CliRun, PrintsEachResultLineAndTheFinalStatus) {
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピーOK\n");
  // The summary comes right before the final status.
  EXPECT_EQ(Timeless(r.err),
            "コピー 2、最新のまま 0、別名 0、コピーしない 0、失敗 0、<time>\nコピー終了!!\n");
  EXPECT_EQ(box_.ReadFile(kCopiedA), "one");
  EXPECT_EQ(box_.ReadFile(kCopiedB), "two");

  // Again under "overwrite when newer": the copies kept the sources' times,
  // so nothing is copied and nothing is logged.
  Set("Dest", "Same", "2");
  const CliResult again = RunWithIni();
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(Timeless(again.err),
            "コピー 0、最新のまま 2、別名 0、コピーしない 0、失敗 0、<time>\nコピー終了!!\n");

  // "Do not copy" logs the existing targets.
  Set("Dest", "Same", "1");
  const CliResult kept = RunWithIni();
  EXPECT_EQ(kept.exit_code, 0) << kept.err;
  EXPECT_EQ(kept.out, kCopiedA + " :コピーしない\n" + kCopiedB + " :コピーしない\n");
  EXPECT_EQ(Timeless(kept.err),
            "コピー 0、最新のまま 0、別名 0、コピーしない 2、失敗 0、<time>\nコピー終了!!\n");
}

TEST_P(CliRun, AFolderThatCannotBeReadIsNamedWithItsReasonAndExitsWithOne) {
  // A host folder whose name holds ':' has no drive path: it is not entered,
  // and a scheduled run must not pass for complete.
  const std::filesystem::path odd = std::filesystem::path(box_.Host("C:\\One")) / "12:30";
  std::filesystem::create_directory(odd);
  std::ofstream(odd / "c.jpg") << "three";
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピーOK\n");
  EXPECT_EQ(Timeless(r.err),
            "フォルダを読めません: C:\\One\\12:30: パスに書けない名前です\n"
            "コピー 2、最新のまま 0、別名 0、コピーしない 0、失敗 0、読めないフォルダ 1、失敗 計 1 "
            "件、<time>\n"
            "コピー終了!!\n");
}

// The reason says which side of the copy failed, in the user's language.
TEST_P(CliRun, FailedCopyExitsWithOne) {
  box_.MakeDir(kCopiedB);  // a folder in the way of the second copy
  struct Locale {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    bool japanese;
  };
  const Locale kLocales[] = {
      {"", "", "ja_JP.UTF-8", true},
      {"", "ja_JP.UTF-8", "C.UTF-8", true},
      {"C.UTF-8", "", "ja_JP.UTF-8", false},
      {"", "", "C.UTF-8", false},
      {"", "", "", false},
  };
  for (const Locale& locale : kLocales) {
    SCOPED_TRACE(std::string(locale.lc_all) + "/" + locale.lc_messages + "/" + locale.lang);
    CliOptions options;
    options.args = {"--ini", Ini()};
    options.env = {
        {"LC_ALL", locale.lc_all}, {"LC_MESSAGES", locale.lc_messages}, {"LANG", locale.lang}};
    const CliResult r = RunCli(options);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピー失敗!!\n");
    // The failure's reason, which says the side that failed, goes to standard
    // error before the summary and the final status.
    if (locale.japanese) {
      EXPECT_EQ(Timeless(r.err),
                "コピー失敗: " + kCopiedB +
                    ": コピー先の置き換えに失敗: ディレクトリです\n"
                    "コピー 1、最新のまま 0、別名 0、コピーしない 0、失敗 1、<time>\n"
                    "コピー終了!!\n");
    } else {
      EXPECT_EQ(Timeless(r.err), "copy failed: " + kCopiedB +
                                     ": cannot replace the target: Is a directory\n"
                                     "copied 1, already current 0, numbered 0, not copied 0, "
                                     "failed 1, <time>\n"
                                     "コピー終了!!\n");
    }
  }
}

TEST_P(CliRun, DryRunPrintsEntriesWithDestinationsAndCopiesNothing) {
  const CliResult r = RunWithIni({"--dry-run"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "C:\\One\\a.jpg\t" + kCopiedA + "\nC:\\Two\\b.JPG\t" + kCopiedB + "\n");
  // The estimate (the two files' 6 bytes at most, the room of the disk the
  // tests run on), then the final status.
  EXPECT_TRUE(r.err.starts_with("書き込む量: 最大 6 B、保存先の空き: ") ||
              r.err.starts_with("to write: at most 6 B, free at the destination: "))
      << r.err;
  EXPECT_TRUE(r.err.ends_with("B\n検索終了!!\n")) << r.err;
  EXPECT_FALSE(box_.Exists("E:\\Backup\\ImageDir"));
}

TEST_P(CliRun, DryRunShowsNormalisedDestinations) {
  // An empty type folder and an extension-less file found through an empty
  // filter item: the doubled separators are gone from what is shown.
  Set("Folder", "Image", "");
  Set("Source", "Others", "On");
  Set("Ext", "Others", ",.pas");
  Set("Source", "Dir", "C:\\Two");
  box_.MakeDir("C:\\Two\\sub.d");  // a dot: not matched by the empty item
  box_.WriteFile("C:\\Two\\sub.d\\README", "r");
  const CliResult r = RunWithIni({"--dry-run"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> lines = r.OutLines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "C:\\Two <dir>\tE:\\Backup\\CDrive\\Two <dir>",
                       "C:\\Two\\b.JPG\tE:\\Backup\\CDrive\\Two\\b.JPG",
                       "C:\\Two\\sub.d\\README\tE:\\Backup\\CDrive\\Two\\sub.d\\README",
                   }));
}

// A name may end in a blank on POSIX: the preview shows the path that the
// copy then writes, not one without the blank.
TEST_P(CliRun, DryRunShowsTheDestinationTheCopyWrites) {
  Set("Source", "Others", "On");
  Set("Ext", "Others", ",.pas");
  Set("Source", "Dir", "C:\\Two");
  box_.WriteFile("C:\\Two\\README ", "blank");
  const CliResult preview = RunWithIni({"--dry-run"});
  EXPECT_EQ(preview.exit_code, 0) << preview.err;
  std::string shown;
  for (const std::string& line : preview.OutLines()) {
    if (line.starts_with("C:\\Two\\README \t")) shown = line.substr(line.find('\t') + 1);
  }
  ASSERT_TRUE(shown.ends_with("\\README ")) << preview.out;

  // (The empty item also finds the folder, whose copy fails as it always does.)
  const CliResult r = RunWithIni();
  const std::vector<std::string> lines = r.OutLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), shown + " :コピーOK"), lines.end()) << r.out;
  EXPECT_EQ(box_.ReadFile(shown), "blank");
}

TEST_P(CliRun, ControlCharactersInNamesAreEscapedSoEachLineIsOne) {
  box_.WriteFile("C:\\One\\new\nline.jpg", "newline");
  box_.WriteFile("C:\\One\\tab\there.jpg", "tab");
  const std::string dest = "E:\\Backup\\ImageDir\\CDrive\\One\\";

  const CliResult preview = RunWithIni({"--dry-run"});
  EXPECT_EQ(preview.exit_code, 0) << preview.err;
  std::vector<std::string> lines = preview.OutLines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "C:\\One\\a.jpg\t" + kCopiedA,
                       "C:\\One\\new\\#012line.jpg\t" + dest + "new\\#012line.jpg",
                       "C:\\One\\tab\\#011here.jpg\t" + dest + "tab\\#011here.jpg",
                       "C:\\Two\\b.JPG\t" + kCopiedB,
                   }));

  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  lines = r.OutLines();
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       kCopiedA + " :コピーOK",
                       dest + "new\\#012line.jpg :コピーOK",
                       dest + "tab\\#011here.jpg :コピーOK",
                       kCopiedB + " :コピーOK",
                   }));
  // Only the lines are escaped: the copies keep their names.
  EXPECT_EQ(box_.ReadFile(dest + "new\nline.jpg"), "newline");
  EXPECT_EQ(box_.ReadFile(dest + "tab\there.jpg"), "tab");
}

// Each way of naming the settings file reaches the same file.
struct IniForm {
  const char* name;
  std::function<CliOptions(const Sandbox&, const std::string& ini)> make;
};

void PrintTo(const IniForm& form, std::ostream* os) { *os << form.name; }

class CliIniForms : public CliFixture, public ::testing::WithParamInterface<IniForm> {};

TEST_P(CliIniForms, LoadsTheNamedFile) {
  const CliResult r = RunCli(GetParam().make(box_, Ini()));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピーOK\n");
}

CliOptions WithArgs(std::vector<std::string> args, std::string cwd = "") {
  CliOptions options;
  options.args = std::move(args);
  options.cwd = std::move(cwd);
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CliIniForms,
    ::testing::Values(IniForm{"AbsoluteHostPath",
                              [](const Sandbox&, const std::string& ini) {
                                return WithArgs({"--ini", ini});
                              }},
                      IniForm{"RelativeHostPath",
                              [](const Sandbox& box, const std::string&) {
                                return WithArgs({"--ini", "c/Pikorem.Ini"}, box.root());
                              }},
                      IniForm{"EqualsForm",
                              [](const Sandbox&, const std::string& ini) {
                                return WithArgs({"--ini=" + ini});
                              }},
                      IniForm{"DrivePath",
                              [](const Sandbox&, const std::string& ini) {
                                return WithArgs({"--ini", DrivePathOnZ(ini)});
                              }}),
    [](const ::testing::TestParamInfo<IniForm>& info) { return info.param.name; });

TEST_P(CliRun, UsesPikoremIniBesideTheExecutable) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(box_.root()) / "bin";
  fs::create_directories(bin);
  fs::copy_file(PIKOREM_CLI_PATH, bin / "pikorem-cli");
  fs::permissions(bin / "pikorem-cli", fs::perms::owner_all);
  CliOptions options;
  options.program = (bin / "pikorem-cli").string();
  options.home = (fs::path(box_.root()) / "home").string();
  fs::create_directories(options.home);

  // No settings file there: the defaults enable no category, which a run
  // without a window refuses.
  CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("バックアップするファイルの種類が選ばれていません"), std::string::npos)
      << r.err;

  fs::copy_file(Ini(), bin / "Pikorem.Ini");
  r = RunCli(options);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピーOK\n");
}

TEST_P(CliRun, SettingsFileStaysTheSameWhenItsDrivesSectionMovesItsLetter) {
  // Found as C:\sets\P.Ini under the default map (C: is the home folder); its
  // own Drives section then points C: elsewhere. It must still be this file
  // that is loaded.
  namespace fs = std::filesystem;
  const fs::path home = fs::path(box_.root()) / "home";
  fs::create_directories(home / "sets");
  fs::copy_file(Ini(), home / "sets" / "P.Ini");
  CliOptions options;
  options.args = {"--ini", (home / "sets" / "P.Ini").string()};
  options.home = home.string();
  const CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピーOK\n");
}

// Settings that a run without a window refuses before it searches or copies
// anything, where the window would fall back to "C:\" or do nothing at all.
struct Refusal {
  const char* name;
  std::vector<std::array<const char*, 3>> settings;  // section, key, value
  const char* named;                                 // what the message names
};

void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

class CliRefusals : public CliFixture,
                    public ::testing::WithParamInterface<std::tuple<Refusal, bool>> {};

TEST_P(CliRefusals, ExitTwoWithMessageBeforeAnything) {
  const auto& [refusal, dry_run] = GetParam();
  for (const auto& [section, key, value] : refusal.settings) Set(section, key, value);
  box_.WriteFile("E:\\Backup.txt", "a file where a folder is named");
  // Making an empty destination current would leave the run in the working
  // folder: nothing may be copied there either.
  const std::string work = box_.root() + "/work";
  std::filesystem::create_directories(work);
  CliOptions options;
  options.args = {"--ini", Ini()};
  if (dry_run) options.args.push_back("--dry-run");
  options.cwd = work;
  const CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("pikorem-cli: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(refusal.named), std::string::npos) << r.err;
  // Neither the search nor the copy phase ran: no final status, no copies.
  EXPECT_EQ(r.err.find("終了!!"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(work));
  EXPECT_FALSE(box_.Exists("C:\\ImageDir"));
  EXPECT_FALSE(box_.Exists("E:\\Backup\\ImageDir"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliRefusals,
    ::testing::Combine(
        ::testing::Values(
            Refusal{"DestinationMissing", {{"Dest", "Dir", "E:\\Unplugged"}}, "E:\\Unplugged"},
            Refusal{"DestinationIsAFile", {{"Dest", "Dir", "E:\\Backup.txt"}}, "E:\\Backup.txt"},
            Refusal{"DestinationEmpty", {{"Dest", "Dir", ""}}, "Pikorem.Ini"},
            Refusal{"EverySourceMissing",
                    {{"Source", "Dir", "C:\\Gone, D:\\Also|Gone"}},
                    "C:\\Gone, D:\\Also Gone"},
            Refusal{"NoSourceNamed", {{"Source", "Dir", " , "}}, "Pikorem.Ini"},
            Refusal{"NoCategoryEnabled",
                    {{"Source", "Image", "Off"}},
                    "バックアップするファイルの種類が選ばれていません"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Refusal, bool>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "DryRun" : "Run");
    });

TEST_P(CliRun, MissingSourceBesideAnExistingOneIsSkippedAsAFailure) {
  // A scheduled run that left out a folder it was told to back up must not
  // pass for complete: the others are backed up, the run exits with 1.
  Set("Source", "Dir", "C:\\One, C:\\Gone, C:\\Two");
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピーOK\n");
  EXPECT_EQ(Timeless(r.err),
            "検索フォルダがありません: C:\\Gone\n"
            "コピー 2、最新のまま 0、別名 0、コピーしない 0、失敗 0、ない検索フォルダ 1、失敗 計 1 "
            "件、<time>\n"
            "コピー終了!!\n");
}

// Messages follow the locale; result lines and statuses are the same in both.
TEST_P(CliRun, MessagesInJapaneseUnderAJapaneseLocaleElseInEnglish) {
  Set("Source", "Dir", "C:\\One, C:\\Gone, C:\\Two");
  box_.MakeDir(kCopiedB);  // a folder in the way of the second copy
  struct Case {
    const char* lang;
    std::string err;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8",
       "検索フォルダがありません: C:\\Gone\n"
       "コピー失敗: " +
           kCopiedB +
           ": コピー先の置き換えに失敗: ディレクトリです\n"
           "コピー 1、最新のまま 0、別名 0、コピーしない 0、失敗 1、ない検索フォルダ 1、失敗 計 2 "
           "件、<time>\n"
           "コピー終了!!\n"},
      {"C.UTF-8",
       "source folder not found: C:\\Gone\n"
       "copy failed: " +
           kCopiedB +
           ": cannot replace the target: Is a directory\n"
           "copied 1, already current 0, numbered 0, not copied 0, failed 1, source folders "
           "missing 1, 2 failures in all, <time>\n"
           "コピー終了!!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    CliOptions options;
    options.args = {"--ini", Ini()};
    options.env = {{"LANG", c.lang}};
    const CliResult r = RunCli(options);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.out, kCopiedA + " :コピーOK\n" + kCopiedB + " :コピー失敗!!\n");
    EXPECT_EQ(Timeless(r.err), c.err);
  }
  // A settings error too; LC_ALL, then LC_MESSAGES, come before LANG.
  CliOptions missing;
  missing.args = {"--ini", box_.Host("C:\\none.ini")};
  missing.env = {{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "C.UTF-8"}};
  const CliResult english = RunCli(missing);
  EXPECT_EQ(english.exit_code, 2);
  EXPECT_NE(english.err.find("settings file not found: "), std::string::npos) << english.err;
  missing.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}};
  const CliResult japanese = RunCli(missing);
  EXPECT_NE(japanese.err.find("設定ファイルがありません: "), std::string::npos) << japanese.err;
}

// Usage and settings errors end with status 2, a message, and no backup.
struct ErrorCase {
  const char* name;
  std::function<std::vector<std::string>(const Sandbox&, const std::string& ini)> args;
};

void PrintTo(const ErrorCase& error, std::ostream* os) { *os << error.name; }

class CliErrors : public CliFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliErrors, ExitTwoWithMessageAndNoCopy) {
  const CliResult r = Run(GetParam().args(box_, Ini()));
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("pikorem-cli: "), std::string::npos) << r.err;
  EXPECT_FALSE(box_.Exists("E:\\Backup\\ImageDir"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliErrors,
    ::testing::Values(
        ErrorCase{"MissingIni",
                  [](const Sandbox& box, const std::string&) {
                    return std::vector<std::string>{"--ini", box.root() + "/c/Pikorem.ini.bak"};
                  }},
        ErrorCase{"IniIsAFolder",
                  [](const Sandbox& box, const std::string&) {
                    return std::vector<std::string>{"--ini", box.root() + "/c"};
                  }},
        ErrorCase{"UnmappedDrive",
                  [](const Sandbox&, const std::string&) {
                    return std::vector<std::string>{"--ini", "Q:\\Pikorem.Ini"};
                  }},
        ErrorCase{
            "IniWithoutFile",
            [](const Sandbox&, const std::string&) { return std::vector<std::string>{"--ini"}; }},
        ErrorCase{"UnknownOption",
                  [](const Sandbox&, const std::string& ini) {
                    return std::vector<std::string>{"--ini", ini, "--force"};
                  }},
        ErrorCase{
            "StrayArgument",
            [](const Sandbox&, const std::string& ini) { return std::vector<std::string>{ini}; }}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST_P(CliRun, SettingsThatCannotBeLoadedExitTwo) {
  // Neither the destination nor the fallback "C:\" can be made current.
  Set("Dest", "Dir", "E:\\Unplugged");
  Set("Drives", "C", box_.root() + "/no-such-folder");
  const CliResult r = RunWithIni();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("pikorem-cli: "), std::string::npos) << r.err;
}

TEST_P(CliRun, UnwritableOutputIsAnError) {
  // The copies are made, but a log that could not be written is no success.
  CliOptions options;
  options.args = {"--ini", Ini()};
  options.out_file = "/dev/full";
  const CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 2);
  const std::vector<std::string> err = r.ErrLines();
  ASSERT_EQ(err.size(), 3u) << r.err;
  EXPECT_NE(err[0].find("pikorem-cli: "), std::string::npos) << err[0];
  EXPECT_TRUE(err[1].starts_with("コピー 2、")) << err[1];
  EXPECT_EQ(err[2], "コピー終了!!");
}

TEST(CliHelp, ExplainsOptionsAndExitStatusInBothLanguages) {
  CliOptions options;
  options.args = {"--help"};
  const CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* text :
       {"--ini", "--dry-run", "Pikorem.Ini", "終了コード", "Exit status", "中止", "stopped",
        "SIGTERM", "\\#ooo", "copy failed", "cannot read the folder", "cannot clear leftover",
        "destination folder does not exist", "no file category", "<(command)"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace pikorem::testing
