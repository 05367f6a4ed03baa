// Attribute queries on host paths, made cheap for the order a run asks in:
// entries of one folder one after another. The folder's handle is kept open
// and each name is looked up relative to it, instead of walking the whole path
// in the kernel for every query.
#pragma once

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pikorem {

class EntryStat {
 public:
  EntryStat() = default;
  ~EntryStat();
  EntryStat(const EntryStat&) = delete;
  EntryStat& operator=(const EntryStat&) = delete;

  // stat of host path `host`, links followed; for a link that leads nowhere the
  // link itself (a directory search lists it, so the queries see it too).
  // False when nothing can be queried there.
  bool Entry(const std::string& host, struct stat& st);

  // stat of `host`, links followed: 0, or the errno value of the failure.
  int Following(const std::string& host, struct stat& st);

  // The folder of absolute host path `host` held open, and the name in it
  // (the end of `host`), for the *at calls. False, and nothing set, for a
  // path that does not end in a name or a folder that cannot be opened.
  bool NameAt(const std::string& host, int& dir, const char*& name);

  // True when the folder held open as `dir` has been removed since (the path
  // may name a new folder now).
  static bool Removed(int dir);

  // Closes the kept folder handles.
  void Forget();

 private:
  struct Slot {
    std::string folder;
    int fd = -1;
    std::int64_t opened = 0;  // monotonic milliseconds
    std::uint64_t used = 0;
  };

  // The handle of host folder `folder`, opened when none fresh enough is kept;
  // -1 when it cannot be opened. `reused` tells whether it was kept already.
  int FolderHandle(std::string_view folder, bool& reused);

  // 0 or an errno value; `follow_only` leaves links that lead nowhere failing.
  int Query(const std::string& host, struct stat& st, bool follow_only);

  // A copy asks in turns about its source folder and the destination folders
  // of every type folder (and their parents): room for all of them.
  std::array<Slot, 32> slots_{};
  std::uint64_t clock_ = 0;
};

}  // namespace pikorem
