/*
 * Supplies the Windows side of the message texts: UTF-8 converted to the ANSI code page, and the
 * Japanese wording of a Win32 error code. The wording is returned in UTF-8, so FromWin32Error
 * passes it through the conversion before storing it in a Status.
 */
#include <windows.h>

#include <string>
#include <string_view>

#include "support/system_text.h"

namespace pikorem {

std::string Utf8ToSystem(std::string_view utf8) {
  // MultiByteToWideChar fails on a length of 0, so empty text is answered here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // A null buffer only asks for the size. With an explicit length no terminating NUL is counted:
  // "設定", 6 bytes of UTF-8, needs 2 wide characters, then 4 bytes in code page 932.
  const int wide_size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (wide_size <= 0) return std::string(utf8);
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wide_size);
  const int ansi_size =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  // When a conversion cannot be sized, the UTF-8 bytes are returned unchanged rather than losing
  // the message.
  if (ansi_size <= 0) return std::string(utf8);
  std::string ansi(static_cast<std::size_t>(ansi_size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_size, ansi.data(), ansi_size, nullptr, nullptr);
  return ansi;
}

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
