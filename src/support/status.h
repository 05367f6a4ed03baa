// Why a file service failed: the operating system's error code and its message,
// in the way leveldb's Status carries them. A default Status is success; a
// failure always has a message the user can read.
#pragma once

#include <string>
#include <utility>

namespace pikorem {

class Status {
 public:
  // Success.
  Status() = default;

  // A failure with the system's code (errno on POSIX, GetLastError on Windows;
  // 0 when the failure has no system code) and a message in the system's code
  // page ("No space left on device", or a text of our own).
  static Status Failure(int code, std::string message) {
    return Status(true, code, std::move(message));
  }

#ifdef _WIN32
  // A failure with a Win32 error code and the system's message for it.
  static Status FromWin32Error(unsigned long code);
#else
  // A failure with an errno value and the system's message for it.
  static Status FromErrno(int code);
#endif

  bool ok() const { return !failed_; }
  int code() const { return code_; }
  // Empty for success.
  const std::string& message() const { return message_; }

 private:
  Status(bool failed, int code, std::string message)
      : failed_(failed), code_(code), message_(std::move(message)) {}

  bool failed_ = false;
  int code_ = 0;
  std::string message_;
};

}  // namespace pikorem
