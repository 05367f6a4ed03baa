// What the system relies on from the file services, for every implementation:
// only drive paths and the sandbox, so the same cases run against Win32 too.
#include "support/file_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// The interface's members CopyFile and WriteProfileString, not <windows.h>'s macros.
#undef CopyFile
#undef WriteProfileString
#endif

#include "common/sandbox.h"

namespace pikorem {
namespace {

namespace stdfs = std::filesystem;
using testing::Sandbox;

// The DOS date-time of a host time, computed from the C library's local time.
std::int32_t ExpectedDos(std::time_t t) {
  // Copied at once, since localtime returns storage that a later call may overwrite. Its result is
  // not tested for null, so callers pass ordinary times.
  const std::tm tm = *std::localtime(&t);
  // From the top bits down: years since 1980, month, day, hour, minute, and seconds halved.
  // 2001-09-09 01:46:40 packs 21, 9, 9, 1, 46 and 20 into 0x2B290DD4. There is no range check, so
  // the year must lie within 1980 to 2107.
  return static_cast<std::int32_t>(((tm.tm_year + 1900 - 1980) << 25) | ((tm.tm_mon + 1) << 21) |
                                   (tm.tm_mday << 16) | (tm.tm_hour << 11) | (tm.tm_min << 5) |
                                   (tm.tm_sec / 2));
}

// Keyed by name, so the result is sorted whatever order the search has; a name reported twice
// would show up once.
std::map<std::string, DirEntry> Entries(FileServices& fs, const std::string& dir) {
  std::map<std::string, DirEntry> entries;
  auto search = fs.Search(dir);
  // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The loop below
  // therefore tests the pointer again and a null search gives an empty map.
  EXPECT_NE(search, nullptr);
  DirEntry entry;
  while (search && search->Next(entry)) entries[entry.name] = entry;
  return entries;
}

// The names in `dir` apart from "." and ".." (which a drive root may lack).
std::vector<std::string> Names(FileServices& fs, const std::string& dir) {
  // The map's byte order carries over: ".hidden.txt" comes before "a.jpg", and that before "sub".
  // Callers write their expected lists in this order.
  std::vector<std::string> names;
  for (const auto& [name, entry] : Entries(fs, dir)) {
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

void MakeReadOnly(const Sandbox& box, const std::string& path) {
  // The remove option clears just these three bits and leaves the read bits, so the contents can
  // still be checked afterwards.
  stdfs::permissions(
      box.Host(path),
      stdfs::perms::owner_write | stdfs::perms::group_write | stdfs::perms::others_write,
      stdfs::perm_options::remove);
}

// A file the system treats as hidden: a dot name here, plus the attribute on Windows.
void MakeHidden(const Sandbox& box, const std::string& path) {
#ifdef _WIN32
  // Callers pass a name that starts with a dot, so one set of test files serves both branches.
  SetFileAttributesA(box.Host(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
  (void)box;
  (void)path;
#endif
}

// googletest builds a new fixture for each test, so each starts with its own sandbox. Tests
// prepare and check files through box_ and put their questions to fs(), which works on the same
// drives.
class FileServicesTest : public ::testing::Test {
 protected:
  FileServices& fs() { return box_.fs(); }
  Sandbox box_;
};

TEST_F(FileServicesTest, SearchListsEveryEntryWithAttributesAndTime) {
  const std::time_t when = 1'300'000'000;  // 2011
  box_.WriteFile("C:\\Data\\a.jpg", "1234", when);
  box_.MakeDir("C:\\Data\\sub");
  box_.WriteFile("C:\\Data\\.hidden.txt", "x", when);
  MakeHidden(box_, "C:\\Data\\.hidden.txt");

  const auto entries = Entries(fs(), "C:\\Data");
  // The three entries made above, plus "." and "..".
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(Names(fs(), "C:\\Data"), (std::vector<std::string>{".hidden.txt", "a.jpg", "sub"}));
  const DirEntry& file = entries.at("a.jpg");
  // Compared through a mask, so an implementation may set other attribute bits as well.
  EXPECT_EQ(file.attr & (kAttrDirectory | kAttrHidden | kAttrReadOnly), 0u);
  EXPECT_NE(file.attr & kAttrArchive, 0u);
  EXPECT_EQ(file.time, ExpectedDos(when));
  EXPECT_NE(entries.at("sub").attr & kAttrDirectory, 0u);
  EXPECT_NE(entries.at(".").attr & kAttrDirectory, 0u);
  EXPECT_NE(entries.at("..").attr & kAttrDirectory, 0u);
  EXPECT_NE(entries.at(".hidden.txt").attr & kAttrHidden, 0u);
  // A final backslash names the same folder.
  EXPECT_EQ(Names(fs(), "C:\\Data\\").size(), 3u);
}

TEST_F(FileServicesTest, SearchOfAMissingFolderHasNoEntriesAndSaysWhy) {
  // Three ways to have nothing to list: no such folder, a file where the folder should be, and a
  // drive letter that leads nowhere.
  for (const char* dir : {"C:\\Missing", "C:\\Data\\a.jpg", "Q:\\"}) {
    box_.WriteFile("C:\\Data\\a.jpg", "x");
    auto search = fs().Search(dir);
    // Even a failing search returns an object. The failure shows when Next answers false and
    // status() holds the reason.
    ASSERT_NE(search, nullptr) << dir;
    DirEntry entry;
    EXPECT_FALSE(search->Next(entry)) << dir;
    EXPECT_FALSE(search->status().ok()) << dir;
    EXPECT_FALSE(search->status().message().empty()) << dir;
  }
  auto search = fs().Search("C:\\Data");
  DirEntry entry;
  // Next answers false both at the end and on an error, so the listing is read to its end before
  // status() tells the two apart.
  while (search->Next(entry)) {
  }
  EXPECT_TRUE(search->status().ok()) << search->status().message();
}

TEST_F(FileServicesTest, AttributeQueries) {
  box_.WriteFile("C:\\a.txt", "x");
  box_.WriteFile("C:\\ro.txt", "x");
  MakeReadOnly(box_, "C:\\ro.txt");
  box_.MakeDir("C:\\Dir");

  struct Case {
    const char* path;
    bool valid;
    bool folder;
    bool read_only;
  };
  // The cases cover a lower-case drive letter, a final separator, a drive root, and a path whose
  // parent is missing too.
  for (const Case& c :
       {Case{"C:\\a.txt", true, false, false}, Case{"c:\\a.txt", true, false, false},
        Case{"C:\\ro.txt", true, false, true}, Case{"C:\\Dir", true, true, false},
        Case{"C:\\Dir\\", true, true, false}, Case{"C:\\", true, true, false},
        Case{"C:\\missing.txt", false, false, false},
        Case{"C:\\missing\\a.txt", false, false, false}}) {
    const std::uint32_t attr = fs().Attributes(c.path);
    SCOPED_TRACE(c.path);
    ASSERT_EQ(attr != kAttrInvalid, c.valid);
    EXPECT_EQ(fs().FolderExists(c.path), c.folder);
    EXPECT_EQ(fs().FileExists(c.path), c.valid && !c.folder);
    // kAttrInvalid is a marker and not a set of attributes, so testing single bits of it would
    // mean nothing.
    if (!c.valid) continue;
    EXPECT_EQ((attr & kAttrDirectory) != 0, c.folder);
    EXPECT_EQ((attr & kAttrReadOnly) != 0, c.read_only);
  }
}

TEST_F(FileServicesTest, FileAgeIsTheLocalDosTimeWithinTheDosRange) {
  // An odd second must round down: 41 is kept as 20 steps of two seconds, which reads back as 40.
  const std::time_t in_range = 1'600'000'001;  // odd second: DOS keeps two-second steps
  box_.WriteFile("C:\\new.jpg", "x", in_range);
  box_.WriteFile("C:\\old.jpg", "x", 10 * 86400);                   // 1970
  box_.WriteFile("C:\\late.jpg", "x", std::time_t{4'420'000'000});  // 2110
  box_.MakeDir("C:\\Folder");

  EXPECT_EQ(fs().FileAge("C:\\new.jpg"), ExpectedDos(in_range));
  // One answer, -1, for a time before 1980, a time after 2107, a folder and a missing file; a
  // caller cannot tell them apart by it.
  for (const char* path : {"C:\\old.jpg", "C:\\late.jpg", "C:\\Folder", "C:\\missing.jpg"}) {
    EXPECT_EQ(fs().FileAge(path), -1) << path;
  }
  // Now() is a DOS time of this century's clock.
  EXPECT_GE(fs().Now(), ExpectedDos(in_range));
}

TEST_F(FileServicesTest, CreateFoldersMakesParentsFirst) {
  EXPECT_TRUE(fs().CreateFolders("D:\\a\\b\\c\\").ok());
  EXPECT_TRUE(fs().FolderExists("D:\\a\\b\\c"));
  EXPECT_TRUE(fs().CreateFolders("D:\\a\\b").ok());  // already there
  // These paths name no folder below a drive, so there is nothing to make and the call succeeds.
  for (const char* present : {"D:", "D:\\", "X", ""}) {
    EXPECT_TRUE(fs().CreateFolders(present).ok()) << present;
  }
}

// One walk on every platform: what each call answers, which folders it made
// and which it did not.
TEST_F(FileServicesTest, CreateFoldersFollowsOneRuleOnEveryPlatform) {
  box_.MakeDir("D:\\there");
  // made and not_made are looked up after the call, because the status alone does not prove that a
  // folder was made: "D:\\n\\\\" succeeds and makes nothing.
  struct Case {
    const char* path;
    bool ok;
    std::vector<const char*> made;
    std::vector<const char*> not_made;
  };
  // The cases run in order in one sandbox. Each looks at folders of its own, so what one makes
  // cannot decide the result of another.
  for (const Case& c : {
           Case{"D:\\there\\new", true, {"D:\\there\\new"}, {}},
           Case{"D:\\a\\b\\", true, {"D:\\a", "D:\\a\\b"}, {}},
           // After one final separator is ignored, a path that still ends in
           // one counts as present, made or not.
           Case{"D:\\n\\\\", true, {}, {"D:\\n"}},
           Case{"D:\\there\\\\", true, {"D:\\there"}, {}},
           // A ':' after the drive names nothing; nothing before it is made.
           Case{"D:\\x\\a:b\\c", false, {}, {"D:\\x"}},
       }) {
    const Status made = fs().CreateFolders(c.path);
    EXPECT_EQ(made.ok(), c.ok) << c.path;
    // A message is present exactly when the call fails.
    EXPECT_EQ(made.message().empty(), c.ok) << c.path;
    for (const char* folder : c.made) EXPECT_TRUE(fs().FolderExists(folder)) << c.path;
    // Exists rather than FolderExists, so a stray file of that name would fail the test too.
    for (const char* folder : c.not_made) EXPECT_FALSE(box_.Exists(folder)) << c.path;
  }
}

TEST_F(FileServicesTest, CreateFoldersStopsAtTheFirstFolderItCannotMake) {
  // A plain file in the middle of the path: the walk can get as far as "D:\\a" and no further.
  box_.WriteFile("D:\\a\\file", "x");
  const Status made = fs().CreateFolders("D:\\a\\file\\b\\c");
  EXPECT_FALSE(made.ok());
  EXPECT_FALSE(made.message().empty());
  EXPECT_FALSE(box_.Exists("D:\\a\\file\\b"));
  EXPECT_EQ(box_.ReadFile("D:\\a\\file"), "x");
}

// The working directory belongs to the whole process, so it is saved and put back even when an
// assertion ends the test early. This destructor runs before box_ is destroyed, so the process has
// left the sandbox by then.
class WorkingFolderTest : public FileServicesTest {
 protected:
  WorkingFolderTest() : saved_(stdfs::current_path()) {}
  ~WorkingFolderTest() override { stdfs::current_path(saved_); }
  stdfs::path saved_;
};

TEST_F(WorkingFolderTest, CurrentDirHasNoFinalBackslashExceptAtTheRoot) {
  box_.MakeDir("D:\\x\\y");
  struct Case {
    const char* set;
    const char* read;
  };
  // A final separator given to SetCurrentDir does not come back, except for the root, where it is
  // part of the name.
  for (const Case& c : {Case{"D:\\", "D:\\"}, Case{"D:\\x", "D:\\x"},
                        Case{"D:\\x\\y\\", "D:\\x\\y"}, Case{"d:\\x", "D:\\x"}}) {
    ASSERT_TRUE(fs().SetCurrentDir(c.set).ok()) << c.set;
    const std::string current = fs().CurrentDir();
    // Drive letters may come back in either case.
    ASSERT_EQ(current.size(), std::string(c.read).size()) << c.set;
    // Just the letter is compared without regard to case; the rest must match exactly.
    EXPECT_EQ(std::toupper(static_cast<unsigned char>(current[0])), c.read[0]);
    EXPECT_EQ(current.substr(1), std::string(c.read).substr(1)) << c.set;
  }
  const Status missing = fs().SetCurrentDir("D:\\missing");
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.message().empty());
  // The last call that succeeded set "d:\\x", and the failed one must not have moved the process.
  EXPECT_EQ(fs().CurrentDir().substr(1), ":\\x");  // unchanged
}

TEST_F(FileServicesTest, CopyKeepsContentsAndTheExactLastWriteTime) {
  std::string data(3 << 20, '\0');
  // i * 7 repeats every 256 bytes, so by itself it would make all 4,096-byte blocks alike. Adding
  // i / 4096 shifts each block by one: byte 0 is 0 and byte 4,096 is 1. A block repeated or put in
  // its neighbour's place then changes the contents.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 4096);
  box_.WriteFile("C:\\src\\big.bin", data);
  box_.WriteFile("C:\\src\\empty.bin", "");
  // A time with a fraction of a second that every file system here can hold.
  const auto when = stdfs::last_write_time(box_.Host("C:\\src\\big.bin")) -
                    std::chrono::hours(24 * 400) + std::chrono::nanoseconds(123'456'700);
  // The fraction added is a whole number of 100-nanosecond steps, the unit of Win32 file times.
  stdfs::last_write_time(box_.Host("C:\\src\\big.bin"), when);
  // What the source holds now: the C++ library of MinGW sets whole seconds only.
  const auto held = stdfs::last_write_time(box_.Host("C:\\src\\big.bin"));
  box_.MakeDir("E:\\dst");

  ASSERT_TRUE(fs().CopyFile("C:\\src\\big.bin", "E:\\dst\\big.bin").ok());
  ASSERT_TRUE(fs().CopyFile("C:\\src\\empty.bin", "E:\\dst\\empty.bin").ok());
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 3 MiB.
  EXPECT_TRUE(box_.ReadFile("E:\\dst\\big.bin") == data);
  EXPECT_EQ(box_.ReadFile("E:\\dst\\empty.bin"), "");
  EXPECT_EQ(stdfs::last_write_time(box_.Host("E:\\dst\\big.bin")), held);
  EXPECT_EQ(fs().FileAge("E:\\dst\\big.bin"), fs().FileAge("C:\\src\\big.bin"));
  // The listing also shows that the copy left no temporary file beside its targets.
  EXPECT_EQ(Names(fs(), "E:\\dst"), (std::vector<std::string>{"big.bin", "empty.bin"}));
}

TEST_F(FileServicesTest, CopyKeepsTheReadOnlyAttribute) {
  box_.WriteFile("C:\\ro.txt", "x");
  MakeReadOnly(box_, "C:\\ro.txt");
  ASSERT_TRUE(fs().CopyFile("C:\\ro.txt", "E:\\ro.txt").ok());
  EXPECT_NE(fs().Attributes("E:\\ro.txt") & kAttrReadOnly, 0u);
  EXPECT_EQ(fs().Attributes("E:\\ro.txt") & kAttrDirectory, 0u);
}

TEST_F(FileServicesTest, CopyReplacesAnExistingTarget) {
  box_.WriteFile("C:\\a.txt", "new contents", 1'500'000'000);
  box_.WriteFile("E:\\t\\a.txt", "old", 1'400'000'000);
  ASSERT_TRUE(fs().CopyFile("C:\\a.txt", "E:\\t\\a.txt").ok());
  EXPECT_EQ(box_.ReadFile("E:\\t\\a.txt"), "new contents");
  // The target takes the source's time, neither its own old one nor the moment of the copy.
  EXPECT_EQ(box_.ModTime("E:\\t\\a.txt"), 1'500'000'000);
  EXPECT_EQ(Names(fs(), "E:\\t"), (std::vector<std::string>{"a.txt"}));
}

// Every failing copy leaves the previous target as it was and nothing beside
// it, and says why.
TEST_F(FileServicesTest, FailingCopiesLeaveThePreviousTargetIntact) {
  box_.WriteFile("C:\\src.txt", "new");
  box_.MakeDir("C:\\folder");
  box_.WriteFile("E:\\t\\ro.txt", "old read-only");
  // Made read-only after writing; the other way round, the write itself could fail.
  MakeReadOnly(box_, "E:\\t\\ro.txt");
  box_.WriteFile("E:\\t\\.hidden.txt", "old hidden");
  MakeHidden(box_, "E:\\t\\.hidden.txt");
  box_.WriteFile("E:\\t\\kept.txt", "old kept");
  box_.MakeDir("E:\\t\\dir.txt");

  struct Case {
    const char* source;
    const char* target;
  };
  for (const Case& c : {
#ifdef _WIN32
           // The hidden attribute is a user's on Windows only (POSIX: CopyReplacesADotName).
           Case{"C:\\src.txt", "E:\\t\\.hidden.txt"},
#endif
           Case{"C:\\src.txt", "E:\\t\\ro.txt"}, Case{"C:\\src.txt", "E:\\t\\dir.txt"},
           Case{"C:\\missing.txt", "E:\\t\\kept.txt"}, Case{"C:\\folder", "E:\\t\\kept.txt"},
           Case{"C:\\src.txt", "E:\\missing\\x.txt"}}) {
    // The causes are a read-only target, a folder in the target's place, a missing source, a
    // folder as the source and a missing target folder. Every one must give a nonzero code and a
    // message.
    const Status copied = fs().CopyFile(c.source, c.target);
    EXPECT_FALSE(copied.ok()) << c.source << " -> " << c.target;
    EXPECT_NE(copied.code(), 0) << c.source << " -> " << c.target;
    EXPECT_FALSE(copied.message().empty()) << c.source << " -> " << c.target;
  }
  // Checked once after the loop, so damage done by any of the cases shows here.
  EXPECT_EQ(box_.ReadFile("E:\\t\\ro.txt"), "old read-only");
  EXPECT_EQ(box_.ReadFile("E:\\t\\.hidden.txt"), "old hidden");
  EXPECT_EQ(box_.ReadFile("E:\\t\\kept.txt"), "old kept");
  EXPECT_TRUE(fs().FolderExists("E:\\t\\dir.txt"));
  EXPECT_EQ(Names(fs(), "E:\\t"),
            (std::vector<std::string>{".hidden.txt", "dir.txt", "kept.txt", "ro.txt"}));
  // CopyFile does not make the folder its target needs.
  EXPECT_FALSE(box_.Exists("E:\\missing"));
}

TEST_F(FileServicesTest, WriteTextFileReplacesInOneStepOrNotAtAll) {
  ASSERT_TRUE(fs().WriteTextFile("E:\\log.txt", "first\n").ok());
  EXPECT_EQ(box_.ReadFile("E:\\log.txt"), "first\n");
  // Much longer than the first text, and again expected to replace it rather than be appended.
  ASSERT_TRUE(fs().WriteTextFile("E:\\log.txt", std::string(3 << 20, 'x')).ok());
  EXPECT_EQ(box_.ReadFile("E:\\log.txt").size(), 3u << 20);

  box_.MakeDir("E:\\dir.txt");
  // A folder in the file's place, a missing parent, and a drive letter that leads nowhere.
  for (const char* path : {"E:\\dir.txt", "E:\\missing\\log.txt", "Q:\\log.txt"}) {
    const Status written = fs().WriteTextFile(path, "text");
    EXPECT_FALSE(written.ok()) << path;
    EXPECT_FALSE(written.message().empty()) << path;
  }
  EXPECT_TRUE(fs().FolderExists("E:\\dir.txt"));
  // Neither the successful writes nor the failed ones may leave a temporary file behind.
  EXPECT_EQ(Names(fs(), "E:\\"), (std::vector<std::string>{"dir.txt", "log.txt"}));
}

TEST_F(FileServicesTest, SyncSucceedsOnAMappedDrive) {
  box_.WriteFile("E:\\a.txt", "x");
  // Sync takes a folder as well as a single file.
  EXPECT_TRUE(fs().Sync("E:\\").ok());
  EXPECT_TRUE(fs().Sync("E:\\a.txt").ok());
}

// One holder at a time, in this process or another (concurrent_runs_test).
TEST_F(FileServicesTest, AFolderLockHasOneHolder) {
  box_.MakeDir("E:\\Backup");
  LockAttempt first = fs().LockFolder("E:\\Backup");
  ASSERT_TRUE(first.lock) << first.status.message();
  // The final separator names the same folder, so this must meet the first lock. Both attempts
  // come from one process, so the lock has to keep out its own process as well.
  const LockAttempt second = fs().LockFolder("E:\\Backup\\");
  EXPECT_FALSE(second.lock);
  // Tells a folder that is in use from one that cannot be locked at all, such as the missing one
  // below.
  EXPECT_TRUE(second.held_elsewhere);
  // A backup that finds the lock file copies it like any file.
  EXPECT_TRUE(fs().FileExists(std::string("E:\\Backup\\") + kLockFileName));
  // Done while the lock is still held, so holding it must not stop others from reading the file.
  EXPECT_TRUE(fs().CopyFile(std::string("E:\\Backup\\") + kLockFileName, "D:\\lock").ok());
  // Destroying the lock object releases the folder. The lock taken on the next line is a temporary
  // and is released again at the end of that statement.
  first.lock.reset();
  EXPECT_TRUE(fs().LockFolder("E:\\Backup").lock);

  const LockAttempt missing = fs().LockFolder("E:\\Missing");
  EXPECT_FALSE(missing.lock);
  EXPECT_FALSE(missing.held_elsewhere);
  EXPECT_FALSE(missing.status.ok());
}

// A folder below a held one, reached as the writes reach it: there, missing
// on the way, a file in the way, a link on the way (POSIX), or the held folder
// itself.
TEST_F(FileServicesTest, FoldersBelowAHeldOneAreReachedWithoutALink) {
  box_.MakeDir("E:\\Backup\\A\\B");
  box_.WriteFile("E:\\Backup\\File", "x");
  box_.MakeDir("E:\\Elsewhere\\B");
  std::error_code no_link;
  // The error_code overload does not throw, so where links cannot be made the test skips the link
  // case and still runs the others.
  stdfs::create_directory_symlink(box_.Host("E:\\Elsewhere"), box_.Host("E:\\Backup\\Link"),
                                  no_link);
  const bool links = !no_link;
  const LockAttempt held = fs().LockFolder("E:\\Backup");
  ASSERT_TRUE(held.lock) << held.status.message();
  // There are three outcomes: success with a folder, success with a null pointer when nothing is
  // there, and failure for a link. A missing part and a file in the way both belong to the second
  // and are not errors.
  const struct {
    const char* folder;
    bool there;
    bool link;  // fails for a link on the way
  } kCases[] = {
      {"E:\\Backup\\A\\B", true, false},
      {"E:\\Backup\\A\\B\\", true, false},
      {"E:\\Backup\\Missing\\B", false, false},
      {"E:\\Backup\\File\\B", false, false},
      {"E:\\Backup", true, false},
      {"E:\\Backup\\Link\\B", false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.folder);
    if (c.link && !links) continue;
    // Declared inside the loop so that a folder reached by one case cannot satisfy the next.
    std::unique_ptr<ReachedFolder> reached;
    const Status status = fs().ReachFolderBelow(*held.lock, c.folder, reached);
    EXPECT_EQ(status.ok(), !c.link) << status.message();
    if (c.link) {
      EXPECT_EQ(status.message(), LinkInDestinationReason());
    }
    EXPECT_EQ(reached != nullptr, c.there);
  }
}

// The questions asked of a reached folder: the same answers as by path, by
// the entry's name; a link put in the folder's place afterwards is not read
// through (POSIX): the folder reached answers, wherever it has gone.
TEST_F(FileServicesTest, AReachedFolderAnswersByName) {
  const std::time_t t = 1600000000;
  box_.WriteFile("E:\\Backup\\A\\x.jpg", "x", t);
  box_.MakeDir("E:\\Backup\\A\\sub");
  const LockAttempt held = fs().LockFolder("E:\\Backup");
  ASSERT_TRUE(held.lock) << held.status.message();
  std::unique_ptr<ReachedFolder> reached;
  ASSERT_TRUE(fs().ReachFolderBelow(*held.lock, "E:\\Backup\\A", reached).ok());
  ASSERT_NE(reached, nullptr);
  // Ends in a separator, so its length is where the entry's name starts in a full path: it has 12
  // characters, and the path from index 12 on is "x.jpg".
  const std::string folder = "E:\\Backup\\A\\";
  const struct { const char* name; } kCases[] = {{"x.jpg"}, {"X.JPG"}, {"missing.jpg"}, {"sub"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + c.name;
    // Compared with the answer by path and not with a fixed value, because whether "X.JPG" finds
    // "x.jpg" depends on the file system.
    EXPECT_EQ(fs().FileExistsIn(*reached, path, folder.size()), fs().FileExists(path));
    EXPECT_EQ(fs().FileAgeIn(*reached, path, folder.size()), fs().FileAge(path));
  }
  const std::int32_t age = fs().FileAge(folder + "x.jpg");
  // With -1 here, the comparison after the swap could pass without any file having been read.
  ASSERT_NE(age, -1);
#ifndef _WIN32
  // 1,000 seconds later, so the DOS time differs and reading through the link would be noticed.
  // y.jpg exists in this folder alone for the same purpose.
  box_.WriteFile("E:\\Elsewhere\\x.jpg", "newer", t + 1000);
  box_.WriteFile("E:\\Elsewhere\\y.jpg", "y", t);
  // The folder is moved first and the link then takes its old name. From here on the path leads to
  // Elsewhere, while reached must still stand for the moved folder.
  stdfs::rename(box_.Host("E:\\Backup\\A"), box_.Host("E:\\Backup\\Away"));
  stdfs::create_directory_symlink(box_.Host("E:\\Elsewhere"), box_.Host("E:\\Backup\\A"));
  EXPECT_EQ(fs().FileAgeIn(*reached, folder + "x.jpg", folder.size()), age);
  EXPECT_FALSE(fs().FileExistsIn(*reached, folder + "y.jpg", folder.size()));
#endif
}

TEST_F(FileServicesTest, DrivesListsTheSandboxLettersInOrder) {
  const std::vector<std::string> drives = fs().Drives();
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  // Looked up one by one, so the sandbox may offer further letters without failing the test.
  for (const char* letter : {"C:", "D:", "E:"}) {
    EXPECT_NE(std::find(drives.begin(), drives.end(), letter), drives.end()) << letter;
  }
}

TEST_F(FileServicesTest, ExecutablePathIsADrivePath) {
  const std::string exe = fs().ExecutablePath();
  // The shortest file path on a drive, such as "C:\\x", has four characters.
  ASSERT_GE(exe.size(), 4u);
  EXPECT_EQ(exe.substr(1, 2), ":\\");
  EXPECT_TRUE(fs().FileExists(exe));
}

TEST_F(FileServicesTest, NativePathsRoundTrip) {
  box_.MakeDir("D:\\x\\y");
  const std::string native = fs().ToNativePath("D:\\x\\y");
  ASSERT_FALSE(native.empty());
  // The drive letter is left out of the comparison; what follows it must come back unchanged.
  EXPECT_EQ(fs().FromNativePath(native).substr(1), ":\\x\\y");
}

TEST_F(FileServicesTest, FolderIdentityTellsFoldersApart) {
  box_.MakeDir("C:\\a");
  box_.MakeDir("C:\\b");
  std::uint64_t volume_a = 0, id_a = 0, volume_b = 0, id_b = 0, volume_c = 0, id_c = 0;
  ASSERT_TRUE(fs().FolderIdentity("C:\\a", volume_a, id_a));
  ASSERT_TRUE(fs().FolderIdentity("C:\\b", volume_b, id_b));
  // The same folder by a detour through ".." and with a final separator must give the same
  // identity.
  ASSERT_TRUE(fs().FolderIdentity("C:\\a\\..\\a\\", volume_c, id_c));
  // Volume and id count as a pair, since an id by itself is unique only within its volume.
  EXPECT_FALSE(volume_a == volume_b && id_a == id_b);
  EXPECT_TRUE(volume_a == volume_c && id_a == id_c);
  EXPECT_FALSE(fs().FolderIdentity("C:\\missing", volume_c, id_c));
}

// Profile files through the services: the rules every caller relies on.
class ProfileServicesTest : public FileServicesTest {
 protected:
  // The default is a text that none of the files contain, so a missing key can be told from one
  // whose value is empty.
  std::string Read(const char* section, const char* key) {
    return fs().ReadProfileString("C:\\cfg\\p.ini", section, key, "<default>");
  }
};

TEST_F(ProfileServicesTest, ReadsValuesByTheWin32Rules) {
  // Longer than a read returns: of these 3,000 characters, the first 2,047 are expected back.
  std::string long_value(3000, 'v');
  box_.WriteFile("C:\\cfg\\p.ini",
                 "[Source]\r\nDir = C:\\My Documents  \r\nEmpty=\r\n[ext]\r\nImage=.jpg,.gif\r\n"
                 "Long=" +
                     long_value + "\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  };
  // Section and key match in any case, and spaces around the value are dropped. Image is asked for
  // under Source too, where it must not be found, because a key counts only within its own
  // section.
  for (const Case& c :
       {Case{"Source", "Dir", "C:\\My Documents"}, Case{"SOURCE", "dir", "C:\\My Documents"},
        Case{"Source", "Empty", ""}, Case{"Ext", "IMAGE", ".jpg,.gif"},
        Case{"Source", "Image", "<default>"}, Case{"Missing", "Dir", "<default>"},
        Case{"Ext", "Long", long_value.substr(0, 2047)}}) {
    EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;
  }
  EXPECT_EQ(fs().ReadProfileString("C:\\cfg\\missing.ini", "Source", "Dir", "fallback"),
            "fallback");
}

TEST_F(ProfileServicesTest, WritesCreateReplaceAndKeepTheRest) {
  box_.MakeDir("C:\\cfg");
  // The file does not exist yet, just its folder, so this first write has to create it.
  ASSERT_TRUE(fs().WriteProfileString("C:\\cfg\\p.ini", "Source", "Dir", "C:\\My Documents").ok());
  EXPECT_EQ(Read("Source", "Dir"), "C:\\My Documents");

  box_.WriteFile("C:\\cfg\\p.ini",
                 "; settings\r\n[Source]\r\nDir=old\r\nOther=1\r\n[Keep]\r\nK=v\r\n");
  // The different case must still find the existing line. Had the write added a second key
  // instead, "old" would still be in the text checked at the end.
  ASSERT_TRUE(fs().WriteProfileString("C:\\cfg\\p.ini", "source", "DIR", "new").ok());
  ASSERT_TRUE(fs().WriteProfileString("C:\\cfg\\p.ini", "Source", "Added", "a").ok());
  ASSERT_TRUE(fs().WriteProfileString("C:\\cfg\\p.ini", "Dest", "Dir", "E:\\Backup").ok());
  ASSERT_TRUE(fs().WriteProfileString("C:\\cfg\\p.ini", "Dest", "Empty", "").ok());
  EXPECT_EQ(Read("Source", "Dir"), "new");
  EXPECT_EQ(Read("Source", "Other"), "1");
  EXPECT_EQ(Read("Source", "Added"), "a");
  EXPECT_EQ(Read("Keep", "K"), "v");
  EXPECT_EQ(Read("Dest", "Dir"), "E:\\Backup");
  EXPECT_EQ(Read("Dest", "Empty"), "");
  const std::string text = box_.ReadFile("C:\\cfg\\p.ini");
  EXPECT_EQ(text.find("; settings\r\n"), 0u);
  // A new key goes into its own section, ahead of the next section's header, not to the end of the
  // file.
  EXPECT_LT(text.find("Added=a"), text.find("[Keep]"));
  EXPECT_EQ(text.find("old"), std::string::npos);
}

TEST_F(ProfileServicesTest, RefusedWritesChangeNothing) {
  box_.WriteFile("C:\\cfg\\p.ini", "[Source]\r\nDir=old\r\n");
  box_.WriteFile("C:\\cfg\\ro.ini", "[Source]\r\nDir=old\r\n");
  MakeReadOnly(box_, "C:\\cfg\\ro.ini");
  // Written as it stands, a value with a line break would put its second half on a line of its
  // own, where it would be read as another entry. The write is refused as a whole.
  const Status refused = fs().WriteProfileString("C:\\cfg\\p.ini", "Source", "Dir", "two\r\nlines");
  EXPECT_FALSE(refused.ok());
  EXPECT_FALSE(refused.message().empty());
  EXPECT_FALSE(fs().WriteProfileString("C:\\cfg\\p.ini", "Source", "Dir", "line\nbreak").ok());
  EXPECT_FALSE(fs().WriteProfileString("C:\\cfg\\ro.ini", "Source", "Dir", "new").ok());
  EXPECT_FALSE(fs().WriteProfileString("C:\\missing\\p.ini", "Source", "Dir", "new").ok());
  EXPECT_EQ(box_.ReadFile("C:\\cfg\\p.ini"), "[Source]\r\nDir=old\r\n");
  EXPECT_EQ(box_.ReadFile("C:\\cfg\\ro.ini"), "[Source]\r\nDir=old\r\n");
  // A missing folder is not created for the sake of a profile file.
  EXPECT_FALSE(box_.Exists("C:\\missing"));
  // The refused writes must not leave a half-written file next to the originals either.
  EXPECT_EQ(Names(fs(), "C:\\cfg"), (std::vector<std::string>{"p.ini", "ro.ini"}));
}

}  // namespace
}  // namespace pikorem
