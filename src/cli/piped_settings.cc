/*
 * Copies a settings stream that can be read only once into a temporary file that can be read
 * again. CopyStreamFile opens the stream without blocking, lets ReadAll gather it in memory under
 * a time and size limit, and only then creates and fills the file, so a stream that fails leaves
 * no file behind. The TemporaryFile handed to the caller owns the copy: it is deleted when the
 * last shared pointer to it goes.
 */
#include "cli/piped_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cli/escape.h"
#include "support/system_text.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/status_posix.h"
#include "support/unique_fd.h"
#endif

namespace pikorem::cli {

namespace {

// Far beyond any settings file; an endless stream ends here.
constexpr std::size_t kMaxSize = std::size_t{16} << 20;

}  // namespace

TemporaryFile::~TemporaryFile() { std::remove(host_.c_str()); }

#if defined(_WIN32)

// No path counts as a stream on Windows, and CopyStreamFile there fails without touching its last
// argument.
bool IsStreamFile(const std::string&) { return false; }

Status CopyStreamFile(const std::string&, const std::string& shown, std::chrono::milliseconds,
                      std::shared_ptr<TemporaryFile>&) {
  return Status::Failure(
      0, Say("設定ファイルを読めません: ", "cannot read the settings file: ") + shown);
}

#else

namespace {

Status CannotRead(const std::string& shown, const Status& reason) {
  return Status::Failure(reason.code(),
                         Say("設定ファイルを読めません: ", "cannot read the settings file: ") +
                             Escaped(shown) + ": " + reason.message());
}

// A failure without a system code.
Status Because(std::string reason) { return Status::Failure(0, std::move(reason)); }

// Reads to the end; a failure says why it could not.
Status ReadAll(int fd, std::chrono::milliseconds idle, std::string& data) {
  std::vector<char> buffer(1 << 16);
  // The wait starts anew on each pass, so `idle` limits the gap between pieces and not the whole
  // time: with 5 s, a writer that sends a line every 3 s may go on for minutes.
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(idle.count()));
    if (polled < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (polled == 0) {
      // Rounded up to whole seconds: 5000 ms gives 5, 1500 ms gives 2.
      const std::string seconds = std::to_string((idle.count() + 999) / 1000);
      return Because(data.empty() ? Say("書き手が現れません (", "nothing was written within ") +
                                        seconds + Say(" 秒以内に何も書かれません)", " s")
                                  : Say("途中で止まりました (",
                                        "it stopped in the middle: nothing more within ") +
                                        seconds + Say(" 秒以内に続きがありません)", " s"));
    }
    // Readable or closed by its writer: a read does not wait now.
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      data.append(buffer.data(), static_cast<std::size_t>(n));
      // Checked after appending, so `data` can pass the limit by at most one buffer, 64 KiB.
      if (data.size() > kMaxSize) return Because(Say("大きすぎます", "larger than 16 MiB"));
    } else if (n == 0) {
      return data.empty() ? Because(Say("空です", "it is empty")) : Status();
    } else if (errno != EINTR && errno != EAGAIN) {
      return FromErrno(errno);
    }
  }
}

std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

}  // namespace

// stat follows symbolic links, so a link to a regular file is not a stream; a path that cannot be
// examined gives false.
bool IsStreamFile(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

Status CopyStreamFile(const std::string& host, const std::string& shown,
                      std::chrono::milliseconds idle, std::shared_ptr<TemporaryFile>& copy) {
  // Without O_NONBLOCK, opening a FIFO waits until a writer opens it.
  const UniqueFd in(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0) return CannotRead(shown, FromErrno(errno));
  std::string data;
  if (const Status status = ReadAll(in.get(), idle, data); !status.ok()) {
    return CannotRead(shown, status);
  }

  std::string path = TemporaryFolder() + "pikorem-settings-XXXXXX";
  // mkstemp replaces the XXXXXX in `path` itself, so the name is known only after this call.
  const int out = ::mkstemp(path.data());  // mode 0600: the settings are the user's
  if (out < 0) {
    const int code = errno;
    return CannotRead(shown, Status::Failure(code, Say("一時ファイルを作れません: ",
                                                       "cannot make a temporary file: ") +
                                                       FromErrno(code).message()));
  }
  // Owns the file from here on: a failed write below returns, closes the descriptor and then
  // removes the file.
  auto file = std::make_shared<TemporaryFile>(path);
  const UniqueFd guard(out);
  // A write may take only part of the data; the next one continues at `done`.
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t n = ::write(out, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so a full disk is reported for it.
      const int code = n < 0 ? errno : ENOSPC;
      return CannotRead(shown, Status::Failure(code, Say("一時ファイルに書けません: ",
                                                         "cannot write a temporary file: ") +
                                                         FromErrno(code).message()));
    }
    done += static_cast<std::size_t>(n);
  }
  copy = std::move(file);
  return Status();
}

#endif

}  // namespace pikorem::cli
