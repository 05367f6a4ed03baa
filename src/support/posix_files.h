// Whole-file operations on host paths for the POSIX file services: reading a
// file, replacing one atomically, copying one, and making a file system durable.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

namespace pikorem {

// The last-write time of `st` in whole seconds since the epoch.
std::time_t ModTimeOf(const struct stat& st);

enum class ReadResult { kRead, kMissing, kFailed };

// Reads all of host file `host` into `data`. kMissing when nothing is there.
ReadResult ReadWholeFile(const std::string& host, std::string& data);

// Replaces host file `host` with `data`: written to a temporary file beside it,
// made durable and renamed over it, so the file is always either the old or
// the new text. The file keeps its permission bits; a new one gets 0666 less
// the umask. On failure the file is unchanged and no temporary file is left.
bool ReplaceWholeFile(const std::string& host, std::string_view data);

// Copies contents, permission bits and times of regular host file `source` to
// `target` through a temporary file beside `target` that is then renamed over
// it. Checks nothing about `target` itself (the caller's rules). On failure
// `target` is unchanged and no temporary file is left.
bool CopyWholeFile(const std::string& source, const std::string& target);

// A name in a host folder held open (`dir`), or a whole host path (`dir` AT_FDCWD).
struct NameAt {
  int dir;
  const char* name;
};

// CopyWholeFile with source and target named in folders held open: the kernel
// looks up one name instead of walking each path.
bool CopyWholeFileAt(NameAt source, NameAt target);

// Makes the file system holding `host` (or its nearest existing parent) durable.
bool SyncFileSystem(const std::string& host);

// The temporary file beside `target`: '.<name>.pikorem-tmp' in the same folder
// (names too long for that end in a hash of the name instead).
std::string TemporaryNameFor(const std::string& target);

}  // namespace pikorem
