// A settings file named with --ini may be a FIFO or a pipe ("--ini <(…)"): it
// can be read only once, and opening or reading it can wait for ever for a
// writer that never comes. Such a file is read once, to its end, without
// blocking and with a bounded wait, into a private temporary copy that the run
// then reads as often as it likes. The copy is only read: the console runner
// never saves the settings.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "support/status.h"

namespace pikorem::cli {

// A file of our own in the temporary folder, removed with this object.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string host) : host_(std::move(host)) {}
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& host() const { return host_; }

 private:
  std::string host_;
};

// True when `host` exists and is neither a regular file nor a folder: a FIFO,
// a pipe (the /dev/fd/N of a process substitution), a device or a socket.
bool IsStreamFile(const std::string& host);

// Reads `host` to its end into a new private temporary file (mode 0600) and
// sets `copy`. Gives up when nothing more arrives for `idle` (no writer, or
// one that stopped without closing), when the stream ends before anything was
// read, or beyond 16 MiB; the failure's message names `shown`.
Status CopyStreamFile(const std::string& host, const std::string& shown,
                      std::chrono::milliseconds idle, std::shared_ptr<TemporaryFile>& copy);

}  // namespace pikorem::cli
