// The texts the windows show beyond the engine's, in UTF-8 as written here;
// they reach a window through SystemText (support/system_text.h), in the
// system's code page, like every other text the window is given.
#pragma once

#include <string>

namespace pikorem::front_texts {

// The second status panel.
inline constexpr char kFailuresBefore[] = "失敗 ";
inline constexpr char kFailuresAfter[] = " 件";
inline constexpr char kNextFailureHint[] = "クリックすると結果ログの次の失敗行を表示します";
inline constexpr char kMoreBefore[] = "…ほか ";
inline constexpr char kMoreAfter[] = " 件";
inline constexpr char kClosing[] = "実行後に終了します（「実行を中止する」で今すぐ終了）";
inline constexpr char kClosingHint[] =
    "実行が終わるとピコレムを終了します。実行を中止する(&E) で実行を止めるとすぐに終了します";

// A start that is refused says why, in the status; the lists of the run
// before it are cleared.
inline constexpr char kMissingDestinationBefore[] = "保存先フォルダ ";
inline constexpr char kMissingDestinationAfter[] =
    " がないため実行しません。パラメータの設定で保存先フォルダを選んでください";

// Errors of the windows' commands (after the file or folder they name).
inline constexpr char kCannotWrite[] = " に書き込めません";
inline constexpr char kCannotOpen[] = " を開けません";
inline constexpr char kNoDrivePath[] = " はドライブのパスで表せません";
inline constexpr char kNoDrivePathReason[] = "ドライブのパスで表せません";

// The folder picker of the parameters dialog.
inline constexpr char kPickFolderTitle[] = "フォルダを選択して下さい。";

}  // namespace pikorem::front_texts
