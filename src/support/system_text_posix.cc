/*
 * Supplies the POSIX side of the message texts: the conversion from UTF-8, here a plain copy, and
 * the Japanese wording of an errno value. FromErrno passes the wording through the conversion when
 * the program speaks Japanese, while SystemText converts literals and caches the result. Neither
 * function keeps state, so threads may call them at the same time.
 */
#include <cerrno>
#include <string>
#include <string_view>

#include "support/system_text.h"

namespace pikorem {

// The system's strings are UTF-8 here, like the sources.
std::string Utf8ToSystem(std::string_view utf8) { return std::string(utf8); }

std::string JapaneseReason(int code) {
  // The failures a backup meets, worded as the C library's Japanese messages
  // word them: the window speaks Japanese under any locale, and a locale's
  // translations need not be installed.
  switch (code) {
    case EPERM:
      return "許可されていない操作です";
    case ENOENT:
      return "そのようなファイルやディレクトリはありません";
    case EIO:
      return "入力/出力エラーです";
    case ENXIO:
      return "そのようなデバイスやアドレスはありません";
    case EBADF:
      return "不正なファイル記述子です";
    // Case labels must differ in value, so an alias of a listed code, as EWOULDBLOCK is of EAGAIN
    // on Linux, cannot get a case of its own.
    case EAGAIN:
      return "リソースが一時的に利用できません";
    case ENOMEM:
      return "メモリを確保できません";
    case EACCES:
      return "許可がありません";
    case EBUSY:
      return "デバイスもしくはリソースがビジー状態です";
    case EEXIST:
      return "ファイルが存在します";
    case EXDEV:
      return "無効なクロスデバイスリンクです";
    case ENODEV:
      return "そのようなデバイスはありません";
    case ENOTDIR:
      return "ディレクトリではありません";
    case EISDIR:
      return "ディレクトリです";
    case EINVAL:
      return "無効な引数です";
    case ENFILE:
      return "システム中のファイルを開きすぎです";
    case EMFILE:
      return "ファイルを開きすぎです";
    case ETXTBSY:
      return "テキストファイルがビジー状態です";
    case EFBIG:
      return "ファイルが大きすぎます";
    case ENOSPC:
      return "デバイスに空き領域がありません";
    case EROFS:
      return "読み込み専用ファイルシステムです";
    case EMLINK:
      return "リンクが多すぎます";
    case ENAMETOOLONG:
      return "ファイル名が長すぎます";
    case ENOLCK:
      return "ロックが利用できません";
    case ENOSYS:
      return "関数は実装されていません";
    case ENOTEMPTY:
      return "ディレクトリは空ではありません";
    case ELOOP:
      return "シンボリックリンクの階層が多すぎます";
    case EOVERFLOW:
      return "定義されたデータ型に対して値が大きすぎます";
    case EILSEQ:
      return "無効または不完全なマルチバイトまたはワイド文字です";
    case ENOTSUP:
      return "サポートされていない操作です";
    case ETIMEDOUT:
      return "接続がタイムアウトしました";
    case ESTALE:
      return "ファイルハンドルが古くなっています";
    case EDQUOT:
      return "ディスク使用量制限を超過しました";
    case ENOMEDIUM:
      return "メディアが見つかりません";
    case ECANCELED:
      return "操作は中断されました";
    // A code without a case still yields a readable message: 32, EPIPE on Linux, ends in "(番号
    // 32)".
    default:
      return "システムエラー (番号 " + std::to_string(code) + ")";
  }
}

}  // namespace pikorem
