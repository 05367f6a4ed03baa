// What only the POSIX file services promise: permission bits, the temporary
// file beside a target, failures in the middle of a write, links.
#include "support/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ext4_image.h"
#include "common/sandbox.h"
#include "support/file_services.h"

namespace pikorem {
namespace {

namespace stdfs = std::filesystem;

std::vector<std::string> HostNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& host) {
  struct stat st {};
  EXPECT_EQ(::stat(host.c_str(), &st), 0) << host;
  return st.st_mode & 07777;
}

// Writes past `limit` bytes fail (EFBIG) while it lives, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    lower.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

// Whether some page of host file `host` waits in the page cache to be written
// (is dirty): the file is mapped, /proc/self/pagemap gives the page frames of
// the mapping, and /proc/kpageflags their flags. Nothing where the system does
// not tell (not root, no /proc).
std::optional<bool> HasDirtyPages(const std::string& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) return std::nullopt;
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  const long page = ::sysconf(_SC_PAGESIZE);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return std::nullopt;
  const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  const int flags = ::open("/proc/kpageflags", O_RDONLY | O_CLOEXEC);
  std::optional<bool> dirty;
  if (pagemap >= 0 && flags >= 0) {
    dirty = false;
    const auto* bytes = static_cast<const volatile char*>(mapped);
    constexpr std::uint64_t kFrameBits = (std::uint64_t{1} << 55) - 1;
    for (std::size_t offset = 0; offset < size && dirty; offset += static_cast<std::size_t>(page)) {
      (void)bytes[offset];  // mapped in
      const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(mapped) + offset;
      std::uint64_t entry = 0;
      std::uint64_t page_flags = 0;
      // Not present, or frames hidden from this user: it cannot tell.
      if (::pread(pagemap, &entry, 8, static_cast<off_t>(address / page * 8)) != 8 ||
          (entry >> 63) == 0 || (entry & kFrameBits) == 0 ||
          ::pread(flags, &page_flags, 8, static_cast<off_t>((entry & kFrameBits) * 8)) != 8) {
        dirty.reset();
        break;
      }
      if ((page_flags & (std::uint64_t{1} << 4)) != 0) dirty = true;  // KPF_DIRTY
    }
  }
  if (pagemap >= 0) ::close(pagemap);
  if (flags >= 0) ::close(flags);
  ::munmap(mapped, size);
  return dirty;
}

class PosixFilesTest : public ::testing::Test {
 protected:
  FileServices& fs() { return box_.fs(); }
  testing::Sandbox box_;
};

// Bits that the creation mask keeps and bits that it takes away (group and
// others' write) alike.
TEST_F(PosixFilesTest, CopyKeepsThePermissionBits) {
  for (mode_t mode : {0640, 0755, 0600, 0444, 0604, 0666, 0777, 0620}) {
    const std::string name = "C:\\m" + std::to_string(mode) + ".sh";
    box_.WriteFile(name, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(box_.Host(name).c_str(), mode), 0);
    ASSERT_TRUE(fs().CopyFile(name, "E:\\" + name.substr(3)).ok());
    EXPECT_EQ(ModeOf(box_.Host("E:\\" + name.substr(3))), mode) << std::oct << mode;
  }
}

TEST_F(PosixFilesTest, AttributesFollowTheNameAndTheOwnersRights) {
  box_.MakeDir("C:\\.config");
  box_.MakeDir("C:\\locked");
  box_.WriteFile("C:\\.profile", "x");
  ASSERT_EQ(::chmod(box_.Host("C:\\locked").c_str(), 0555), 0);
  struct Case {
    const char* path;
    std::uint32_t attr;
  };
  for (const Case& c : {Case{"C:\\.config", kAttrDirectory | kAttrHidden},
                        Case{"C:\\.config\\", kAttrDirectory | kAttrHidden},
                        Case{"C:\\locked", kAttrDirectory | kAttrReadOnly},
                        Case{"C:\\.profile", kAttrArchive | kAttrHidden},
                        Case{"C:\\locked\\..", kAttrDirectory}, Case{"C:\\", kAttrDirectory}}) {
    EXPECT_EQ(fs().Attributes(c.path), c.attr) << c.path;
  }
}

// A dot name reports hidden, but POSIX has no hidden attribute that a user
// sets on purpose: a copy replaces it (every later backup of a dotfile too).
// The read-only rule stays.
TEST_F(PosixFilesTest, CopyReplacesADotName) {
  box_.WriteFile("C:\\.bashrc", "new");
  box_.WriteFile("E:\\.bashrc", "old");
  EXPECT_NE(fs().Attributes("E:\\.bashrc") & kAttrHidden, 0u);
  ASSERT_TRUE(fs().CopyFile("C:\\.bashrc", "E:\\.bashrc").ok());
  EXPECT_EQ(box_.ReadFile("E:\\.bashrc"), "new");
  EXPECT_NE(fs().Attributes("E:\\.bashrc") & kAttrHidden, 0u);

  ASSERT_EQ(::chmod(box_.Host("E:\\.bashrc").c_str(), 0444), 0);
  box_.WriteFile("C:\\.bashrc", "newer");
  const Status refused = fs().CopyFile("C:\\.bashrc", "E:\\.bashrc");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.code(), EACCES);
  EXPECT_EQ(box_.ReadFile("E:\\.bashrc"), "new");
}

TEST_F(PosixFilesTest, TemporaryNamesAreUniqueToTheProcessAndRecognised) {
  const std::string first = NewTemporaryName();
  const std::string second = NewTemporaryName();
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(".pikorem-" + std::to_string(::getpid()) + "-", 0), 0u) << first;
  EXPECT_LT(first.size(), 64u);
  EXPECT_TRUE(IsTemporaryName(first)) << first;
  for (const char* name :
       {"a.txt", ".profile", ".pikorem-lock", "a.pikorem-tmp", ".pikorem-.tmp"}) {
    EXPECT_FALSE(IsTemporaryName(name)) << name;
  }

  // The longest names still copy: the temporary name does not grow with them.
  const std::string long_name(250, 'n');
  box_.WriteFile("C:\\" + long_name, "long");
  ASSERT_TRUE(fs().CopyFile("C:\\" + long_name, "E:\\" + long_name).ok());
  EXPECT_EQ(box_.ReadFile("E:\\" + long_name), "long");
}

// A temporary file that its writer holds is in use, whoever looks at it: a
// second run clearing the folder, or a second copy beside it. What a killed
// writer left (nobody holds it, and it carries the mark of an unfinished
// temporary) is stale and goes. A name alone is no proof: files named like
// temporaries without the mark (backed up) stay.
TEST_F(PosixFilesTest, OnlyStaleTemporaryFilesAreCleared) {
  const std::string live = box_.Host("E:\\t\\" + NewTemporaryName());
  const std::string stale = box_.Host("E:\\t\\" + NewTemporaryName());
  const std::string named = NewTemporaryName();
  box_.WriteFile("E:\\t\\" + named, "backed up");
  box_.WriteFile("E:\\t\\.profile", "kept");
  box_.WriteFile("E:\\t\\b.txt", "old");
  box_.WriteFile("C:\\b.txt", "new");
  std::ofstream(stale) << "half written";
  std::ofstream(live) << "being written";
  for (const std::string& host : {stale, live}) ASSERT_EQ(::chmod(host.c_str(), 01600), 0);
  const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  ASSERT_TRUE(fs().ClearStaleTemporaries("E:\\t").ok());
  ASSERT_TRUE(fs().CopyFile("C:\\b.txt", "E:\\t\\b.txt").ok());
  std::vector<std::string> kept = {named, stdfs::path(live).filename().string(), ".profile",
                                   "b.txt"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(HostNames(box_.Host("E:\\t")), kept);
  EXPECT_EQ(box_.ReadFile("E:\\t\\b.txt"), "new");

  ::close(held);  // its writer gone
  ASSERT_TRUE(fs().ClearStaleTemporaries("E:\\t\\").ok());
  kept.erase(std::find(kept.begin(), kept.end(), stdfs::path(live).filename().string()));
  EXPECT_EQ(HostNames(box_.Host("E:\\t")), kept);
  EXPECT_FALSE(fs().ClearStaleTemporaries("E:\\missing").ok());
}

// A copy never carries the mark, not even from a source that does (a
// temporary left in a folder that is backed up): the copy of a leftover is a
// backed-up file like any other, and no later cleanup takes it.
TEST_F(PosixFilesTest, CopiesNeverCarryTheMark) {
  const std::string name = NewTemporaryName();
  box_.WriteFile("C:\\" + name, "left in a backed-up folder");
  ASSERT_EQ(::chmod(box_.Host("C:\\" + name).c_str(), 01640), 0);
  box_.WriteFile("C:\\replaced.tmp", "new");
  box_.WriteFile("E:\\t\\replaced.tmp", "old");
  ASSERT_TRUE(fs().CopyFile("C:\\" + name, "E:\\t\\" + name).ok());
  ASSERT_TRUE(fs().CopyFile("C:\\replaced.tmp", "E:\\t\\replaced.tmp").ok());
  EXPECT_EQ(ModeOf(box_.Host("E:\\t\\" + name)), 0640u);
  EXPECT_EQ(ModeOf(box_.Host("E:\\t\\replaced.tmp")) & S_ISVTX, 0u);
  ASSERT_TRUE(fs().ClearStaleTemporaries("E:\\t").ok());
  EXPECT_EQ(box_.ReadFile("E:\\t\\" + name), "left in a backed-up folder");
  // A profile write leaves no mark either.
  ASSERT_TRUE(fs().WriteProfileString("E:\\t\\" + name, "S", "A", "1").ok());
  EXPECT_EQ(ModeOf(box_.Host("E:\\t\\" + name)), 0640u);
  ASSERT_TRUE(fs().WriteProfileString("E:\\t\\new.ini", "S", "A", "1").ok());
  EXPECT_EQ(ModeOf(box_.Host("E:\\t\\new.ini")) & S_ISVTX, 0u);
}

// Two processes copying to one target at the same time (two runs whose
// destinations nest) never take each other's temporary file: every copy
// succeeds, and the target is always one whole copy.
TEST_F(PosixFilesTest, ConcurrentCopiesToOneTargetNeverMix) {
  std::string data(2 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 7919);
  box_.WriteFile("C:\\big.bin", data);
  box_.MakeDir("E:\\t");
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    if (child == 0) {
      int failed = 0;
      for (int i = 0; i < 10; ++i) {
        failed += fs().ClearStaleTemporaries("E:\\t").ok() ? 0 : 1;
        failed += fs().CopyFile("C:\\big.bin", "E:\\t\\big.bin").ok() ? 0 : 1;
      }
      ::_exit(failed);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_TRUE(box_.ReadFile("E:\\t\\big.bin") == data);
  EXPECT_EQ(HostNames(box_.Host("E:\\t")), (std::vector<std::string>{"big.bin"}));
}

TEST_F(PosixFilesTest, ACopyFailingHalfWayLeavesTheOldTarget) {
  box_.WriteFile("C:\\big.bin", std::string(1 << 20, 'n'));
  box_.WriteFile("E:\\big.bin", "old");
  {
    const FileSizeLimit limit(4096);
    EXPECT_FALSE(fs().CopyFile("C:\\big.bin", "E:\\big.bin").ok());
  }
  EXPECT_EQ(box_.ReadFile("E:\\big.bin"), "old");
  EXPECT_EQ(HostNames(box_.Host("E:\\")), (std::vector<std::string>{"big.bin"}));
}

// A replacement's data reaches the device before the rename that puts it in
// the old target's place: on a file system that may write the rename first
// (here ext4 without its own flush at a rename over a file, as vfat and xfs
// behave), a power loss could otherwise leave an empty file where the old
// backup was. A new file has nothing to lose and waits for the run's sync.
TEST_F(PosixFilesTest, AReplacementIsDurableBeforeItReplaces) {
  const testing::Ext4Image disk(box_.root(), "noauto_da_alloc");
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  const std::string& mounted = disk.folder();
  box_.WriteFile("C:\\a.bin", std::string(1 << 20, 'n'));
  const std::string target = testing::DrivePathOnZ(mounted + "/a.bin");

  ASSERT_TRUE(fs().CopyFile("C:\\a.bin", target).ok());
  const std::optional<bool> new_file = HasDirtyPages(mounted + "/a.bin");
  if (!new_file) GTEST_SKIP() << "the system does not tell which pages are dirty";
  if (!*new_file) GTEST_SKIP() << "the new file was written back meanwhile: nothing to compare";

  box_.WriteFile("C:\\a.bin", std::string(1 << 20, 'm'));
  ASSERT_TRUE(fs().CopyFile("C:\\a.bin", target).ok());
  EXPECT_EQ(HasDirtyPages(mounted + "/a.bin"), std::optional<bool>(false));
  EXPECT_EQ(box_.ReadFile(target), std::string(1 << 20, 'm'));
}

// The source is changed through the copy's own descriptor at the moment its
// data are copied: cut short, grown, or rewritten with the same size (its
// last-write time moved on, or put back), the first time only or every time.
struct SourceChange {
  const char* name;
  void (*change)(int source);
  bool every_time;
};

std::atomic<int> changes_made{0};
bool change_every_time = false;

template <void (*Change)(int)>
void ChangeSource(int source) {
  if (!change_every_time && changes_made.load() > 0) return;
  ++changes_made;
  Change(source);
}

// The copy's descriptor is read-only: the source is changed by its path.
std::string changed_source;

void Truncate(int) { ASSERT_EQ(::truncate(changed_source.c_str(), 4096), 0); }
void Grow(int) { std::ofstream(changed_source, std::ios::app) << "more"; }
void Rewrite(int source) {
  struct stat st {};
  ASSERT_EQ(::fstat(source, &st), 0);
  const timespec later[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, changed_source.c_str(), later, 0), 0);
}
// Rewritten in place as a tag editor does it: the same size, the last-write
// time put back. Done again until the change time shows it (the system's
// clock for it may not have moved on since the source was made).
void RewriteKeepingTime(int source) {
  struct stat st {};
  ASSERT_EQ(::fstat(source, &st), 0);
  const timespec kept[2] = {st.st_atim, st.st_mtim};
  for (struct stat now = st;
       now.st_ctim.tv_sec == st.st_ctim.tv_sec && now.st_ctim.tv_nsec == st.st_ctim.tv_nsec;) {
    {
      std::fstream file(changed_source, std::ios::in | std::ios::out | std::ios::binary);
      file << "rewritten";
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, changed_source.c_str(), kept, 0), 0);
    ASSERT_EQ(::fstat(source, &now), 0);
  }
}

class SourceCopiedHook {
 public:
  explicit SourceCopiedHook(void (*hook)(int)) { SetSourceCopiedHook(hook); }
  ~SourceCopiedHook() { SetSourceCopiedHook(nullptr); }
  SourceCopiedHook(const SourceCopiedHook&) = delete;
  SourceCopiedHook& operator=(const SourceCopiedHook&) = delete;
};

TEST_F(PosixFilesTest, ASourceChangedWhileCopiedIsNeverCopiedTorn) {
  const SourceChange kChanges[] = {
      {"cut short once", ChangeSource<Truncate>, false},
      {"grown once", ChangeSource<Grow>, false},
      {"rewritten once", ChangeSource<Rewrite>, false},
      {"cut short every time", ChangeSource<Truncate>, true},
      {"grown every time", ChangeSource<Grow>, true},
      {"rewritten every time", ChangeSource<Rewrite>, true},
      {"rewritten in place, its time kept, once", ChangeSource<RewriteKeepingTime>, false},
      {"rewritten in place, its time kept, every time", ChangeSource<RewriteKeepingTime>, true},
  };
  for (const SourceChange& c : kChanges) {
    SCOPED_TRACE(c.name);
    box_.WriteFile("C:\\big.bin", std::string(1 << 20, 'n'), 1000000000);
    box_.WriteFile("E:\\big.bin", "old");
    changed_source = box_.Host("C:\\big.bin");
    changes_made = 0;
    change_every_time = c.every_time;
    Status copied;
    {
      const SourceCopiedHook hook(c.change);
      copied = fs().CopyFile("C:\\big.bin", "E:\\big.bin");
    }
    if (c.every_time) {
      // Read twice, changed twice: the old target stays.
      EXPECT_EQ(changes_made.load(), 2);
      EXPECT_FALSE(copied.ok());
      EXPECT_EQ(copied.message(), SourceChangedReason());
      EXPECT_EQ(copied.stage(), CopyStage::kRead);
      EXPECT_EQ(box_.ReadFile("E:\\big.bin"), "old");
    } else {
      // Read once more: the copy is the source as it is now, time included.
      EXPECT_EQ(changes_made.load(), 1);
      EXPECT_TRUE(copied.ok()) << copied.message();
      EXPECT_TRUE(box_.ReadFile("E:\\big.bin") == box_.ReadFile("C:\\big.bin"));
      EXPECT_EQ(box_.ModTime("E:\\big.bin"), box_.ModTime("C:\\big.bin"));
    }
    EXPECT_EQ(HostNames(box_.Host("E:\\")), (std::vector<std::string>{"big.bin"}));
  }
}

// A process killed with its copy complete in the temporary file, in the last
// moment before the rename (a copy that replaces, a new file, a settings
// file's replacement): what it leaves is a marked temporary that the next
// run's clearing removes, and the old target is as it was.
TEST_F(PosixFilesTest, ACopyKilledJustBeforeItsRenameLeavesNothingThatStays) {
  struct Case {
    const char* name;
    bool old_target;
    bool replacement;  // a settings file's replacement instead of a copy
  };
  const Case kCases[] = {
      {"replacing a copy", true, false},
      {"a new copy", false, false},
      {"replacing a settings file", true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    box_.WriteFile("C:\\a.jpg", "new photo");
    if (c.old_target) box_.WriteFile("E:\\k\\a.jpg", "old photo");
    box_.MakeDir("E:\\k");
    const pid_t child = ::fork();
    if (child == 0) {
      SetBeforeRenameHook([] { ::_exit(9); });
      if (c.replacement) {
        std::unique_ptr<Replacement> file;
        if (fs().NewReplacement("E:\\k\\a.jpg", file).ok() && file->Append("new photo").ok()) {
          file->Commit();
        }
      } else {
        fs().CopyFile("C:\\a.jpg", "E:\\k\\a.jpg");
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "not killed before the rename";
    const std::vector<std::string> left = HostNames(box_.Host("E:\\k"));
    ASSERT_EQ(left.size(), c.old_target ? 2u : 1u);

    ASSERT_TRUE(fs().ClearStaleTemporaries("E:\\k").ok());
    EXPECT_EQ(HostNames(box_.Host("E:\\k")),
              c.old_target ? std::vector<std::string>{"a.jpg"} : std::vector<std::string>{});
    if (c.old_target) {
      EXPECT_EQ(box_.ReadFile("E:\\k\\a.jpg"), "old photo");
    }
    stdfs::remove_all(box_.Host("E:\\k"));
  }
}

// Each failure says which side of the copy failed.
TEST_F(PosixFilesTest, ACopyFailureTellsItsStage) {
  box_.WriteFile("C:\\a.bin", "a");
  box_.WriteFile("E:\\ro.bin", "old");
  ASSERT_EQ(::chmod(box_.Host("E:\\ro.bin").c_str(), 0444), 0);
  box_.MakeDir("E:\\folder.bin");
  struct Case {
    const char* source;
    const char* target;
    CopyStage stage;
  };
  const Case kCases[] = {
      {"C:\\missing.bin", "E:\\a.bin", CopyStage::kRead},
      {"C:\\", "E:\\a.bin", CopyStage::kRead},
      {"C:\\a.bin", "E:\\missing\\a.bin", CopyStage::kWrite},
      {"C:\\a.bin", "E:\\ro.bin", CopyStage::kReplace},
      {"C:\\a.bin", "E:\\folder.bin", CopyStage::kReplace},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target);
    const Status copied = fs().CopyFile(c.source, c.target);
    EXPECT_FALSE(copied.ok());
    EXPECT_EQ(copied.stage(), c.stage);
  }
  box_.WriteFile("C:\\big.bin", std::string(1 << 20, 'n'));
  {
    const FileSizeLimit limit(4096);
    EXPECT_EQ(fs().CopyFile("C:\\big.bin", "E:\\big.bin").stage(), CopyStage::kWrite);
  }
}

// Below a held folder no link is followed: a folder that is a link fails the
// write with the reason, while a link in a target's place is replaced like a
// file (the file it led to stays as it was).
TEST_F(PosixFilesTest, WritesBelowAHeldFolderFollowNoLink) {
  box_.WriteFile("C:\\a.txt", "new");
  box_.WriteFile("D:\\outside\\a.txt", "outside");
  box_.MakeDir("E:\\Backup\\real");
  stdfs::create_directory_symlink(box_.Host("D:\\outside"), box_.Host("E:\\Backup\\out"));
  stdfs::create_symlink(box_.Host("D:\\outside\\a.txt"), box_.Host("E:\\Backup\\real\\b.txt"));
  LockAttempt held = fs().LockFolder("E:\\Backup");
  ASSERT_TRUE(held.lock) << held.status.message();

  for (const char* target : {"E:\\Backup\\out\\a.txt", "E:\\Backup\\out\\x\\a.txt"}) {
    SCOPED_TRACE(target);
    const Status copied = fs().CopyFileBelow(*held.lock, "C:\\a.txt", target);
    EXPECT_EQ(copied.message(), LinkInDestinationReason());
    EXPECT_EQ(copied.stage(), CopyStage::kWrite);
  }
  for (const char* folder : {"E:\\Backup\\out", "E:\\Backup\\out\\new\\deeper"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(fs().CreateFoldersBelow(*held.lock, folder).message(), LinkInDestinationReason());
  }
  EXPECT_EQ(HostNames(box_.Host("D:\\outside")), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(box_.ReadFile("D:\\outside\\a.txt"), "outside");

  ASSERT_TRUE(fs().CreateFoldersBelow(*held.lock, "E:\\Backup\\real\\x\\y").ok());
  EXPECT_TRUE(fs().CopyFileBelow(*held.lock, "C:\\a.txt", "E:\\Backup\\real\\x\\y\\a.txt").ok());
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\real\\x\\y\\a.txt"), "new");
  EXPECT_TRUE(fs().CopyFileBelow(*held.lock, "C:\\a.txt", "E:\\Backup\\real\\b.txt").ok());
  EXPECT_FALSE(stdfs::is_symlink(box_.Host("E:\\Backup\\real\\b.txt")));
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\real\\b.txt"), "new");
  EXPECT_EQ(box_.ReadFile("D:\\outside\\a.txt"), "outside");
}

// A path below a held folder that leads out of it by its names (a type
// folder '..' that the settings let through) writes nothing there.
TEST_F(PosixFilesTest, WritesBelowAHeldFolderNeverLeaveIt) {
  box_.WriteFile("C:\\a.txt", "new");
  box_.MakeDir("E:\\Backup");
  LockAttempt held = fs().LockFolder("E:\\Backup");
  ASSERT_TRUE(held.lock) << held.status.message();
  for (const char* target :
       {"E:\\Backup\\..\\CDrive\\a.txt", "E:\\Backup\\..\\a.txt", "E:\\Backup\\x\\..\\..\\a.txt"}) {
    SCOPED_TRACE(target);
    const Status copied = fs().CopyFileBelow(*held.lock, "C:\\a.txt", target);
    EXPECT_EQ(copied.message(), OutsideDestinationReason());
    EXPECT_EQ(copied.stage(), CopyStage::kWrite);
  }
  EXPECT_EQ(fs().CreateFoldersBelow(*held.lock, "E:\\Backup\\..\\CDrive").message(),
            OutsideDestinationReason());
  EXPECT_EQ(HostNames(box_.Host("E:\\")), std::vector<std::string>{"Backup"});
  EXPECT_EQ(HostNames(box_.Host("E:\\Backup")), std::vector<std::string>{".pikorem-lock"});
  // Out and back in again is still below it.
  EXPECT_TRUE(fs().CopyFileBelow(*held.lock, "C:\\a.txt", "E:\\Backup\\..\\Backup\\a.txt").ok());
  EXPECT_EQ(box_.ReadFile("E:\\Backup\\a.txt"), "new");
}

TEST_F(PosixFilesTest, AProfileWriteFailingHalfWayLeavesTheOldFile) {
  const std::string old_text = "[S]\r\nA=" + std::string(100, 'a') + "\r\n";
  box_.WriteFile("D:\\p.ini", old_text);
  {
    const FileSizeLimit limit(64);
    EXPECT_FALSE(fs().WriteProfileString("D:\\p.ini", "S", "B", "b").ok());
  }
  EXPECT_EQ(box_.ReadFile("D:\\p.ini"), old_text);
  EXPECT_EQ(HostNames(box_.Host("D:\\")), (std::vector<std::string>{"p.ini"}));
  EXPECT_TRUE(fs().WriteProfileString("D:\\p.ini", "S", "B", "b").ok());
  EXPECT_EQ(ModeOf(box_.Host("D:\\p.ini")), ModeOf(box_.Host("C:\\Pikorem.Ini")));
}

TEST_F(PosixFilesTest, AProfileWriteKeepsModeAndLink) {
  box_.WriteFile("D:\\real.ini", "[S]\nA=1\n");
  ASSERT_EQ(::chmod(box_.Host("D:\\real.ini").c_str(), 0640), 0);
  stdfs::create_symlink(box_.Host("D:\\real.ini"), box_.Host("D:\\link.ini"));
  ASSERT_TRUE(fs().WriteProfileString("D:\\link.ini", "S", "A", "2").ok());
  EXPECT_TRUE(stdfs::is_symlink(box_.Host("D:\\link.ini")));
  EXPECT_EQ(box_.ReadFile("D:\\real.ini"), "[S]\nA=2\n");
  EXPECT_EQ(ModeOf(box_.Host("D:\\real.ini")), 0640u);
}

TEST_F(PosixFilesTest, LinksAreFollowedAndBrokenOnesAreFiles) {
  box_.WriteFile("C:\\data\\a.txt", "a");
  stdfs::create_directory_symlink(box_.Host("C:\\data"), box_.Host("C:\\linked"));
  stdfs::create_symlink(box_.Host("C:\\gone"), box_.Host("C:\\broken"));
  EXPECT_TRUE(fs().FolderExists("C:\\linked"));
  EXPECT_TRUE(fs().FileExists("C:\\linked\\a.txt"));
  std::uint64_t v1 = 0, i1 = 0, v2 = 0, i2 = 0;
  ASSERT_TRUE(fs().FolderIdentity("C:\\linked", v1, i1));
  ASSERT_TRUE(fs().FolderIdentity("C:\\data", v2, i2));
  EXPECT_TRUE(v1 == v2 && i1 == i2);

  // A link that leads nowhere is listed as a file, and copying it fails.
  bool listed = false;
  auto search = fs().Search("C:\\");
  DirEntry entry;
  while (search->Next(entry)) {
    if (entry.name == "broken") {
      listed = true;
      EXPECT_EQ(entry.attr, kAttrArchive);
    }
  }
  EXPECT_TRUE(listed);
  EXPECT_TRUE(fs().FileExists("C:\\broken"));
  EXPECT_FALSE(fs().CopyFile("C:\\broken", "E:\\broken").ok());
  EXPECT_FALSE(box_.Exists("E:\\broken"));
}

TEST_F(PosixFilesTest, OnlyRegularFilesAreCopied) {
  ASSERT_EQ(::mkfifo(box_.Host("C:\\fifo").c_str(), 0644), 0);
  EXPECT_FALSE(fs().CopyFile("C:\\fifo", "E:\\fifo").ok());  // and does not wait for a writer
  EXPECT_FALSE(fs().CopyFile("Z:\\dev\\null", "E:\\null").ok());
  EXPECT_EQ(HostNames(box_.Host("E:\\")), std::vector<std::string>{});
}

TEST_F(PosixFilesTest, ReadWholeFileTellsMissingFromFailed) {
  std::string data = "stale";
  EXPECT_EQ(ReadWholeFile(box_.Host("C:\\missing"), data), ReadResult::kMissing);
  EXPECT_EQ(ReadWholeFile(box_.Host("C:\\Pikorem.Ini\\x"), data), ReadResult::kMissing);
  EXPECT_EQ(ReadWholeFile(box_.Host("C:\\"), data), ReadResult::kMissing);
  ASSERT_EQ(::mkfifo(box_.Host("C:\\fifo.ini").c_str(), 0644), 0);
  EXPECT_EQ(ReadWholeFile(box_.Host("C:\\fifo.ini"), data), ReadResult::kFailed);
  EXPECT_EQ(ReadWholeFile(box_.Host("C:\\Pikorem.Ini"), data), ReadResult::kRead);
  EXPECT_NE(data.find("[Drives]"), std::string::npos);
}

}  // namespace
}  // namespace pikorem
