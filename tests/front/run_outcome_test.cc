// What a window shows when a run did not do all it was asked to: a source
// folder that is missing, a start that is refused, and the summary at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/sys_text.h"
#include "front/front_fixture.h"
#include "front/log_text.h"
#include "support/error.h"
#include "support/file_services.h"

namespace pikorem::testing {
namespace {

using Kind = front::SecondPanel::Kind;

const char kPictures[] = "[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=2\n";

class RunOutcomeTest : public FrontTest {
 protected:
  void SetUp() override {
    box.WriteFile("C:\\Data\\a.jpg", "a");
    box.WriteFile("C:\\Data\\b.jpg", "b");
    box.MakeDir("E:\\Out");
  }
  // The message of the Error that `Start` throws, or "<none>".
  std::string RefusalOfStart() {
    try {
      control.Start();
    } catch (const Error& error) {
      return error.what();
    }
    return "<none>";
  }
  // A run that leaves rows, a summary and "コピー終了!!" on screen.
  void RunOnce() {
    ASSERT_TRUE(control.Start());
    ASSERT_EQ(view.status, Sys("コピー終了!!"));
    ASSERT_EQ(view.log_rows, 2u);
    ASSERT_EQ(view.panel.kind, Kind::kSummary);
  }
  // Nothing of the run before is on screen any more.
  void ExpectNothingOfTheRunBefore() {
    EXPECT_EQ(view.found_rows, 0u);
    EXPECT_EQ(view.log_rows, 0u);
    EXPECT_EQ(control.Binding().FoundRows().size(), 0u);
    EXPECT_EQ(control.Binding().Log().size(), 0u);
    EXPECT_FALSE(view.panel.visible());
    EXPECT_EQ(view.progress_position, 0);
  }
};

TEST_F(RunOutcomeTest, AMissingSourceIsSkippedButCountedWithItsReason) {
  LoadWith("[Source]\nImage=On\nDir=C:\\Data,C:\\nothere\n[Dest]\nDir=E:\\Out\nSame=2\n");
  ASSERT_TRUE(control.Start());
  // The folder that exists is backed up all the same.
  EXPECT_EQ(box.ReadFile("E:\\Out\\ImageDir\\CDrive\\Data\\a.jpg"), "a");
  const front::ResultLog& log = control.Binding().Log();
  EXPECT_EQ(log.FailureCount(), 1u);
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_TRUE(view.panel.warns);
  EXPECT_NE(view.panel.tooltip.find(Sys("検索フォルダがありません: ") + "C:\\nothere"),
            std::string::npos)
      << view.panel.tooltip;
  const std::string saved = front::LogFileText(log, "\n");
  EXPECT_NE(saved.find("\n" + Sys("検索フォルダがありません: ") + "C:\\nothere\n"),
            std::string::npos)
      << saved;
  EXPECT_EQ(control.Engine().Summary().missing_sources, 1u);
}

TEST_F(RunOutcomeTest, TheFallbackDestinationIsNeverRunIntoUntilChosen) {
  LoadWith(kPictures);
  RunOnce();
  // The saved destination is gone at the next start of the program: the
  // dialog shows the fallback, but a start is refused and writes nothing.
  ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "Dest", "Dir", "E:\\Unplugged").ok());
  editor.Load();
  control.Shown();
  ASSERT_EQ(editor.Model().destination(), "C:\\");
  EXPECT_EQ(editor.Model().missing_destination(), "E:\\Unplugged");
  const std::string refusal = RefusalOfStart();
  EXPECT_EQ(refusal, Sys("保存先フォルダ ") + "E:\\Unplugged" +
                         Sys(" がないため実行しません。パラメータの設定で保存先フォルダを選んでく"
                             "ださい"));
  EXPECT_EQ(view.status, refusal);
  ExpectNothingOfTheRunBefore();
  EXPECT_FALSE(box.Exists("C:\\ImageDir"));
  EXPECT_FALSE(control.Running());
  EXPECT_TRUE(view.start);

  // Chosen in the dialog, even the same folder, it is the user's: the run goes there.
  editor.OpenDestination("C:\\");
  EXPECT_EQ(editor.Model().missing_destination(), "");
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(box.ReadFile("C:\\ImageDir\\CDrive\\Data\\a.jpg"), "a");
}

TEST_F(RunOutcomeTest, ADestinationIsCheckedAtEveryStart) {
  const std::string refusal_of_out = Sys("保存先フォルダ ") + "E:\\Out" +
                                     Sys(" がないため実行しません。パラメータの設定で保存先フォル"
                                         "ダを選んでください");
  // Gone since it was chosen (a stick taken out): refused once with its reason,
  // nothing written; back again, the start is taken without picking it anew.
  LoadWith(kPictures);
  RunOnce();
  // (The working folder, which the destination is, moves away first: Windows
  // renames no folder that is one.)
  const auto take_out = [&] {
    std::filesystem::current_path(box.Host("C:\\"));
    std::filesystem::rename(box.Host("E:\\Out"), box.Host("E:\\Away"));
  };
  take_out();
  EXPECT_EQ(RefusalOfStart(), refusal_of_out);
  EXPECT_EQ(view.status, refusal_of_out);
  ExpectNothingOfTheRunBefore();
  EXPECT_FALSE(box.Exists("E:\\Out"));
  std::filesystem::rename(box.Host("E:\\Away"), box.Host("E:\\Out"));
  std::filesystem::remove_all(box.Host("E:\\Out\\ImageDir"));
  RunOnce();

  // Missing at load: the fallback stands in, and the start is refused until
  // the saved folder is there; then the run goes there.
  ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "Dest", "Dir", "E:\\Later").ok());
  editor.Load();
  control.Shown();
  ASSERT_EQ(editor.Model().missing_destination(), "E:\\Later");
  EXPECT_EQ(RefusalOfStart(), Sys("保存先フォルダ ") + "E:\\Later" +
                                  Sys(" がないため実行しません。パラメータの設定で保存先フォル"
                                      "ダを選んでください"));
  box.MakeDir("E:\\Later");
  RunOnce();
  EXPECT_EQ(editor.Model().destination(), "E:\\Later");
  EXPECT_EQ(box.ReadFile("E:\\Later\\ImageDir\\CDrive\\Data\\a.jpg"), "a");
  EXPECT_FALSE(box.Exists("C:\\ImageDir"));
}

TEST_F(RunOutcomeTest, ADestinationHeldByAnotherRunIsRefusedAndSaysWhy) {
  LoadWith(kPictures);
  RunOnce();
  box.WriteFile("C:\\Data\\c.jpg", "c");
  const LockAttempt other = box.fs().LockFolder("E:\\Out");
  ASSERT_TRUE(other.lock);
  const std::string refusal = RefusalOfStart();
  EXPECT_EQ(refusal,
            Sys("保存先フォルダ ") + "E:\\Out" + Sys(" には別のバックアップが書き込み中です"));
  EXPECT_EQ(view.status, refusal);
  ExpectNothingOfTheRunBefore();
  EXPECT_FALSE(box.Exists("E:\\Out\\ImageDir\\CDrive\\Data\\c.jpg"));
  EXPECT_TRUE(view.start);
}

TEST_F(RunOutcomeTest, TheSummaryIsInTheSecondPanelAndAtTheEndOfTheSavedLog) {
  box.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");  // a folder in the way
  LoadWith(kPictures);
  ASSERT_TRUE(control.Start());
  const RunSummary& s = control.Engine().Summary();
  EXPECT_EQ(s.copied, 1u);
  EXPECT_EQ(s.failed, 1u);
  // The documented final status stays in the first panel.
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_EQ(view.panel.kind, Kind::kSummary);
  EXPECT_EQ(view.panel.text, SummaryText(s));
  EXPECT_TRUE(
      view.panel.text.starts_with(Sys("コピー 1、最新のまま 0、別名 0、コピーしない 0、失敗 1、")))
      << view.panel.text;
  EXPECT_TRUE(view.panel.enabled);  // leads to the failed line
  const std::string saved = front::LogFileText(control.Binding().Log(), "\n");
  EXPECT_TRUE(saved.ends_with("\n" + SummaryText(s) + "\n")) << saved;
  // The failed line carries its reason after a tab.
  EXPECT_NE(saved.find(Sys(" :コピー失敗!!") + "\t"), std::string::npos) << saved;
}

TEST_F(RunOutcomeTest, TheLivePanelAndTheSummaryCountTheSameFailures) {
  // A failed copy (a folder in the way) and a missing source folder: the live
  // panel counts two ("失敗 2 件"), and so does the summary.
  box.MakeDir("E:\\Out\\ImageDir\\CDrive\\Data\\b.jpg");
  LoadWith("[Source]\nImage=On\nDir=C:\\Data,C:\\nothere\n[Dest]\nDir=E:\\Out\nSame=2\n");
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(control.Binding().Log().FailureCount(), 2u);
  ASSERT_EQ(view.panel.kind, Kind::kSummary);
  EXPECT_NE(view.panel.text.find(Sys("、失敗 1、ない検索フォルダ 1、失敗 計 2 件、")),
            std::string::npos)
      << view.panel.text;
  EXPECT_EQ(FailureCount(control.Engine().Summary()), 2u);
  // Where the whole summary has no room the short one shows the same count,
  // and the whole heads the tooltip.
  EXPECT_EQ(view.panel.short_text, ShortSummaryText(control.Engine().Summary()));
  EXPECT_NE(view.panel.short_text.find(Sys("、失敗 2、")), std::string::npos);
  const front::SecondPanelShown cut = front::SecondPanelShownFor(view.panel, false);
  EXPECT_EQ(cut.text, view.panel.short_text);
  EXPECT_TRUE(cut.tooltip.starts_with(view.panel.text + "\n")) << cut.tooltip;
  EXPECT_EQ(front::SecondPanelShownFor(view.panel, true).text, view.panel.text);
}

}  // namespace
}  // namespace pikorem::testing
