// Attribute queries on host paths. Each one answers for what the path names at
// the moment it is asked: nothing is kept from one query to the next (a folder
// handle kept open would go on answering for its folder after that folder was
// renamed or replaced), so queries may run on any thread at any time.
#pragma once

#include <sys/stat.h>

#include <string>

namespace pikorem {

// stat of host path `host`, links followed; for a link that leads nowhere the
// link itself (a directory search lists it, so the queries see it too). A
// final '/' asks for a folder, links followed, as the kernel reads it. False
// when nothing can be queried there.
bool StatEntry(const std::string& host, struct stat& st);

// stat of `host`, links followed: 0, or the errno value of the failure.
int StatFollowing(const std::string& host, struct stat& st);

}  // namespace pikorem
