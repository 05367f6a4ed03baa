// Whole-file operations on host paths for the POSIX file services: reading a
// file, replacing one atomically, copying one, clearing what killed copies left
// behind, folder locks, and making a file system durable.
//
// Temporary files: a copy or a replacement writes into a temporary file in the
// target's folder, named as temp_names.h says, created exclusively
// (O_EXCL), marked with the sticky bit and held under an advisory lock (flock)
// from its creation until it has been renamed over the target or removed; the
// mark comes off just after the rename. A process that is killed meanwhile
// leaves the file behind without a holder. A name proves nothing (a source
// file may have any name, a leftover's included): only a file of such a name
// that carries the mark, which no copied file carries (but one whose process
// was killed in the moment after its rename: a copy of a file named like a
// temporary then goes too, and a run copies it again), and that can be locked
// is removed as stale (ClearStaleTemporaries). A process that must end at once
// removes the temporaries it has in hand first (RemoveTemporariesInHand).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "support/file_services.h"
#include "support/status.h"
#include "support/temp_names.h"
#include "support/unique_fd.h"

namespace pikorem {

// The last-write time of `st` in whole seconds since the epoch.
std::time_t ModTimeOf(const struct stat& st);

enum class ReadResult { kRead, kMissing, kFailed };

// Reads all of host file `host` into `data`. kMissing when nothing is there;
// on kFailed errno tells why.
ReadResult ReadWholeFile(const std::string& host, std::string& data);

// Starts the replacement of host file `host` (FileServices::NewReplacement): a
// temporary file beside it, which is renamed over it once it is whole. The
// file keeps its permission bits; a new one gets 0666 less the umask.
Status NewHostReplacement(const std::string& host, std::unique_ptr<Replacement>& file);

// Replaces host file `host` with `data` (WriteThroughReplacement over
// NewHostReplacement), so the file is always either the old or the new text.
// On failure the file is unchanged and no temporary file is left.
Status ReplaceWholeFile(const std::string& host, std::string_view data);

// A name in a host folder held open (`dir`), or a whole host path (`dir` AT_FDCWD).
struct NameAt {
  int dir;
  const char* name;
};

// Copies contents, permission bits and times of regular file `source` to
// `target` through a temporary file beside `target` that is then renamed over
// it. Checks nothing about `target` itself (the caller's rules). On failure
// `target` is unchanged, no temporary file is left, and the failure tells its
// stage. `replaces`: a target is there, and the copy's data is made durable
// before it takes its place. A source that changes while it is read (its size,
// last-write time or change time) is read once more; changed again, the copy fails with
// SourceChangedReason().
Status CopyWholeFileAt(NameAt source, NameAt target, bool replaces);

// Lets a test act at the moment CopyWholeFileAt has copied a source's data and
// has not yet checked that the source stayed as it was: `hook` gets the
// source's descriptor. Null (the default) for none; set while no copy runs.
void SetSourceCopiedHook(void (*hook)(int source));

// Lets a test act at the moment a temporary file is complete, locked and
// about to be renamed over its target (a copy's or a replacement's): a
// process killed there. Null (the default) for none; set while no copy runs.
void SetBeforeRenameHook(void (*hook)());

// A new name for a temporary file of this process (IsTemporaryName's).
std::string NewTemporaryName();

// Removes the temporary files in host folder `host` that carry the mark and no
// one holds. Fails when the folder cannot be read or a leftover could not be
// looked at (no descriptors left).
Status ClearStaleTemporaries(const std::string& host);

// A host folder that a run holds: locked, and open from the moment it was
// taken (a link to it resolved then), so that what is written below it is
// reached from this descriptor.
class HeldHostFolder final : public HeldLock {
 public:
  HeldHostFolder(int folder, int lock_file, std::string host);
  int folder() const { return folder_.get(); }
  // The host path it was taken by.
  const std::string& host() const { return host_; }

 private:
  UniqueFd folder_;
  UniqueFd lock_file_;
  std::string host_;
};

// Locks host folder `host` exclusively for the life of the returned lock
// (a HeldHostFolder); held_elsewhere when another holder has it. The lock is
// on the folder itself, through a descriptor that needs no right to write
// there, and on its file kLockFileName too where that file can be made or
// opened: the lock that the clients of a network file system see, where a
// folder cannot be locked. Taken when at least one of the two is held and
// neither is held elsewhere.
LockAttempt LockHostFolder(const std::string& host);

// Opens folder `below` of held folder `root` ('a/b'; empty: `root` itself)
// with O_PATH where there is one, following no link on the way (a link to a
// folder counts as no folder) and never leaving `root`. -1 with errno, ELOOP
// when the way holds a link or leads out of `root`.
int OpenFolderBelow(int root, std::string_view below);

// Makes folder `below` of held folder `root`, with each missing folder on the
// way, following no link (ELOOP as OpenFolderBelow); an existing folder counts
// as made.
Status MakeFoldersBelow(int root, std::string_view below);

// Makes the file system holding `host` (or its nearest existing parent) durable.
Status SyncFileSystem(const std::string& host);

}  // namespace pikorem
