#include "cli/help_text.h"

namespace pikorem::cli {

std::string_view HelpText() {
  return R"(使い方: pikorem-cli [--ini ファイル] [--dry-run] [--jobs 数]
Usage:  pikorem-cli [--ini FILE] [--dry-run] [--jobs N]

ピコレムのバックアップを、ウィンドウを開かずに1回実行します。設定はウィンドウで
登録したもの(設定ファイル)をそのまま使います。cron やタスク スケジューラから
の定期バックアップ、事前の確認に使えます。
Runs one Pikorem backup without a window, with the parameters saved in the
settings file, for scheduled backups (cron, Task Scheduler) and previews.

オプション / Options:
  --ini ファイル  設定ファイルを指定します。ホストのパス(/ で始まるか、作業
                  フォルダからの相対パス)またはドライブ形式のパス(E:\Backup\x.Ini)。
                  ファイルがない、または読めない場合はエラー(終了コード 2)。
                  省略時は実行ファイルと同じフォルダの Pikorem.Ini を使い、それが
                  なければ既定値で実行します。
  --ini FILE      The settings file: a host path (starting with / or relative to
                  the working folder) or a drive path (E:\Backup\x.Ini). A file
                  that does not exist or cannot be read is an error (exit 2).
                  Default: Pikorem.Ini beside the executable; when that file is
                  missing, the default parameters, as in the window.
  --dry-run       検索だけを行い、何もコピーしません。見つかったファイルごとに
                  「パス<TAB>コピー先のパス」を1行ずつ標準出力に書きます。
                  Searches only and copies nothing; prints one line per found
                  entry: the entry, a tab, and the path it would be copied to.
  --jobs 数       ファイルの読み書きに使うスレッドの数(1 から 64)。1 ではすべてを
                  1つのスレッドで順に行います。結果の行と順序はどの数でも同じです。
                  省略時は設定ファイルの [Engine] セクションの Jobs、それもなければ 4。
  --jobs N        Threads for the file work (1 to 64); 1 does everything one
                  after another on one thread. The result lines and their order
                  are the same for every N. Default: Jobs in section [Engine] of
                  the settings file, else 4.
  -h, --help      この説明を表示します。 Shows this text.

出力 / Output:
  標準出力: コピー結果の行(例 "E:\Backup\ImageDir\CDrive\a.jpg :コピーOK")を
  追加されるたびに1行ずつ。標準エラー: 端末では進行状況(件数、割合、残り時間、
  処理中のファイル)を1行で表示し、最後に必ず最終状態("コピー終了!!" など)を
  1行書きます。
  Standard output: each result-log line as it is added. Standard error: on a
  terminal a one-line progress display (count, percentage, time left, current
  file); always the final status (such as "コピー終了!!") last, on a line of its
  own.

中止 / Stopping:
  Ctrl+C または SIGTERM で、処理中のファイルを終えてから中止します(終了コード 3)。
  もう一度送ると直ちに終了します。
  Ctrl+C or SIGTERM stops the run after the file in hand (exit 3); a second one
  ends the program at once.

終了コード / Exit status:
  0  正常終了、コピー失敗なし          finished, no copy failed
  1  コピーに失敗したファイルがある    finished, at least one copy failed
  2  引数または設定ファイルの誤り、その他のエラー
                                       bad arguments, a settings file that is
                                       missing, unreadable or cannot be loaded,
                                       or another error that ended the run
  3  中止された                        stopped (Ctrl+C, SIGTERM)
)";
}

std::string_view UsageHint() {
  return "詳しくは pikorem-cli --help をご覧ください (see pikorem-cli --help)\n";
}

}  // namespace pikorem::cli
