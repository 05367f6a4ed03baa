// Attribute queries on host paths. Each one answers for what the path names at
// the moment it is asked: nothing is kept from one query to the next (a folder
// handle kept open would go on answering for its folder after that folder was
// renamed or replaced), so queries may run on any thread at any time.
//
// A source tree may be deeper than the longest path the system takes whole
// (PATH_MAX): such a path is reached through its folders, opened step by step
// for the one query and closed after it.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "support/unique_fd.h"

namespace pikorem {

// stat of host path `host`, links followed; for a link that leads nowhere the
// link itself (a directory search lists it, so the queries see it too). A
// final '/' asks for a folder, links followed, as the kernel reads it. False
// when nothing can be queried there (errno tells why).
bool StatEntry(const std::string& host, struct stat& st);

// StatEntry of entry `name` of the open folder `dir` (AT_FDCWD: `name` a
// path), without the final '/' rule.
bool StatEntryAt(int dir, const char* name, struct stat& st);

// stat of `host`, links followed: 0, or the errno value of the failure.
int StatFollowing(const std::string& host, struct stat& st);

// opendir of `host`, at any depth; null with errno when it cannot be opened.
DIR* OpenDirectory(const std::string& host);

// Host path `host` as a folder and a name in it, for the calls that take both
// (fstatat, openat): the working folder and the whole path where the system
// takes it whole, else the path's folder, opened step by step, and its last
// name ("." for a path that ends in '/'). `host` must outlive it.
class PathAt {
 public:
  explicit PathAt(const std::string& host);
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;

  // 0, or the errno value of why the path's folder could not be opened.
  int error() const { return error_; }
  int dir() const { return dir_; }
  const char* name() const { return name_; }

 private:
  UniqueFd folder_;
  int dir_;
  const char* name_;
  int error_ = 0;
};

}  // namespace pikorem
