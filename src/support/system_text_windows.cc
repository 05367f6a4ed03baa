#include <windows.h>

#include <string>
#include <string_view>

#include "support/system_text.h"

namespace pikorem {

// The core's text is UTF-8 on Windows too, like the sources.
std::string Utf8ToSystem(std::string_view utf8) { return std::string(utf8); }

std::string JapaneseReason(int code) {
  // The failures a backup meets, worded as a Japanese Windows words them: the
  // window speaks Japanese whatever the system's own language is.
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      return "指定されたファイルが見つかりません。";
    case ERROR_PATH_NOT_FOUND:
      return "指定されたパスが見つかりません。";
    case ERROR_ACCESS_DENIED:
      return "アクセスが拒否されました。";
    case ERROR_WRITE_PROTECT:
      return "メディアは書き込み禁止になっています。";
    case ERROR_NOT_READY:
      return "デバイスの準備ができていません。";
    case ERROR_SHARING_VIOLATION:
      return "プロセスはファイルにアクセスできません。別のプロセスが使用中です。";
    case ERROR_LOCK_VIOLATION:
      return "プロセスはファイルにアクセスできません。別のプロセスがファイルの一部をロックしていま"
             "す。";
    case ERROR_HANDLE_DISK_FULL:
      return "ディスクがいっぱいです。";
    case ERROR_DISK_FULL:
      return "ディスクに十分な空き領域がありません。";
    // Creating a file exclusively reports this code, creating an existing folder
    // ERROR_ALREADY_EXISTS.
    case ERROR_FILE_EXISTS:
      return "ファイルが存在します。";
    case ERROR_ALREADY_EXISTS:
      return "既に存在するファイルを作成することはできません。";
    case ERROR_INVALID_NAME:
      return "ファイル名、ディレクトリ名、またはボリューム ラベルの構文が間違っています。";
    case ERROR_FILENAME_EXCED_RANGE:
      return "ファイル名または拡張子が長すぎます。";
    case ERROR_DIRECTORY:
      return "ディレクトリ名が無効です。";
    case ERROR_DIR_NOT_EMPTY:
      return "ディレクトリが空ではありません。";
    default:
      return "システムエラー (番号 " + std::to_string(code) + ")";
  }
}

}  // namespace pikorem
