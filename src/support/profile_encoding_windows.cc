/*
 * Tests whether text survives the code page and rewrites a settings file from the code page or
 * UTF-8 into UTF-16. MakeUnicodeProfile does not recognise a file that is already UTF-16 and would
 * decode its bytes as code page text, so IsUnicodeProfile has to be asked first. The functions
 * share no state beyond the two marks, and each closes the handle it opens.
 */
#include "support/profile_encoding_windows.h"

#include <windows.h>

#include <string>
#include <vector>

#include "support/status_windows.h"
#include "support/wide_text_windows.h"

namespace pikorem {

namespace {

constexpr char kUtf16Mark[] = "\xFF\xFE";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Call before anything else can change the thread's last error. A code of 0, as after a short
// write that reported no error, becomes ERROR_GEN_FAILURE so that the result is still a failure.
Status LastError() {
  const DWORD error = GetLastError();
  return FromWin32Error(error != 0 ? error : ERROR_GEN_FAILURE);
}

// The whole of file `path`; a missing file is empty.
Status ReadWhole(const wchar_t* path, std::string& data) {
  data.clear();
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Only a missing file counts as empty; a missing folder is still a failure.
    return GetLastError() == ERROR_FILE_NOT_FOUND ? Status() : LastError();
  }
  char buffer[65536];
  DWORD got = 0;
  Status status;
  while (true) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      status = LastError();
      break;
    }
    // A successful read of 0 bytes is the end of the file.
    if (got == 0) break;
    data.append(buffer, got);
  }
  CloseHandle(file);
  return status;
}

}  // namespace

bool FitsCodePage(std::wstring_view text) {
  bool ascii = true;
  for (wchar_t c : text) ascii = ascii && c < 0x80;
  // Empty text ends here too, so the conversions below never get a length of 0.
  if (ascii) return true;
  const int length = static_cast<int>(text.size());
  BOOL replaced = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr,
                                       0, nullptr, &replaced);
  if (size <= 0 || replaced) return false;
  // Read back as well: what the code page gives for it must be the text itself.
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, narrow.data(), size,
                      nullptr, nullptr);
  // One unit longer than the text, so a longer result shows as a different length or a failed
  // call, not as a match.
  std::wstring back(text.size() + 1, L'\0');
  const int back_size = MultiByteToWideChar(CP_ACP, 0, narrow.data(), size, back.data(),
                                            static_cast<int>(back.size()));
  return back_size == length && std::wstring_view(back.data(), text.size()) == text;
}

bool IsUnicodeProfile(const wchar_t* path) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char mark[2] = {};
  DWORD got = 0;
  // A file shorter than two bytes has no mark.
  const bool read = ReadFile(file, mark, sizeof mark, &got, nullptr) && got == sizeof mark;
  CloseHandle(file);
  return read && std::string_view(mark, 2) == std::string_view(kUtf16Mark, 2);
}

Status MakeUnicodeProfile(const wchar_t* path) {
  std::string data;
  if (Status read = ReadWhole(path, data); !read.ok()) return read;
  std::wstring text;
  if (data.starts_with(kUtf8Mark)) {
    text = Wide(std::string_view(data).substr(3));
  } else if (!data.empty()) {
    const int size =
        MultiByteToWideChar(CP_ACP, 0, data.data(), static_cast<int>(data.size()), nullptr, 0);
    if (size <= 0) return LastError();
    text.resize(static_cast<std::size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, data.data(), static_cast<int>(data.size()), text.data(), size);
  }
  // The length is given because the array also holds a closing NUL.
  std::string out(kUtf16Mark, 2);
  out.reserve(2 + text.size() * 2);
  // Low byte first, to agree with the mark: U+65E5 is stored as E5 65.
  for (wchar_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  // CREATE_ALWAYS empties the file, so its text must already be read and converted by now.
  const HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  DWORD written = 0;
  const bool ok = WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr) &&
                  written == out.size();
  // Taken before CloseHandle, which may change the last error.
  Status status = ok ? Status() : LastError();
  CloseHandle(file);
  return status;
}

}  // namespace pikorem
