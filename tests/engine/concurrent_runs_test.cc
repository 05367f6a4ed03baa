// Runs that meet: one destination is written by one run at a time, whatever
// program runs it; and a run killed in the middle of a copy leaves the previous
// backup as it was, its temporary file cleared by the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "common/unprivileged.h"
#include "support/status_posix.h"
#endif

#include "engine/engine_fixture.h"
#include "engine/refusal.h"
#include "engine/sys_text.h"
#include "support/error.h"
#include "support/status.h"

namespace pikorem::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kTarget = "E:\\Backup\\ImageDir\\CDrive\\Src\\a.jpg";

std::string BusyMessage(const std::string& destination) {
  return Sys("保存先フォルダ ") + destination + Sys(" には別のバックアップが書き込み中です");
}

class ConcurrentRunsTest : public EngineJobsTest {
 protected:
  void SetUp() override {
    UseDestination("E:\\Backup");
    params.policy = 2;
    params.source_dir = "C:\\Src";
    EnableOnly({0});
    box.WriteFile("C:\\Src\\a.jpg", "a");
  }
};

PIKOREM_FOR_EACH_ENGINE(ConcurrentRunsTest);

// A second engine with parameters and a monitor of its own, set up like the
// fixture's: the same settings file, source and destination.
struct SecondRun {
  SecondRun(Sandbox& box, int jobs) : params(box.fs()), engine(params, box.fs(), monitor) {
    params.set_settings_file(box.SettingsFile());
    params.LoadParams();
    destination_set = params.SetDestination("E:\\Backup");
    params.source_dir = "C:\\Src";
    params.enabled[0] = true;
    params.policy = 2;
    engine.set_jobs(jobs);
  }
  ParamModel params;
  RecordingMonitor monitor;
  BackupEngine engine;
  bool destination_set = false;
};

TEST_P(ConcurrentRunsTest, ASecondEngineOnTheSameDestinationDoesNotStart) {
  SecondRun other(box, GetParam());
  ASSERT_TRUE(other.destination_set);
  BackupEngine& second = other.engine;
  RecordingMonitor& second_monitor = other.monitor;

  std::string refused;
  monitor.on_pump = [&](int pump) {
    if (pump != 1) return;
    try {
      second.Run();
    } catch (const Refusal& error) {  // a run that does not start, not a failed one
      refused = error.what();
    }
  };
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(refused, BusyMessage("E:\\Backup"));
  EXPECT_TRUE(second_monitor.calls.empty());  // nothing touched
  EXPECT_EQ(monitor.log, Lines{kTarget + Sys(" :コピーOK")});

  // Once the first run has ended, the destination is free again.
  ASSERT_TRUE(second.Run());
  EXPECT_EQ(second_monitor.log, Lines{kTarget + Sys(" :コピーOK")});
}

// The destination changed to a busy one during the run (the parameters dialog
// is open in the run's pumps): its copies fail with the reason.
TEST_P(ConcurrentRunsTest, ACopyToADestinationTakenMeanwhileFails) {
  box.MakeDir("E:\\Other");
  LockAttempt other = box.fs().LockFolder("E:\\Other");
  ASSERT_TRUE(other.lock);
  monitor.on_status = [&](const std::string& text) {
    if (text.find("  C:\\Src\\a.jpg") != std::string::npos) params.SetDestination("E:\\Other");
  };
  ASSERT_TRUE(engine.Run());
  const std::string target = "E:\\Other\\ImageDir\\CDrive\\Src\\a.jpg";
  EXPECT_EQ(monitor.log, Lines{target + Sys(" :コピー失敗!!")});
  ASSERT_EQ(monitor.failures.size(), 1u);
  EXPECT_EQ(monitor.failures[0].reason, Sys("別のバックアップが保存先フォルダに書き込み中です"));
  EXPECT_FALSE(box.Exists("E:\\Other\\ImageDir"));
}

#ifndef _WIN32
// A child process that holds the lock of a folder until told to let go.
class LockHolder {
 public:
  LockHolder(FileServices& fs, const std::string& folder) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const LockAttempt attempt = fs.LockFolder(folder);
      const char answer = attempt.lock ? '1' : '0';
      (void)!::write(ready[1], &answer, 1);
      char any;
      (void)!::read(release_[0], &any, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    char answer = '0';
    holds_ = ::read(ready[0], &answer, 1) == 1 && answer == '1';
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holds() const { return holds_; }
  void Release() {
    if (pid_ <= 0) return;
    (void)!::write(release_[1], "x", 1);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
  bool holds_ = false;
};

// A destination the user may not write to, with a type folder below it that
// the user may: no lock file can be made there, and the run holds the folder
// itself. A second run meanwhile does not start; a folder that cannot be
// locked at all (nor read) stops the run before it touches anything.
TEST_P(ConcurrentRunsTest, ADestinationThatCannotHoldALockFileIsHeldAllTheSame) {
  box.MakeDir("E:\\Backup\\ImageDir");
  OpenToEveryone(box.root());
  const std::string destination = box.Host("E:\\Backup");
  ASSERT_EQ(::chmod(destination.c_str(), 0755), 0);
  std::string why_not;
  const auto seen = RunAsNobody(
      [&] {
        SecondRun other(box, GetParam());
        BackupEngine& second = other.engine;
        RecordingMonitor& second_monitor = other.monitor;
        std::string text;
        monitor.on_pump = [&](int pump) {
          if (pump != 1) return;
          try {
            second.Run();
            text += "second run started\n";
          } catch (const Error& error) {
            text += std::string("second: ") + error.what() + "\n";
          }
        };
        engine.Run();
        for (const std::string& line : monitor.log) text += line + "\n";
        text += "second's calls " + std::to_string(second_monitor.calls.size()) + "\n";
        return text;
      },
      why_not);
  if (!seen) GTEST_SKIP() << why_not;
  EXPECT_EQ(*seen, "second: " + BusyMessage("E:\\Backup") + "\n" + kTarget + Sys(" :コピーOK") +
                       "\nsecond's calls 0\n");
  EXPECT_FALSE(box.Exists(std::string("E:\\Backup\\") + kLockFileName));

  // Neither readable nor writable: nothing can hold it, and nothing is written.
  ASSERT_EQ(::chmod(destination.c_str(), 0311), 0);
  box.WriteFile("C:\\Src\\b.jpg", "b");
  const auto refused = RunAsNobody(
      [&] {
        try {
          engine.Run();
          return std::string("the run started");
        } catch (const Error& error) {
          return std::string(error.what()) + "\ncalls " + std::to_string(monitor.calls.size());
        }
      },
      why_not);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, Sys("保存先フォルダ ") + "E:\\Backup" + Sys(" をロックできません: ") +
                          FromErrno(EACCES).message() + "\ncalls 0");
  EXPECT_FALSE(box.Exists("E:\\Backup\\ImageDir\\CDrive\\Src\\b.jpg"));
}

TEST_P(ConcurrentRunsTest, ARunInAnotherProcessKeepsTheDestination) {
  LockHolder other(box.fs(), "E:\\Backup");
  ASSERT_TRUE(other.holds());
  try {
    engine.Run();
    FAIL() << "the run started";
  } catch (const Refusal& error) {
    EXPECT_EQ(std::string(error.what()), BusyMessage("E:\\Backup"));
  }
  EXPECT_TRUE(monitor.calls.empty());
  EXPECT_FALSE(box.Exists(kTarget));
  EXPECT_FALSE(engine.Running());

  other.Release();
  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(monitor.log, Lines{kTarget + Sys(" :コピーOK")});
}

// The copy in a child process is killed with SIGKILL at its first write past
// 1 MiB, half way through a 4 MiB file.
TEST_P(ConcurrentRunsTest, ACopyKilledHalfWayKeepsTheOldTargetAndTheNextRunClearsItsFile) {
  const std::string target = "E:\\Backup\\ImageDir\\CDrive\\Src\\big.jpg";
  const std::string data(4 << 20, 'n');
  box.WriteFile("C:\\Src\\big.jpg", data);
  box.WriteFile(target, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
    (void)box.fs().CopyFile("C:\\Src\\big.jpg", target);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  const std::string folder = box.Host("E:\\Backup\\ImageDir\\CDrive\\Src");
  EXPECT_EQ(box.ReadFile(target), "old");
  Lines left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "big.jpg") continue;
    left.push_back(name);
    EXPECT_EQ(entry.file_size(), 1u << 20) << name;
  }
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind(".pikorem-", 0), 0u) << left[0];

  ASSERT_TRUE(engine.Run());
  EXPECT_EQ(engine.FailedCopies(), 0);
  EXPECT_TRUE(box.ReadFile(target) == data);
  Lines names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Lines{"a.jpg", "big.jpg"}));
}
#endif

}  // namespace
}  // namespace pikorem::testing
