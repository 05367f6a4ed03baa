// Why a file service failed: the operating system's error code and its message,
// in the way leveldb's Status carries them. A default Status is success; a
// failure always has a message the user can read.
//
// The two error conventions of the program:
// - Status: what may fail as a matter of course and the caller decides about.
//   Every action of the support layer that can fail returns one (questions
//   such as FileExists answer with a bool; nothing there throws), and so do
//   the console runner's helpers. The engine hands a Status that ends only one
//   file or folder to the run monitor (ReportFailure) and goes on.
// - Error (error.h): what ends the user's action. The parameter model and the
//   engine throw it, with the message the user sees; the window's handler
//   guard shows it in a message box, the console runner prints it and exits 2.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace pikorem {

// Which side of a copy failed, where the service that failed tells it: reading
// the source, making a folder, writing the target or replacing the old target
// with it. kNone for every other failure.
enum class CopyStage : std::uint8_t { kNone, kRead, kMakeFolder, kWrite, kReplace };

class Status {
 public:
  // Success.
  Status() = default;

  // A failure with the system's code (errno on POSIX, GetLastError on Windows;
  // 0 when the failure has no system code) and a message in the core's text
  // form ("No space left on device", or a text of our own). The system's own
  // failures come from FromErrno (status_posix.h) and FromWin32Error
  // (status_windows.h).
  static Status Failure(int code, std::string message) {
    return Status(true, code, std::move(message));
  }

  bool ok() const { return !failed_; }
  int code() const { return code_; }
  // Empty for success.
  const std::string& message() const { return message_; }
  CopyStage stage() const { return stage_; }

  // This failure, told as one of `stage` (a success stays a success). A
  // failure that already tells its stage keeps it: the innermost step knows best.
  Status& At(CopyStage stage) & {
    if (failed_ && stage_ == CopyStage::kNone) stage_ = stage;
    return *this;
  }
  Status&& At(CopyStage stage) && { return std::move(At(stage)); }

 private:
  Status(bool failed, int code, std::string message)
      : failed_(failed), code_(code), message_(std::move(message)) {}

  bool failed_ = false;
  CopyStage stage_ = CopyStage::kNone;
  int code_ = 0;
  std::string message_;
};

}  // namespace pikorem
