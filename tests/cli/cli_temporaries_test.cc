// The temporary files of a run killed in the middle of a copy: a second stop
// signal leaves none behind; what a SIGKILL leaves carries the mark, also as an
// unprivileged user, and the next run removes it but never a backed-up file
// that merely has such a name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_fixture.h"
#include "common/unprivileged.h"

namespace pikorem::testing {
namespace {

namespace stdfs = std::filesystem;

// The files below `host` named like temporary files (".pikorem-*.tmp"),
// relative to it.
std::vector<std::string> TemporariesBelow(const std::string& host) {
  std::vector<std::string> names;
  std::error_code missing;  // not made yet: none
  for (const auto& entry : stdfs::recursive_directory_iterator(host, missing)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".pikorem-") && name.ends_with(".tmp")) {
      names.push_back(entry.path().lexically_relative(host).string());
    }
  }
  return names;
}

// Waits until a temporary file shows up below `host`; false after 30 s.
bool WaitForTemporary(const std::string& host) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (!TemporariesBelow(host).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class CliTemporaries : public CliFixture {
 protected:
  void SetUp() override {
    CliFixture::SetUp();
    Set("Source", "Dir", "C:\\Big");
    MakeBig(off_t{1} << 30);
  }

  // A copy that takes a while: `size` bytes, written whole. Allocated at the
  // source without being written (quick to make, read as zeros), not a file
  // with holes: those keep their holes in the copy, which then takes no time.
  void MakeBig(off_t size) {
    box_.WriteFile("C:\\Big\\big.jpg", "");
    const int fd = ::open(box_.Host("C:\\Big\\big.jpg").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const int allocated = ::posix_fallocate(fd, 0, size);
    ::close(fd);
    ASSERT_EQ(allocated, 0) << "cannot allocate the big file";
    big_size_ = static_cast<std::uintmax_t>(size);
  }

  std::string Backup() const { return box_.Host("E:\\Backup"); }
  std::uintmax_t big_size_ = 0;
  std::string BigTarget() const { return box_.Host("E:\\Backup\\ImageDir\\CDrive\\Big\\big.jpg"); }
};

class CliSecondStop : public CliTemporaries, public ::testing::WithParamInterface<int> {};

TEST_P(CliSecondStop, EndsAtOnceAndLeavesNoTemporaryFile) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer holds a signal until the thread next enters one of its
  // own wrappers and keeps one pending signal per number, so two stops sent
  // during one long system call reach the handler as one.
  GTEST_SKIP() << "ThreadSanitizer merges the two stop signals";
#endif
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    stdfs::remove_all(Backup());
    box_.MakeDir("E:\\Backup");
    CliOptions options;
    options.args = {"--ini", Ini(), "--jobs", jobs};
    CliProcess process(options);
    ASSERT_TRUE(WaitForTemporary(Backup()));
    process.Signal(GetParam());
    // The first request lets the copy in hand go on; the second, once the
    // first is seen, ends the program.
    ASSERT_TRUE(process.WaitUntilTaken(GetParam()));
    process.Signal(GetParam());
    const CliResult r = process.Finish();
    EXPECT_EQ(r.exit_code, -1) << r.err;  // ended by the signal
    EXPECT_FALSE(stdfs::exists(BigTarget())) << "the copy was not cut";
    EXPECT_EQ(TemporariesBelow(Backup()), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSecondStop, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGTERM ? "Term" : "Interrupt";
                         });

// As nobody: a run killed in the middle of a copy leaves its temporary file,
// marked. The next run removes it, and keeps every backed-up file named like
// a temporary, one that was itself left by a killed run in a backed-up folder
// included (it carries the mark at the source, its copy never does).
TEST_F(CliTemporaries, LeftoversOfAKilledRunGoButBackedUpNamesStay) {
  const std::vector<std::string> like_temporaries = {".pikorem-12-00000000000000ab.tmp",
                                                     ".pikorem-1-0000000000000001.tmp",
                                                     ".pikorem-99-00000000000000cd.tmp"};
  MakeBig(off_t{256} << 20);
  Set("Source", "Others", "On");
  Set("Ext", "Others", ".tmp");
  for (const std::string& name : like_temporaries) box_.WriteFile("C:\\Big\\" + name, name);
  // Left in the source folder by a run killed while it wrote there.
  ASSERT_EQ(::chmod(box_.Host("C:\\Big\\.pikorem-99-00000000000000cd.tmp").c_str(), 01644), 0);
  if (const auto why_not = WhyNobodyCannotRun()) GTEST_SKIP() << *why_not;
  CliOptions options;
  options.args = {"--ini", Ini(), "--jobs", "1"};
  options.unprivileged = true;
  {
    CliProcess process(options);
    ASSERT_TRUE(WaitForTemporary(box_.Host("E:\\Backup\\ImageDir")));
    process.Signal(SIGKILL);
    process.Finish();
  }
  const std::string others = Backup() + "/OthersDir/CDrive/Big/";
  std::vector<std::string> left;
  for (const std::string& name : TemporariesBelow(Backup())) {
    if (name.starts_with("OthersDir/")) continue;  // backed up, or not yet
    left.push_back(name);
    struct stat st {};
    ASSERT_EQ(::stat((Backup() + "/" + name).c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_ISVTX, 0u) << name << " carries no mark";
    EXPECT_NE(st.st_uid, 0u) << name << " made by root";
  }
  ASSERT_EQ(left.size(), 1u);  // the big file's

  // Every run after it, copying only what is new: the leftover goes, every
  // backed-up file stays whole, without the mark, also when a new file makes
  // the run write to (and first clear) their folder.
  Set("Dest", "Same", "2");  // overwrite when newer
  for (int run = 0; run < 2; ++run) {
    if (run == 1) box_.WriteFile("C:\\Big\\new.tmp", "new");
    const CliResult again = RunCli(options);
    EXPECT_EQ(again.exit_code, 0) << again.err;
    if (run == 1) {
      // Nothing was lost and copied again.
      EXPECT_EQ(again.OutLines(),
                std::vector<std::string>{"E:\\Backup\\OthersDir\\CDrive\\Big\\new.tmp :コピーOK"});
    }
    for (const std::string& name : TemporariesBelow(Backup())) {
      EXPECT_TRUE(name.starts_with("OthersDir/")) << name;
    }
    for (const std::string& name : like_temporaries) {
      EXPECT_EQ(box_.ReadFile("E:\\Backup\\OthersDir\\CDrive\\Big\\" + name), name);
      struct stat st {};
      ASSERT_EQ(::stat((others + name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & S_ISVTX, 0u) << name;
    }
    EXPECT_EQ(stdfs::file_size(BigTarget()), big_size_);
  }
}

}  // namespace
}  // namespace pikorem::testing
