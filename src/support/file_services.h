// The operating-system services that the parameters and the engine use: directory
// search, attributes, file times, folders, copying and profile (INI) files.
// Paths are drive paths in the core's text form ('C:\My Documents'; UTF-8 on Windows). One
// implementation per platform, chosen by the build: file_services_posix.cc maps
// drive letters to host folders; file_services_windows.cc calls Win32. What is
// made of several single steps (CreateFolders, WriteTextFile) is written once,
// in file_services.cc, over the steps each platform gives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/status.h"
#include "support/system_text.h"

// <windows.h> defines CopyFile and WriteProfileString as macros for its own
// functions. Where a file has included it, the two names are released while the
// interface is declared and put back at the end of this header; a Win32 file
// that calls these members undoes the macros itself.
#if defined(_WIN32) && defined(CopyFile)
#undef CopyFile
#define PIKOREM_COPYFILE_UNDEFINED
#endif
#if defined(_WIN32) && defined(WriteProfileString)
#undef WriteProfileString
#define PIKOREM_WRITEPROFILESTRING_UNDEFINED
#endif

namespace pikorem {

// Attribute bits, as Win32 defines them.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
// What the attribute query returns when a path cannot be queried.
inline constexpr std::uint32_t kAttrInvalid = 0xFFFFFFFF;

// One entry of a directory search.
struct DirEntry {
  std::string name;        // the long name, "." and ".." included
  std::uint32_t attr = 0;  // attribute bits
  std::int32_t time = 0;   // last-write time, local, DOS date-time
  std::uint64_t size = 0;  // bytes of a file (0 for a folder)
  // The identity of a folder entry (FolderIdentity's answer), where the
  // search tells it on the way; otherwise has_identity is false.
  bool has_identity = false;
  std::uint64_t volume = 0;
  std::uint64_t file_id = 0;
  // Why the attributes of an entry the folder lists cannot be read (a folder
  // that may be read but not searched, an input/output error): then only
  // `name` is set. Success for every other entry; an entry gone since it was
  // listed is not given at all.
  Status unreadable;
};

// An open directory search; closed when destroyed.
class DirSearch {
 public:
  virtual ~DirSearch() = default;
  // Fills `entry` with the next entry and returns true; false when none is left.
  virtual bool Next(DirEntry& entry) = 0;
  // Why the search has no entries or ended early: the folder could not be
  // opened or reading it failed. Success while entries remain and at a normal end.
  virtual Status status() const = 0;
};

// A lock taken with FileServices::LockFolder; let go when destroyed.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

// A folder below a held one, reached as the writes reach it (no link on the
// way) and kept open by FileServices::ReachFolderBelow: the questions about
// its entries (FileExistsIn, FileAgeIn) are then asked of this very folder,
// one name each, so a link put in its place afterwards is never followed. It
// answers for the folder it was opened on: kept while its entries are being
// looked at, not for a whole run. Closed when destroyed.
class ReachedFolder {
 public:
  virtual ~ReachedFolder() = default;
};

// A new file beside a target that takes the target's place in one step once it
// is whole (FileServices::NewReplacement); removed when dropped before. The
// single steps that FileServices::WriteTextFile is written over.
class Replacement {
 public:
  virtual ~Replacement() = default;
  // Appends `data` to the new file.
  virtual Status Append(std::string_view data) = 0;
  // Makes what was appended durable.
  virtual Status Sync() = 0;
  // Closes the new file and renames it over the target: from then on the
  // target is the new file. On failure the target is as it was.
  virtual Status Commit() = 0;
  // After a failed Commit: true when the new file was gone before it could
  // take the target's place (a cleaner of another process took it for a
  // leftover in the moment before it was held), so that a fresh one may succeed.
  virtual bool lost() const { return false; }
};

// What FileServices::LockFolder did: `lock` is set when it was taken;
// `held_elsewhere` tells that another holder has it; `status` says why it could
// not be taken otherwise.
struct LockAttempt {
  std::unique_ptr<HeldLock> lock;
  bool held_elsewhere = false;
  Status status;
};

// The name of the lock file that LockFolder keeps in a folder (made when
// missing, left there afterwards).
inline constexpr char kLockFileName[] = ".pikorem-lock";

// Why writing below a destination failed where a link stands in the way; in
// the program's language.
inline const std::string& LinkInDestinationReason() {
  return Say("保存先の中のリンクはたどりません", "a link inside the destination is not followed");
}

// Why a copy failed when its source was written to while it was read, twice
// (CopyFile reads it once more after the first time); in the program's language.
inline const std::string& SourceChangedReason() {
  return Say("コピーの間にコピー元が変わりました", "the source changed while it was copied");
}

// Why a copy or a folder meant below a destination failed where its path
// leads outside it (a '..' among its names); in the program's language.
inline const std::string& OutsideDestinationReason() {
  return Say("保存先の外には書き込みません", "nothing is written outside the destination");
}

// Why a copy or a folder below a destination failed where the destination's
// file system does not take the name (FAT and exFAT refuse '?', '*', ':' and
// others that Linux names may hold); in the program's language.
inline const std::string& NameRefusedReason() {
  return Say("保存先のファイルシステムはこの名前を受け付けません",
             "the destination's file system does not accept this name");
}

// Threads. A run's workers call these at the same time, on any threads, with
// each other and with themselves: Search (each DirSearch it returns is used by
// one thread at a time), Attributes, FolderBits, FolderExists, FolderIdentity,
// FileExists, FileAge, FileSize, FreeSpace, CreateFolders, MakeFolder, CopyFile,
// ClearStaleTemporaries, LockFolder, CreateFoldersBelow, ReachFolderBelow, FileExistsIn,
// FileAgeIn, CopyFileBelow, Sync, Now and ToNativePath. Each answers for the file system as it is
// during the call: nothing is kept from one call to the next that could make an answer stale, but
// the ReachedFolder a caller keeps (and asks through) on purpose. Calls on one path at the same
// time (two copies to one target) end in either order: an order is the caller's to keep. The rest
// belongs to one thread at a time; ApplySettings must not run beside any other call (it replaces
// the drive map that every call reads), and a path rooted at the current drive ('\x') is read
// against the working directory of some moment of the call that resolves it.
class FileServices {
 public:
  virtual ~FileServices() = default;

  // Reads what the platform keeps in the settings file (POSIX: the drive map of
  // section Drives); does nothing where nothing is kept.
  virtual void ApplySettings(const std::string& settings_file) = 0;

  // Searches Dir + "\*.*" with every attribute; entries in the file system's
  // order, "." and ".." among them. A folder that cannot be searched gives a
  // search with no entries and a failed status (never null).
  virtual std::unique_ptr<DirSearch> Search(const std::string& dir) = 0;

  // The attribute bits of `path`; kAttrInvalid when it cannot be queried.
  virtual std::uint32_t Attributes(const std::string& path) = 0;

  // For entries `names` of folder `dir`: whether Attributes(dir + "\" + name)
  // has the directory bit (a folder, links followed, or a path that cannot be
  // queried), 1 or 0 into `bits` (as long as `names`). The same answers as one
  // query per name, asked for the folder at once (POSIX: one read of the
  // folder instead of a lookup per name).
  virtual void FolderBits(const std::string& dir, std::span<const std::string_view> names,
                          std::span<std::uint8_t> bits);

  // True when the attribute query succeeds and has the directory bit.
  bool FolderExists(const std::string& path);

  // The identity of the folder (or folder link's target) `path`: its volume and
  // its file number there. False when it cannot be queried. Two paths with the
  // same identity are the same folder (used to stop at folder link loops).
  virtual bool FolderIdentity(const std::string& path, std::uint64_t& volume,
                              std::uint64_t& file_id) = 0;

  // True when `path` names an entry that is not a folder.
  virtual bool FileExists(const std::string& path) = 0;

  // Last-write time as a local DOS date-time; -1 when missing, a folder, or
  // outside 1980..2107.
  virtual std::int32_t FileAge(const std::string& path) = 0;

  // The size in bytes of the file `path`; -1 when missing or a folder.
  virtual std::int64_t FileSize(const std::string& path) = 0;

  // The bytes that the user may still write on the volume holding the folder
  // `path` (POSIX: statvfs's f_bavail, the room left to unprivileged users;
  // Windows: GetDiskFreeSpaceEx, quotas counted). Fails with its reason, also
  // where the file system tells no size at all (some FUSE drivers).
  virtual Status FreeSpace(const std::string& path, std::uint64_t& available) = 0;

  // Creates `path` with its missing parents, parents first; one trailing '\' is
  // ignored; a path shorter than 3 bytes, an existing folder or one ending in ':'
  // counts as present (and so does one that ends in a second separator). Stops
  // at the first folder it cannot make, failing with its reason. Written once,
  // over FolderExists and MakeFolder.
  Status CreateFolders(const std::string& path);

  // Makes the one folder `dir`, whose parent is there; a folder that is there
  // already counts as made. Fails with its reason.
  virtual Status MakeFolder(const std::string& dir) = 0;

  // Makes `path` the process's working directory.
  virtual Status SetCurrentDir(const std::string& path) = 0;

  // The working directory in the system's form: no final '\' except at a drive
  // root ('C:\'). Empty when it has no drive form.
  virtual std::string CurrentDir() = 0;

  // Copies contents, permission bits and last-write time of `source` to
  // `target`, replacing an existing target unless it is read-only (Windows: or
  // hidden). The data goes through a temporary file beside the target, unique to
  // the process and held while in use: on failure the previous target is
  // untouched and no temporary file is left. A copy is whole only when it read
  // the size the source had at its start and the source's size and last-write
  // time did not change meanwhile; a source written to while it is read is read
  // once more, and fails the copy with SourceChangedReason() the second time. A
  // failure tells its CopyStage.
  virtual Status CopyFile(const std::string& source, const std::string& target) = 0;

  // Removes from `folder` the temporary files that are provably leftovers of a
  // killed process: POSIX, the ones that carry the mark of an unfinished
  // temporary and that no process holds. A name alone is no proof: a file
  // merely named like a temporary (a backed-up one) stays, and so does every
  // one on Windows. Fails when the folder cannot be read or a leftover could
  // not be looked at (no descriptors left).
  virtual Status ClearStaleTemporaries(const std::string& folder) = 0;

  // Locks folder `folder` for the life of the returned lock; another holder,
  // in this process or another, is refused meanwhile. The lock needs no right
  // to write in the folder where the system can lock a folder itself (POSIX);
  // the folder's file kLockFileName is locked too where it can be made or
  // opened. A link to the folder is resolved when the lock is taken: the
  // *Below calls then write below the folder it led to then.
  virtual LockAttempt LockFolder(const std::string& folder) = 0;

  // CreateFolders and CopyFile for a folder or target below the folder that
  // `held` (this instance's LockFolder) locks, named by a drive path that
  // starts with that folder's path. No link below the locked folder is
  // followed (POSIX): a link where a folder is expected fails with
  // LinkInDestinationReason(), and nothing is written through it; a path
  // that leads outside the locked folder ('..' among its names) fails with
  // OutsideDestinationReason() (POSIX). Where the platform cannot tell, the
  // same as CreateFolders and CopyFile.
  virtual Status CreateFoldersBelow(const HeldLock& held, const std::string& path);
  // The folder `folder` below the held folder (or that folder itself),
  // reached as the writes reach it (no link followed): `reached` holds it
  // open when it is there, and is null when it or a folder on the way is
  // missing (or a file). Fails as the writes do for a link on the way
  // (LinkInDestinationReason()). Where the platform cannot tell, FolderExists
  // decides, and the questions through it go by path.
  virtual Status ReachFolderBelow(const HeldLock& held, const std::string& folder,
                                  std::unique_ptr<ReachedFolder>& reached);
  // FileExists and FileAge of an entry of `folder`: the one that `path` (its
  // whole drive path, as the two take it) names from `name_at` on, its last
  // name. The same answers, but for the way to the folder: never through a
  // link, whatever stands at the folder's path now.
  virtual bool FileExistsIn(const ReachedFolder& folder, const std::string& path,
                            std::size_t name_at);
  virtual std::int32_t FileAgeIn(const ReachedFolder& folder, const std::string& path,
                                 std::size_t name_at);
  virtual Status CopyFileBelow(const HeldLock& held, const std::string& source,
                               const std::string& target);

  // Makes the file system holding `path` durable (everything written so far
  // reaches the device).
  virtual Status Sync(const std::string& path) = 0;

  // Replaces file `path` with `text` in one step (a temporary file beside it,
  // made durable and renamed over it): on failure the old file is as it was
  // and no temporary file is left. Written once, over NewReplacement.
  Status WriteTextFile(const std::string& path, std::string_view text);

  // Starts the replacement of file `path`: `file` receives a new file beside it.
  virtual Status NewReplacement(const std::string& path, std::unique_ptr<Replacement>& file) = 0;

  // Adds `record` (whole lines) at the end of file `path`, made when missing,
  // in one write while the file is locked against the other writers of any
  // process, and makes it durable: records of programs that write at the same
  // moment never mix. A last line without its line end (a writer killed in the
  // middle of one) is cut off first, and a write that fails half way is undone:
  // a record is there whole or not at all.
  virtual Status AppendRecord(const std::string& path, std::string_view record) = 0;

  // The whole contents of file `path` into `data`.
  virtual Status ReadTextFile(const std::string& path, std::string& data) = 0;

  // Removes file `path`.
  virtual Status RemoveFile(const std::string& path) = 0;

  // The value of `section`/`key` in profile file `file`, trimmed, at most 2047
  // bytes; `fallback` only when the file, section or key is missing.
  virtual std::string ReadProfileString(const std::string& file, const std::string& section,
                                        const std::string& key, const std::string& fallback) = 0;

  // Stores key=value in place, adding the key, section or file as needed, and
  // keeps everything else. Fails with its reason (also for a value holding CR or LF).
  virtual Status WriteProfileString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value) = 0;

  // The drives that exist, as 'C:' .. 'Z:', in letter order.
  virtual std::vector<std::string> Drives() = 0;

  // The system path of the running executable ('C:\Tools\Pikorem.exe').
  virtual std::string ExecutablePath() = 0;

  // The current local date and time as a DOS date-time.
  virtual std::int32_t Now() = 0;

  // Native path <-> system path. On Windows both are the identity; on POSIX a
  // host path becomes the drive path of the longest mapped folder holding it
  // (empty when none does), and a drive path becomes its host path (empty for
  // network paths and unmapped letters).
  virtual std::string FromNativePath(const std::string& native) = 0;
  virtual std::string ToNativePath(const std::string& path) = 0;

 protected:
  // The bytes besides ':' that end a folder's name in this platform's paths:
  // '\', and on POSIX '/' too, where a path may be a host path.
  static const std::string_view kNameSeparators;
};

// WriteTextFile's steps over the replacement that `start` makes (and gives to
// `file`): `text` appended, made durable and put in the target's place; a
// replacement lost to a cleaner costs a fresh one, up to three in all. For a
// platform's own writes of a whole file too.
Status WriteThroughReplacement(
    std::string_view text, const std::function<Status(std::unique_ptr<Replacement>& file)>& start);

// A new instance of this platform's file services.
std::unique_ptr<FileServices> NewFileServices();

// Removes the temporary files that copies and replacements of this process have
// in hand, and lets no new one be made: for a process that ends at once (a
// second stop signal), which would otherwise leave them behind. Safe in a
// signal handler; the copies in progress fail.
void RemoveTemporariesInHand();

}  // namespace pikorem

#if defined(PIKOREM_COPYFILE_UNDEFINED)
#undef PIKOREM_COPYFILE_UNDEFINED
#if defined(UNICODE)
#define CopyFile CopyFileW
#else
#define CopyFile CopyFileA
#endif
#endif
#if defined(PIKOREM_WRITEPROFILESTRING_UNDEFINED)
#undef PIKOREM_WRITEPROFILESTRING_UNDEFINED
#if defined(UNICODE)
#define WriteProfileString WriteProfileStringW
#else
#define WriteProfileString WriteProfileStringA
#endif
#endif
