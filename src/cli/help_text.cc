/*
 * Supplies the console runner's full bilingual help and the one-line hint that points to it. The
 * help is held as constant pieces, alternating between wording common to both systems and wording
 * picked at compile time by one platform flag; HelpText joins them on its first call and hands out
 * views of the kept result. Nothing is put between the pieces, so line ends, indents and even
 * half-finished sentences at a seam belong to the pieces, and editing one end means checking its
 * neighbour.
 */
#include "cli/help_text.h"

#include <string>

namespace pikorem::cli {

namespace {

// The text is one for both systems but where it speaks of the system: how a
// file is named and piped in, where the settings and the history are, what
// stops a run, how the language is chosen.
#if defined(_WIN32)
constexpr bool kWindows = true;
#else
// Any build without _WIN32 takes this value, so systems other than Linux also get the wording
// about cron, SIGTERM and XDG folders. Both arms of the choices below are compiled on either
// system, but a wording change in one arm does not show when the other system's program is run.
constexpr bool kWindows = false;
#endif

// In these raw literals backslashes and line breaks go out as typed, and a closing parenthesis
// directly followed by a double quote would end the text early. The Japanese and English synopses
// repeat the same options and must change together. The last line stops in mid-sentence; both arms
// of kPart2 carry it on with the same words.
constexpr std::string_view kPart1 =
    R"(使い方: pikorem-cli [--ini ファイル] [--dry-run] [--jobs 数] [--no-space-check]
        [--history] [--notify] [--version]
        pikorem-cli [--ini ファイル] --scheduled | --schedule-show | --schedule-install | --schedule-remove
Usage:  pikorem-cli [--ini FILE] [--dry-run] [--jobs N] [--no-space-check] [--history]
        [--notify] [--version]
        pikorem-cli [--ini FILE] --scheduled | --schedule-show | --schedule-install | --schedule-remove

ピコレムのバックアップを、ウィンドウを開かずに1回実行します。設定はウィンドウで
)";
// Both arms end in an empty line, which separates the introduction from the options heading in
// kPart3.
constexpr std::string_view kPart2 =
    kWindows ? std::string_view(
                   R"(登録したもの(設定ファイル)をそのまま使います。タスク スケジューラからの
定期バックアップ、事前の確認に使えます。
Runs one Pikorem backup without a window, with the parameters saved in the
settings file, for scheduled backups (Task Scheduler) and previews.

)")
             : std::string_view(
                   R"(登録したもの(設定ファイル)をそのまま使います。cron やタスク スケジューラから
の定期バックアップ、事前の確認に使えます。
Runs one Pikorem backup without a window, with the parameters saved in the
settings file, for scheduled backups (cron, Task Scheduler) and previews.

)");
// Stands apart so that the heading is written once rather than in both arms of kPart4.
constexpr std::string_view kPart3 = R"(オプション / Options:
)";
// The accepted forms differ: the non-Windows arm adds absolute host paths, FIFOs and pipes. The \x
// in the sample path would start a hexadecimal escape in an ordinary literal; the raw form keeps
// it as typed.
constexpr std::string_view kPart4 =
    kWindows
        ? std::string_view(
              R"(  --ini ファイル  設定ファイルを指定します。ドライブ形式のパス(E:\Backup\x.Ini)、
                  または作業フォルダからの相対パス。ファイルがない、または読めない
                  場合はエラー(終了コード 2)。省略時はウィンドウ版と同じ設定
                  ファイル(下記「設定ファイル」)を使います。
  --ini FILE      The settings file: a drive path (E:\Backup\x.Ini) or a path
                  relative to the working folder. A file that does not exist or
                  cannot be read is an error (exit 2). Default: the window
                  program's settings file (see "Settings file" below).
)")
        : std::string_view(
              R"(  --ini ファイル  設定ファイルを指定します。ホストのパス(/ で始まるか、作業
                  フォルダからの相対パス)またはドライブ形式のパス(E:\Backup\x.Ini)。
                  FIFO やパイプ(--ini <(コマンド))も使えます: 一度だけ最後まで
                  読み、その写しで実行します(5 秒待っても何も来なければエラー)。
                  ファイルがない、または読めない場合はエラー(終了コード 2)。
                  省略時はウィンドウ版と同じ設定ファイル(下記「設定ファイル」)を
                  使います。
  --ini FILE      The settings file: a host path (starting with / or relative to
                  the working folder) or a drive path (E:\Backup\x.Ini). A FIFO
                  or a pipe (--ini <(command)) is read once, to its end, and the
                  run uses that copy (an error when nothing arrives for 5 s). A
                  file that does not exist or cannot be read is an error (exit 2).
                  Default: the window program's settings file (see "Settings
                  file" below).
)");
// The limits told here (1 to 64 threads, default 8) and the exit codes are plain text, so a change
// in the code behind them has to be repeated here by hand, in both languages. The dry-run line is
// the one PrintedFoundList::Add writes.
constexpr std::string_view kPart5 =
    R"(  --dry-run       検索だけを行い、何もコピーしません。見つかったファイルごとに
                  「パス<TAB>コピー先のパス」を1行ずつ標準出力に書きます。
                  標準エラーには、書き込む量の見積もり(見つかったファイルの
                  合計、最大値)と保存先の空き領域を書きます。
                  Searches only and copies nothing; prints one line per found
                  entry: the entry, a tab, and the path it would be copied to.
                  Standard error tells the estimate of what the copy would
                  write (at most the found files' total) and the destination's
                  free space.
  --jobs 数       ファイルの読み書きに使うスレッドの数(1 から 64)。1 ではすべてを
                  1つのスレッドで順に行います。結果の行と順序はどの数でも同じです。
                  省略時は設定ファイルの [Engine] セクションの Jobs、それもなければ 8。
  --jobs N        Threads for the file work (1 to 64); 1 does everything one
                  after another on one thread. The result lines and their order
                  are the same for every N. Default: Jobs in section [Engine] of
                  the settings file, else 8.
  --no-space-check
                  コピーの前の空き領域の確認で足りないと分かっても、そのまま
                  コピーします(いっぱいになった時点で中止します、終了コード 4)。
                  Copies even when the check before copying finds too little
                  free space at the destination (the run then stops where the
                  destination fills up, exit 4).
  --history       実行履歴を新しい順に1行1回で表示します(バックアップはしません)。
                  Prints the run history, newest first, one line a run (no backup).
  --notify        終了時にデスクトップ通知を出します: 失敗は必ず、成功は設定ファイルの
                  [History] NotifySuccess=On のとき。
                  Tells the end of the run as a desktop notification: failures
                  always, successes when [History] NotifySuccess=On.
  --scheduled     スケジュールからの実行: 実行の予定があるときだけ実行します。設定
                  ファイルのセクション [Schedule] (Days=Mon,Fri または Daily、
                  Time=HH:MM、OnDrive=On/Off) の最後の予定時刻の後に成功した実行が
                  あるとき、保存先フォルダがないとき、別の実行が保存先に書き込み中の
                  ときは、何も書かずに終了します(終了コード 0)。予定があれば通常の
                  実行と同じです。読めない値があれば、その値と理由を書きます(終了コード 2)。
                  Run by the system's schedule: runs only when a run is due.
                  When the last scheduled time of section [Schedule] (Days=Mon,Fri
                  or Daily, Time=HH:MM, OnDrive=On/Off) has a successful run since,
                  when the destination folder is missing, or when another run is
                  writing it, ends at once and writes nothing (exit 0); otherwise
                  runs as any run. A value that cannot be read is named, with
                  the reason (exit 2).
  --schedule-show     スケジュール、次の予定時刻、システムに登録されている内容を表示します。
                      Shows the schedule, its next time and what the system holds.
  --schedule-install  [Schedule] のとおりにシステムのスケジュールを登録(変更)します。
                      Linux: $XDG_CONFIG_HOME/systemd/user/ の systemd ユーザー
                      タイマー(systemctl --user)。Windows: タスク スケジューラの
                      タスク(Pikorem.exe /auto)。Days が空なら削除します。
                      Installs or changes the system's schedule as [Schedule] says:
                      a systemd user timer in $XDG_CONFIG_HOME/systemd/user/
                      (systemctl --user) on Linux, a Task Scheduler task running
                      Pikorem.exe /auto on Windows; an empty Days removes it.
  --schedule-remove   システムのスケジュールを削除します。 Removes the system's schedule.
  --version       バージョンを表示します。 Shows the version.
  -h, --help      この説明を表示します。 Shows this text.

実行しない設定 / Settings that stop the run:
  ウィンドウと違い、次の場合は何も検索・コピーせずに終了します(終了コード 2、
  --dry-run でも同じ): 保存先フォルダがない、または設定が空(ウィンドウの
  ように C:\ や作業フォルダへは保存しません)。検索フォルダがどれもない。
  ファイルの種類がひとつも選ばれていない。検索の後、コピーする量が保存先の空き
  領域より多い(--no-space-check がない場合; 必要な量と空きを標準エラーに書きます)。
  一部の検索フォルダだけがない場合は、
  残りをバックアップし、ないフォルダを失敗として標準エラーに書きます(終了コード 1)。
  Unlike the window, the run stops before searching or copying anything
  (exit 2, with --dry-run too) when the destination folder does not exist or
  is empty in the settings (it never falls back to C:\ or the working
  folder), when none of the source folders exists, or when no file category is
  enabled; and, after the search and before any copy, when what the copy
  would write is more than the destination's free space (unless
  --no-space-check; the needed and free figures go to standard error). A
  source folder that is missing while others exist is skipped and
  reported on standard error as a failure (exit 1).

)";
// Neither arm ends in an empty line, since kPart7 goes on under the same heading.
constexpr std::string_view kPart6 = kWindows ? std::string_view(R"(設定ファイル / Settings file:
  実行ファイルと同じフォルダの Pikorem.Ini (ウィンドウ版 Pikorem.exe と共通)。
  Pikorem.Ini beside the executable, shared with the window program Pikorem.exe.
)")
                                             : std::string_view(R"(設定ファイル / Settings file:
  実行ファイルと同じフォルダの Pikorem.Ini (ウィンドウ版 Pikorem と共通)。
  Linux などでインストールされたプログラム(そのフォルダに書き込めない、または
  インストール先のフォルダにある場合)は $XDG_CONFIG_HOME/pikorem/Pikorem.Ini
  (既定は ~/.config/pikorem/Pikorem.Ini)。最初の登録でフォルダが作られます。
  Pikorem.Ini beside the executable, shared with the window program Pikorem.
  An installed program on Linux and other POSIX systems (its folder is not
  writable by the user, or is the folder it was installed into) uses
  $XDG_CONFIG_HOME/pikorem/Pikorem.Ini (by default ~/.config/pikorem/Pikorem.Ini),
  whose folder the first save in the window makes.
)");
// Mirrors ConsoleMonitor: the 0.1 s is its kFlushInterval of 100 ms, a failed line is out at once
// because ReportFailure flushes standard output first, and ShowFinalStatus writes the summary
// before the last status. The last failure sample has no system message, as ReportFailure leaves
// out the colon when the trimmed reason is empty.
constexpr std::string_view kPart7 =
    R"(  セクション [Engine] の Jobs=数 は両方のプログラムのスレッドの数です(--jobs と同じ)。
  Jobs=N in section [Engine] sets the threads of both programs (as --jobs).

出力 / Output:
  標準出力: コピー結果の行(例 "E:\Backup\ImageDir\CDrive\a.jpg :コピーOK")を
  追加されるたびに(遅くとも約 0.1 秒後、失敗の行はすぐに)1行ずつ。
  標準エラー: 端末では進行状況(件数、割合、残り時間、処理中のファイル)を1行で
  表示します。失敗ごとに理由つきの行を書きます:
    コピー失敗: <コピー先のパス>: <システムのメッセージ>
    フォルダを読めません: <フォルダ>: <システムのメッセージ>
    一時ファイルを片付けられません: <保存先のフォルダ>: <システムのメッセージ>
    検索フォルダがありません: <フォルダ>
  コピーの後に集計(コピー、最新のまま、別名、コピーしない、失敗の件数と
  かかった時間)を1行、最後に必ず最終状態("コピー終了!!" など)を1行書きます。
)";
// The seam falls inside a paragraph. The Windows arm ends with a line break and two blanks, so
// kPart9 starts on a fresh indented line; the other arm ends at its full stop and kPart9 runs on
// in the same line.
constexpr std::string_view kPart8 =
    kWindows ? std::string_view(
                   R"(  メッセージは Windows の表示言語が日本語なら日本語、それ以外では英語です。
  )")
             : std::string_view(
                   R"(  メッセージは日本語のロケール(LANG=ja_JP.UTF-8 など)では日本語、それ以外では
  英語です。)");
// The escape form is AppendEscaped's: a newline, byte 0x0A, gives the digits 0, 1 and 2 and prints
// as \#012; a tab prints as \#011. One tab per dry-run line can be promised because
// PrintedFoundList::Add escapes both paths and adds the separator itself.
constexpr std::string_view kPart9 = R"(結果の行と状態は常に同じ文字列です。
  名前の中の制御文字(改行、タブなど)は \#ooo(8 進 3 桁、rsync と同じ)と
  書くので、どの結果も1行、--dry-run の行のタブは1つだけです。
  文字: Windows では、コンソールにはどの名前もそのままの文字で表示します
  (コンソールのコード ページによらず)。ファイルやパイプへのリダイレクトでは
  UTF-8 (BOM なし) で書きます。Linux では名前をファイル システムのバイトのまま
  (通常は UTF-8) 書きます。
  Standard output: each result-log line as it is added (at most about 0.1 s
  later; a failed one at once). Standard error: on a terminal a one-line
  progress display (count, percentage, time left, current file); one line per
  failure with its reason, as above (the reason is the system's message; in
  English "copy failed: ", "cannot read the folder: ", "cannot clear leftover
  temporary files: ", "source folder not found: "); after the copy phase a summary line (copied, already current,
  numbered, not copied, failed, elapsed time), and always the final status
)";
// Continues the English sentence left open by kPart9. The Windows arm ends with a line break and
// one blank, which together with the blank that opens kPart11 makes the two-blank indent; in the
// other arm that same blank is the space after the semicolon.
constexpr std::string_view kPart10 =
    kWindows ? std::string_view(
                   R"(  (such as "コピー終了!!") last, on a line of its own. Messages are Japanese
  when the display language of Windows is Japanese, English otherwise;
 )")
             : std::string_view(
                   R"(  (such as "コピー終了!!") last, on a line of its own. Messages are Japanese
  under a Japanese locale (LANG=ja_JP.UTF-8), English otherwise;)");
// The leading blank is part of the text and serves both arms of kPart10. The closing heading
// belongs to the body in kPart12.
constexpr std::string_view kPart11 = R"( result lines
  and statuses are the same in every locale.
  Control characters in names (newline, tab, ...) are written as \#ooo (three
  octal digits, as rsync writes them), so each result is one line and each
  --dry-run line has exactly one tab.
  Text: on Windows every name shows on a console as it is, whatever the
  console's code page; redirected into a file or a pipe, everything is written
  in UTF-8 (without a byte-order mark). On Linux names are written as the file
  system spells them (their bytes, UTF-8 in practice).

実行履歴 / Run history:
)";
// The non-Windows arm adds the XDG state folder for an installed program, which is not the
// configuration folder kPart6 names for its settings. The default of 30 runs and the exit 0 to 1
// rule stand in both arms and both languages, so changing either takes four edits.
constexpr std::string_view kPart12 =
    kWindows ? std::string_view(
                   R"(  実行(--dry-run を除く)ごとに、設定ファイルの隣のフォルダ(Pikorem.Ini なら
  PikoremHistory)の history.txt に1行を追加し、そのログを日時と結果の名前の
  ファイルに残します(新しい 30 回分、[History] Keep=数)。履歴を書けないときは
  標準エラーにそう書き、終了コード 0 は 1 になります(バックアップ自体は行います)。
  Every run but --dry-run adds a line to history.txt in the folder beside the
  settings file (PikoremHistory for Pikorem.Ini) and keeps its log in a file
  named with its date, time and end (the newest 30 runs, [History] Keep=N). A
  history that cannot be written is told on standard error and turns exit 0
  into 1; the backup is done all the same.

)")
             : std::string_view(
                   R"(  実行(--dry-run を除く)ごとに、設定ファイルの隣のフォルダ(Pikorem.Ini なら
  PikoremHistory、インストールされたプログラムでは $XDG_STATE_HOME/pikorem、既定は
  ~/.local/state/pikorem)の history.txt に1行を追加し、そのログを日時と結果の名前の
  ファイルに残します(新しい 30 回分、[History] Keep=数)。履歴を書けないときは
  標準エラーにそう書き、終了コード 0 は 1 になります(バックアップ自体は行います)。
  Every run but --dry-run adds a line to history.txt in the folder beside the
  settings file (PikoremHistory for Pikorem.Ini; $XDG_STATE_HOME/pikorem, by
  default ~/.local/state/pikorem, for an installed program) and keeps its log
  in a file named with its date, time and end (the newest 30 runs, [History]
  Keep=N). A history that cannot be written is told on standard error and
  turns exit 0 into 1; the backup is done all the same.

)");
constexpr std::string_view kPart13 = R"(中止 / Stopping:
)";
// The arms differ on a second request: the non-Windows one also promises that the temporary files
// of copies in hand are removed. The first request reaches the engine through
// ConsoleMonitor::StopFlag.
constexpr std::string_view kPart14 =
    kWindows
        ? std::string_view(R"(  Ctrl+C で、処理中のファイルを終えてから中止します(終了コード 3)。
  それまでの結果の行はすべて出力されます。もう一度押すと直ちに終了します。
  Ctrl+C stops the run after the file in hand (exit 3); every result line up
  to then is written. A second one ends the program at once.

)")
        : std::string_view(
              R"(  Ctrl+C または SIGTERM で、処理中のファイルを終えてから中止します(終了コード 3)。
  それまでの結果の行はすべて出力されます。もう一度送ると、処理中の一時ファイルを
  消して直ちに終了します。
  Ctrl+C or SIGTERM stops the run after the file in hand (exit 3); every result
  line up to then is written. A second one ends the program at once, removing
  the temporary files of the copies in hand.

)");
// The table spans three parts because the row for 3 differs by system. Japanese characters
// normally fill two terminal columns, so the blanks before the English text are counted by display
// width: the row label and text for 3 take 5 + 5 * 2 = 15 columns.
constexpr std::string_view kPart15 = R"(終了コード / Exit status:
  0  正常終了、失敗なし                finished, nothing failed
  1  コピーに失敗したファイル、読めないフォルダやファイル、ない検索フォルダ、または
     一時ファイルを片付けられない保存先のフォルダがある
                                       finished, at least one copy failed, a
                                       folder or file could not be read, a source
                                       folder is missing, or leftovers in the
                                       destination could not be cleared
  2  引数または設定ファイルの誤り、実行しない設定、別の実行が書き込み中の
     保存先、保存先の空き領域の不足(何もコピーしません)、その他のエラー
                                       bad arguments, a settings file that is
                                       missing, unreadable or cannot be loaded,
                                       settings that stop the run (above), a
                                       destination another run is writing to,
                                       too little free space at the
                                       destination (nothing copied), or
                                       another error that ended the run
)";
// In each arm the first closing parenthesis is text and the second ends the literal. The row has
// no line end of its own.
constexpr std::string_view kPart16 =
    kWindows
        ? std::string_view(R"(  3  中止された                        stopped (Ctrl+C))")
        : std::string_view(R"(  3  中止された                        stopped (Ctrl+C, SIGTERM))");
// The line break right after the opening parenthesis is text: it ends the row for 3, and without
// it the row for 4 would follow on the same line.
constexpr std::string_view kPart17 = R"(
  4  保存先がいっぱいになり、そこで中止した(それまでのコピーは残り、
     古いファイルはそのまま、一時ファイルは残りません)
                                       the destination filled up and the run
                                       stopped there (the copies before it
                                       stay, old targets are as they were, no
                                       temporary file is left)
)";

}  // namespace

// The view stays valid until static objects are destroyed at exit, so callers need not copy it.
// The pieces are constexpr, so a call during another file's static initialization finds them
// ready.
std::string_view HelpText() {
  // The language runs this initializer once even when threads arrive together. If an allocation
  // throws, the next call tries again.
  static const std::string text = [] {
    std::string whole;
    // The order of this list is the order of the help, and a new part that is not added here is
    // missing from the output. The list copies views, not text.
    for (const std::string_view part :
         {kPart1, kPart2, kPart3, kPart4, kPart5, kPart6, kPart7, kPart8, kPart9, kPart10, kPart11,
          kPart12, kPart13, kPart14, kPart15, kPart16, kPart17})
      whole += part;
    return whole;
  }();
  return text;
}

// Both languages share one line, so no locale is looked at, and the line end is included. The view
// refers to a literal and does not cause the help to be built.
std::string_view UsageHint() {
  return "詳しくは pikorem-cli --help をご覧ください (see pikorem-cli --help)\n";
}

}  // namespace pikorem::cli
