// The history file: records written whole by several writers at once, read
// back after a writer was killed in the middle of one, where it lives.
#include "history/run_history.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#endif

#include "common/sandbox.h"
#include "common/scoped_env.h"
#include "engine/sys_text.h"
#include "history/history_fixture.h"
#include "support/file_services.h"

namespace pikorem {
namespace {

using testing::Sandbox;
using testing::SomeRecord;

// Tabs part the fields and a line end closes the record, so a destination holding them must be
// written in another form and turned back on reading. The literal `%20` has to return as those
// three characters, not as a blank.
TEST(RecordLine, EveryFieldComesBack) {
  struct Case {
    const char* what;
    RunRecord record;
  };
  RunRecord odd = SomeRecord();
  odd.destination = "E:\\写真\tの%20控え\r\n";
  odd.log_file = "20270103-193000-done.log";
  odd.trigger = RunTrigger::kSchedule;
  odd.summary.numbered = 4;
  odd.summary.not_copied = 5;
  odd.summary.unreadable_folders = 6;
  odd.summary.missing_sources = 7;
  odd.summary.stopped = true;
  odd.summary.destination_full = true;
  odd.summary.reached = odd.summary.handled + 40;  // stopped past entries never begun
  odd.end = RunEnd::kStopped;
  odd.exit_status = 3;
  RunRecord refused = SomeRecord(0, RunEnd::kRefused, 0, 0);
  refused.exit_status = 2;
  refused.destination.clear();
  for (const Case& c : {Case{"plain", SomeRecord()}, Case{"every field and odd bytes", odd},
                        Case{"nothing but a refusal", refused}}) {
    const std::string line = RecordLine(c.record);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << c.what;  // one line
    RunRecord back;
    // ParseRecordLine takes the line without its line end, hence the cut of one character.
    ASSERT_TRUE(ParseRecordLine(line.substr(0, line.size() - 1), back)) << c.what << ": " << line;
    EXPECT_EQ(back.started, c.record.started) << c.what;
    EXPECT_EQ(back.ended, c.record.ended) << c.what;
    EXPECT_EQ(back.trigger, c.record.trigger) << c.what;
    EXPECT_EQ(back.destination, c.record.destination) << c.what;
    EXPECT_EQ(back.summary, c.record.summary) << c.what;
    EXPECT_EQ(back.end, c.record.end) << c.what;
    EXPECT_EQ(back.exit_status, c.record.exit_status) << c.what;
    EXPECT_EQ(back.log_file, c.record.log_file) << c.what;
  }
}

// Pins the stored format, which files already on disk follow. The times are UTC: 1799004600 is
// 19:30:00, and the end 62 seconds later is 19:31:02. An empty log name still writes its `log=`
// field.
TEST(RecordLine, APersonCanReadIt) {
  EXPECT_EQ(RecordLine(SomeRecord()),
            "2027-01-03T19:30:00Z\t2027-01-03T19:31:02Z\tconsole\tdone\texit=0\tfound=123\t"
            "handled=123\tcopied=120\tcurrent=3\tnumbered=0\tnot_copied=0\tfailed=0\t"
            "unread_folders=0\tmissing_sources=0\tunread_entries=0\tuncleared_folders=0\t"
            "bytes=123456789\tms=61800\tstopped=0\tfull=0\t"
            "dest=E:\\Backup\tlog=\n");
}

// A writer can stop after any byte, so a shortened line must not pass for a record with fewer
// fields. The longest part tried lacks just the final `=` and is refused as well.
TEST(RecordLine, APartOfALineIsNoRecord) {
  const std::string line = RecordLine(SomeRecord());
  RunRecord record;
  // Cut anywhere before its end (the line end itself aside), it is refused.
  for (std::size_t size = 0; size + 1 < line.size(); ++size) {
    const std::string part = line.substr(0, size);
    if (part.ends_with("log=")) continue;  // the log's name may be empty
    EXPECT_FALSE(ParseRecordLine(part, record)) << part;
  }
}

class RunHistoryTest : public ::testing::Test {
 protected:
  Sandbox box;
  const std::string folder = "C:\\PikoremHistory";
  // Declared last because it is built from box and folder, and members are made in the order they
  // are declared.
  RunHistory history{box.fs(), folder};
};

TEST_F(RunHistoryTest, NoFileIsNoRunYet) {
  // Starts as a failure, so ok() afterwards shows that Read itself set it: a file that is not
  // there yet counts as an empty history, not as an error.
  Status status = Status::Failure(1, "not set");
  EXPECT_TRUE(history.Read(&status).empty());
  EXPECT_TRUE(status.ok()) << status.message();
}

TEST_F(RunHistoryTest, RecordsComeBackOldestFirstAndTheFileIsOneLineARun) {
  ASSERT_TRUE(history.Append(SomeRecord(100)).ok());
  RunHistory other(box.fs(), folder);  // a second program
  ASSERT_TRUE(other.Append(SomeRecord(200, RunEnd::kFailed, 1, 2)).ok());
  // Read through the first object, which did not write the second record: what it returns has to
  // come from the file, not from what it appended itself.
  const std::vector<RunRecord> records = history.Read();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].started, 100);
  EXPECT_EQ(records[1].started, 200);
  EXPECT_EQ(records[1].summary.failed, 2u);
  EXPECT_EQ(box.ReadFile("C:\\PikoremHistory\\history.txt"),
            RecordLine(SomeRecord(100)) + RecordLine(SomeRecord(200, RunEnd::kFailed, 1, 2)));
}

TEST_F(RunHistoryTest, ATornLastLineIsSkippedAndCutOffByTheNextWriter) {
  const std::string whole = RecordLine(SomeRecord(100));
  // Fifty characters are two times of 20 with a tab after each, then `console` and its tab: the
  // piece stops before the end word and has no line end.
  const std::string torn = RecordLine(SomeRecord(200)).substr(0, 50);
  box.WriteFile("C:\\PikoremHistory\\history.txt", whole + torn);
  std::vector<RunRecord> records = history.Read();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].started, 100);

  // The torn piece has no line end, so a record put straight after it would share its line and be
  // lost to the reader. Append therefore drops the piece first, and the file holds exactly the two
  // whole lines.
  ASSERT_TRUE(history.Append(SomeRecord(300)).ok());
  records = history.Read();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].started, 300);
  EXPECT_EQ(box.ReadFile("C:\\PikoremHistory\\history.txt"), whole + RecordLine(SomeRecord(300)));
}

// Unlike a torn tail, this line is complete, so it does not affect its neighbours: the reader
// passes over it and goes on to the next.
TEST_F(RunHistoryTest, ALineItCannotReadIsSkippedAndTheOthersStay) {
  box.WriteFile("C:\\PikoremHistory\\history.txt",
                RecordLine(SomeRecord(100)) + "written by hand\n" + RecordLine(SomeRecord(200)));
  EXPECT_EQ(history.Read().size(), 2u);
}

TEST_F(RunHistoryTest, WritersAtTheSameMomentEachAddWholeRecords) {
  constexpr int kWriters = 8;
  constexpr int kEach = 50;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      RunHistory mine(box.fs(), folder);  // a file of its own opened each time
      for (int i = 0; i < kEach; ++i) {
        RunRecord record = SomeRecord(w * 1000 + i);
        // Ties the text to the writer: writer 3 starts its records at 3000 to 3049 and fills 311
        // bytes with `d`. The lengths differ between writers, so mixed or overlapping writes would
        // show as a wrong length or letter below.
        record.destination = std::string(200 + w * 37, static_cast<char>('a' + w));
        EXPECT_TRUE(mine.Append(record).ok());
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::vector<RunRecord> records = history.Read();
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kWriters * kEach));
  for (const RunRecord& record : records) {
    // i stays below 50, so the division by 1000 gives the writer's number back.
    const int w = static_cast<int>(record.started / 1000);
    EXPECT_EQ(record.destination, std::string(200 + w * 37, static_cast<char>('a' + w)));
  }
}

TEST_F(RunHistoryTest, AFolderThatCannotBeMadeIsAFailureNotAnError) {
  box.WriteFile("C:\\Blocked", "a file where the folder would be");
  RunHistory blocked(box.fs(), "C:\\Blocked\\History");
  EXPECT_FALSE(blocked.Append(SomeRecord()).ok());
  Status status;
  // An empty list is all that is asked of Read here; what the status says is left open.
  EXPECT_TRUE(blocked.Read(&status).empty());
}

TEST(RunHistory, AFolderAndADestinationWithJapaneseNames) {
  Sandbox box;
  const std::string folder = "C:\\" + testing::Sys("写真の控え") + "\\" + testing::Sys("履歴");
  // Where the core's texts are in a code page without these characters.
  if (folder.find('?') != std::string::npos) GTEST_SKIP() << "the code page cannot spell them";
  RunHistory history(box.fs(), folder);
  RunRecord record = SomeRecord();
  record.destination = "E:\\" + testing::Sys("バックアップ先");
  ASSERT_TRUE(history.Append(record).ok());
  ASSERT_TRUE(RunHistory(box.fs(), folder).Append(SomeRecord(200)).ok());
  const std::vector<RunRecord> records = history.Read();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].destination, record.destination);
}

// The folder is the settings file's path with its extension replaced by `History`, so two settings
// files in one folder keep separate histories.
TEST(HistoryFolder, BesideTheSettingsFileNamedAfterIt) {
  Sandbox box;
  EXPECT_EQ(HistoryFolder(box.fs(), "C:\\Tools\\Pikorem.Ini"), "C:\\Tools\\PikoremHistory");
  EXPECT_EQ(HistoryFolder(box.fs(), "D:\\Backup2.ini"), "D:\\Backup2History");
}

#ifndef _WIN32

// Both variables hold host paths, while the file services answer in drive form. A settings file in
// `pikorem` below the config folder sends the history to `pikorem` below the state folder, without
// the `History` ending. The test does not make C:\state itself.
TEST(HistoryFolder, TheInstalledProgramsKeepItInTheUsersStateFolder) {
  Sandbox box;
  box.MakeDir("C:\\config\\pikorem");
  testing::ScopedEnv config("XDG_CONFIG_HOME", box.Host("C:\\config"));
  testing::ScopedEnv state("XDG_STATE_HOME", box.Host("C:\\state"));
  EXPECT_EQ(HistoryFolder(box.fs(), "C:\\config\\pikorem\\Pikorem.Ini"), "C:\\state\\pikorem");
  // A file named with --ini elsewhere keeps its history beside it.
  EXPECT_EQ(HistoryFolder(box.fs(), "C:\\other\\Pikorem.Ini"), "C:\\other\\PikoremHistory");
}

TEST_F(RunHistoryTest, AWriterKilledInTheMiddleOfARecordLeavesTheOthersWhole) {
  ASSERT_TRUE(history.Append(SomeRecord(100)).ok());
  ASSERT_TRUE(history.Append(SomeRecord(200)).ok());
  const std::string file = box.Host("C:\\PikoremHistory\\history.txt");
  const auto before = std::filesystem::file_size(file);
  // A record so long that writing it takes a while: the writer is killed once
  // some of it has reached the file.
  const pid_t child = ::fork();
  // After the fork two processes run this test body. The child must stay in the block below until
  // it is killed, or it would go on with the parent's checks.
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunRecord huge = SomeRecord(300);
    huge.destination.assign(std::size_t{32} << 20, 'x');
    // Appends without end, so the writer is still busy whenever the parent sees the file grow,
    // even if one record is written quickly.
    for (;;) (void)history.Append(huge);
  }
  while (std::filesystem::file_size(file) <= before + 4096) std::this_thread::yield();
  ::kill(child, SIGKILL);
  // The wait is needed before reading: once it returns the child has ended, so it can add nothing
  // more and its open files are closed.
  int status = 0;
  ::waitpid(child, &status, 0);

  std::vector<RunRecord> records = history.Read();
  // At least two, not exactly: the child may have finished some of its huge records before the
  // kill, and those are valid.
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].started, 100);
  EXPECT_EQ(records[1].started, 200);
  ASSERT_TRUE(history.Append(SomeRecord(400)).ok());
  records = history.Read();
  EXPECT_EQ(records.back().started, 400);
  // Whatever the child left unfinished is gone. With 3 records in all it completed none, so 200
  // stands before 400; with more, its last whole record, 300, does.
  EXPECT_EQ(records[records.size() - 2].started, records.size() == 3 ? 200 : 300);
}

TEST_F(RunHistoryTest, AFullDiskTakesNoRecordAndLeavesTheOthersAsTheyWere) {
  // A small file system of its own (mounting needs root; without it the test
  // is skipped).
  const std::string disk = box.root() + "/f";
  std::filesystem::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  }
  // Unmounts on every way out of the test, failed assertions included. As a local it is destroyed
  // before the fixture's box, so the mount is gone when the sandbox is taken down; MNT_DETACH
  // works even with a file still open there.
  struct Unmount {
    std::string folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
  } unmount{disk};
  // Gives the sandbox a drive F: on the small file system; the new mapping is in the settings file
  // first and takes effect with ApplySettings.
  ASSERT_TRUE(box.fs().WriteProfileString(box.SettingsFile(), "Drives", "F", disk).ok());
  box.fs().ApplySettings(box.SettingsFile());
  RunHistory full(box.fs(), "F:\\History");
  ASSERT_TRUE(full.Append(SomeRecord(100)).ok());
  ASSERT_TRUE(full.Append(SomeRecord(200)).ok());
  const std::string file = disk + "/History/history.txt";
  const auto before = std::filesystem::file_size(file);
  {
    // The rest of the disk taken by another file.
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    // The condition does the work. The flush makes each block reach the disk at once; without it
    // the stream could hold blocks in its buffer and report the full disk late.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  RunRecord big = SomeRecord(300);
  // The last page of history.txt may still have room, so a first part of these 40000 bytes can
  // reach the file before the space ends. The size check below demands that such a part is taken
  // back.
  big.destination.assign(40000, 'x');
  const Status appended = full.Append(big);
  EXPECT_FALSE(appended.ok());
  EXPECT_EQ(appended.code(), ENOSPC) << appended.message();
  EXPECT_EQ(std::filesystem::file_size(file), before);
  const std::vector<RunRecord> records = full.Read();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].started, 200);
}

// The same demand as for threads, but a lock held inside one process would not be enough here: the
// programs share nothing except the file.
TEST_F(RunHistoryTest, SeveralProgramsAtOnceEachAddWholeRecords) {
  constexpr int kPrograms = 4;
  constexpr int kEach = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kPrograms; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RunHistory mine(box.fs(), folder);
      for (int i = 0; i < kEach; ++i) {
        RunRecord record = SomeRecord(p * 1000 + i);
        record.destination = std::string(3000, static_cast<char>('a' + p));
        // The child reports through its exit status, since a failed expectation in it would not
        // reach the parent's results. _exit also skips the destructors and the test framework's
        // closing work, which belong to the parent.
        if (!mine.Append(record).ok()) ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<RunRecord> records = history.Read();
  EXPECT_EQ(records.size(), static_cast<std::size_t>(kPrograms * kEach));
}

#endif

}  // namespace
}  // namespace pikorem
