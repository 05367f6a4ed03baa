#include "cli/help_text.h"

namespace pikorem::cli {

std::string_view HelpText() {
  return R"(使い方: pikorem-cli [--ini ファイル] [--dry-run] [--jobs 数] [--version]
Usage:  pikorem-cli [--ini FILE] [--dry-run] [--jobs N] [--version]

ピコレムのバックアップを、ウィンドウを開かずに1回実行します。設定はウィンドウで
登録したもの(設定ファイル)をそのまま使います。cron やタスク スケジューラから
の定期バックアップ、事前の確認に使えます。
Runs one Pikorem backup without a window, with the parameters saved in the
settings file, for scheduled backups (cron, Task Scheduler) and previews.

オプション / Options:
  --ini ファイル  設定ファイルを指定します。ホストのパス(/ で始まるか、作業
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
  --dry-run       検索だけを行い、何もコピーしません。見つかったファイルごとに
                  「パス<TAB>コピー先のパス」を1行ずつ標準出力に書きます。
                  Searches only and copies nothing; prints one line per found
                  entry: the entry, a tab, and the path it would be copied to.
  --jobs 数       ファイルの読み書きに使うスレッドの数(1 から 64)。1 ではすべてを
                  1つのスレッドで順に行います。結果の行と順序はどの数でも同じです。
                  省略時は設定ファイルの [Engine] セクションの Jobs、それもなければ 8。
  --jobs N        Threads for the file work (1 to 64); 1 does everything one
                  after another on one thread. The result lines and their order
                  are the same for every N. Default: Jobs in section [Engine] of
                  the settings file, else 8.
  --version       バージョンを表示します。 Shows the version.
  -h, --help      この説明を表示します。 Shows this text.

実行しない設定 / Settings that stop the run:
  ウィンドウと違い、次の場合は何も検索・コピーせずに終了します(終了コード 2、
  --dry-run でも同じ): 保存先フォルダがない、または設定が空(ウィンドウの
  ように C:\ や作業フォルダへは保存しません)。検索フォルダがどれもない。
  ファイルの種類がひとつも選ばれていない。一部の検索フォルダだけがない場合は、
  残りをバックアップし、ないフォルダを失敗として標準エラーに書きます(終了コード 1)。
  Unlike the window, the run stops before searching or copying anything
  (exit 2, with --dry-run too) when the destination folder does not exist or
  is empty in the settings (it never falls back to C:\ or the working
  folder), when none of the source folders exists, or when no file category is
  enabled. A source folder that is missing while others exist is skipped and
  reported on standard error as a failure (exit 1).

設定ファイル / Settings file:
  実行ファイルと同じフォルダの Pikorem.Ini (ウィンドウ版 Pikorem と共通)。
  Linux などでインストールされたプログラム(そのフォルダに書き込めない、または
  インストール先のフォルダにある場合)は $XDG_CONFIG_HOME/pikorem/Pikorem.Ini
  (既定は ~/.config/pikorem/Pikorem.Ini)。最初の登録でフォルダが作られます。
  Pikorem.Ini beside the executable, shared with the window program Pikorem.
  An installed program on Linux and other POSIX systems (its folder is not
  writable by the user, or is the folder it was installed into) uses
  $XDG_CONFIG_HOME/pikorem/Pikorem.Ini (by default ~/.config/pikorem/Pikorem.Ini),
  whose folder the first save in the window makes.
  セクション [Engine] の Jobs=数 は両方のプログラムのスレッドの数です(--jobs と同じ)。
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
  メッセージは日本語のロケール(LANG=ja_JP.UTF-8 など)では日本語、それ以外では
  英語です。結果の行と状態は常に同じ文字列です。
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
  (such as "コピー終了!!") last, on a line of its own. Messages are Japanese
  under a Japanese locale (LANG=ja_JP.UTF-8), English otherwise; result lines
  and statuses are the same in every locale.
  Control characters in names (newline, tab, ...) are written as \#ooo (three
  octal digits, as rsync writes them), so each result is one line and each
  --dry-run line has exactly one tab.
  Text: on Windows every name shows on a console as it is, whatever the
  console's code page; redirected into a file or a pipe, everything is written
  in UTF-8 (without a byte-order mark). On Linux names are written as the file
  system spells them (their bytes, UTF-8 in practice).

中止 / Stopping:
  Ctrl+C または SIGTERM で、処理中のファイルを終えてから中止します(終了コード 3)。
  それまでの結果の行はすべて出力されます。もう一度送ると、処理中の一時ファイルを
  消して直ちに終了します。
  Ctrl+C or SIGTERM stops the run after the file in hand (exit 3); every result
  line up to then is written. A second one ends the program at once, removing
  the temporary files of the copies in hand.

終了コード / Exit status:
  0  正常終了、失敗なし                finished, nothing failed
  1  コピーに失敗したファイル、読めないフォルダ、ない検索フォルダ、または
     一時ファイルを片付けられない保存先のフォルダがある
                                       finished, at least one copy failed, a
                                       folder could not be read, a source
                                       folder is missing, or leftovers in the
                                       destination could not be cleared
  2  引数または設定ファイルの誤り、実行しない設定、別の実行が書き込み中の
     保存先、その他のエラー
                                       bad arguments, a settings file that is
                                       missing, unreadable or cannot be loaded,
                                       settings that stop the run (above), a
                                       destination another run is writing to,
                                       or another error that ended the run
  3  中止された                        stopped (Ctrl+C, SIGTERM)
)";
}

std::string_view UsageHint() {
  return "詳しくは pikorem-cli --help をご覧ください (see pikorem-cli --help)\n";
}

}  // namespace pikorem::cli
