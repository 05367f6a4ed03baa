// The texts the engine shows: status texts and the suffixes of result-log lines,
// in UTF-8 as written here; the Japanese ones reach the monitor through
// SystemText (support/system_text.h), in the system's code page.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_monitor.h"
#include "support/status.h"
#include "support/system_text.h"

namespace pikorem::engine_texts {

// Search phase.
inline constexpr char kTreeCreatedPrefix[] = "Tree created:";
inline constexpr char kTreeCreated[] = "Tree created!!";
inline constexpr char kSearching[] = "ファイルの検索中!!";
inline constexpr char kSearchFinished[] = "検索終了!!";
inline constexpr char kDirSuffix[] = " <dir>";

// Copy phase.
inline constexpr char kCopying[] = " コピー中";
inline constexpr char kCopyStopped[] = "中止しました!!";
inline constexpr char kCopyFinished[] = "コピー終了!!";
inline constexpr char kCopyOk[] = " :コピーOK";
inline constexpr char kCopyFailed[] = " :コピー失敗!!";
inline constexpr char kNotCopied[] = " :コピーしない";

// One run per destination: the message that stops a second run (around the
// destination folder), and the reason of a copy to a destination that another
// run took during this one; in the program's language.
inline const std::string& DestinationBusyBefore() {
  return Say("保存先フォルダ ", "destination folder ");
}
inline const std::string& DestinationBusyAfter() {
  return Say(" には別のバックアップが書き込み中です", ": another backup is writing to it");
}
inline const std::string& DestinationBusyReason() {
  return Say("別のバックアップが保存先フォルダに書き込み中です",
             "another backup is writing to the destination folder");
}
// A destination that cannot be locked (not for another run, but for a reason
// of the system's, which follows): the message that stops a run (around the
// destination folder, after DestinationBusyBefore), and the reason of a copy
// to such a destination.
inline const std::string& DestinationUnlockableAfter() {
  return Say(" をロックできません: ", ": cannot lock it: ");
}
inline const std::string& DestinationUnlockableReason() {
  return Say("保存先フォルダをロックできません: ", "cannot lock the destination folder: ");
}

// A number of bytes as the space figures write it: "512 B", "4.0 KB",
// "12.3 GB" (units of 1024, one decimal).
std::string ByteFigure(std::uint64_t bytes);

// Why a run does not start for want of room (needed and available bytes on
// the destination's volume), in the program's language: "保存先の空き領域が
// 足りません。必要: 12.3 GB、空き: 8.1 GB。"; and the question a window asks
// before it runs all the same (the text and "それでも実行しますか？").
std::string ShortSpaceText(std::uint64_t needed, std::uint64_t available);
std::string ShortSpaceQuestion(std::uint64_t needed, std::uint64_t available);

// What a dry run tells of the bytes its copy would write (at most
// `needed`: every file found as if new) and of the room there.
std::string SpaceEstimateText(std::uint64_t needed, std::uint64_t available);

// The reason of the copy that found destination `destination` full, before
// the system's reason: the run stops there.
std::string DestinationFullReason(const std::string& destination);

// Why a copy fails whose target is a file this run wrote for another source
// (a destination that does not tell upper from lower case makes two names one).
inline const std::string& SameTargetReason() {
  return Say("この実行で別のファイルをコピーした名前です(保存先は大文字と小文字を区別しません)",
             "another file of this run was copied to this name (the destination does not tell "
             "upper from lower case)");
}

// What a failed copy's reason starts with: the side of the copy that failed,
// by CopyStage, before the system's own reason; in the program's language.
inline constexpr const char* kStageTexts[2][5] = {
    {"", "コピー元の読み込みに失敗: ", "フォルダを作成できません: ", "コピー先への書き込みに失敗: ",
     "コピー先の置き換えに失敗: "},
    {"", "cannot read the source: ", "cannot make the folder: ", "cannot write the target: ",
     "cannot replace the target: "},
};

inline const std::string& StageText(CopyStage stage) {
  const int i = static_cast<int>(stage);
  return Say(kStageTexts[0][i], kStageTexts[1][i]);
}

// What a reported failure starts with, before its path, by kind; in the
// program's language (the windows speak Japanese, the console runner the
// user's).
inline const std::string& FailureLead(RunMonitor::Failure kind) {
  using Failure = RunMonitor::Failure;
  switch (kind) {
    case Failure::kCopy:
      return Say("コピー失敗: ", "copy failed: ");
    case Failure::kUnreadableFolder:
      break;
    case Failure::kUnclearedFolder:
      return Say("一時ファイルを片付けられません: ", "cannot clear leftover temporary files: ");
    case Failure::kMissingSource:
      return Say("検索フォルダがありません: ", "source folder not found: ");
    case Failure::kUnreadableEntry:
      return Say("読めません: ", "cannot read: ");
  }
  return Say("フォルダを読めません: ", "cannot read the folder: ");
}

}  // namespace pikorem::engine_texts
