// --ini naming a FIFO or a pipe: read once, in full, and never waited on for
// ever.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/cli_fixture.h"

namespace pikorem::testing {
namespace {

const std::string kCopied =
    "E:\\Backup\\ImageDir\\CDrive\\One\\a.jpg :コピーOK\n"
    "E:\\Backup\\ImageDir\\CDrive\\Two\\b.JPG :コピーOK\n";

class CliIniStream : public CliFixture {
 protected:
  void SetUp() override {
    CliFixture::SetUp();
    std::ifstream in(Ini(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    settings_ = text.str();
    fifo_ = box_.root() + "/settings.fifo";
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    temp_ = box_.root() + "/tmp";
    std::filesystem::create_directories(temp_);
  }

  void TearDown() override {
    if (writer_.joinable()) writer_.join();
  }

  // Writes `text` into the FIFO once a reader has opened it, then closes it.
  // Gives up after a minute without a reader (a busy machine may take a
  // while to start the program), so a fault cannot hang the test.
  void StartWriter(std::string text) {
    writer_ = std::thread([this, text = std::move(text)] {
      for (int round = 0; round < 6000; ++round) {
        const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          fcntl(fd, F_SETFL, 0);
          for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
          }
          close(fd);
          return;
        }
        if (errno != ENXIO) return;  // ENXIO: no reader yet
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }

  CliResult RunCliOn(std::vector<std::string> args, std::string program = "") {
    CliOptions options;
    options.args = std::move(args);
    options.program = std::move(program);
    options.env = {{"TMPDIR", temp_}};
    return RunCli(options);
  }

  std::string settings_;
  std::string fifo_;
  std::string temp_;
  std::thread writer_;
};

TEST_F(CliIniStream, FifoIsReadOnceInFull) {
  StartWriter(settings_);
  const CliResult r = RunCliOn({"--ini", fifo_});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kCopied);
  // The private copy the run read is gone with it.
  EXPECT_TRUE(std::filesystem::is_empty(temp_));
}

TEST_F(CliIniStream, ProcessSubstitutionIsRead) {
  // What a user types: pikorem-cli --ini <(cat settings)
  const CliResult r = RunCliOn(
      {"-c", "exec \"$0\" --ini <(cat \"$1\") --dry-run", PIKOREM_CLI_PATH, Ini()}, "/bin/bash");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.OutLines().size(), 2u) << r.out;
  EXPECT_TRUE(std::filesystem::is_empty(temp_));
}

// A FIFO that yields nothing ends the run with status 2 instead of a hang or a
// run with the defaults.
struct Silence {
  const char* name;
  bool writer;  // a writer opens it and closes it again without writing
};

void PrintTo(const Silence& silence, std::ostream* os) { *os << silence.name; }

class CliIniSilence : public CliIniStream, public ::testing::WithParamInterface<Silence> {};

TEST_P(CliIniSilence, ExitTwoWithMessage) {
  if (GetParam().writer) StartWriter("");
  const CliResult r = RunCliOn({"--ini", fifo_});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("設定ファイルを読めません"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(fifo_), std::string::npos) << r.err;
  EXPECT_FALSE(box_.Exists("E:\\Backup\\ImageDir"));
  EXPECT_TRUE(std::filesystem::is_empty(temp_));
}

INSTANTIATE_TEST_SUITE_P(Table, CliIniSilence,
                         ::testing::Values(Silence{"NoWriterEver", false},
                                           Silence{"WriterClosesWithoutWriting", true}),
                         [](const ::testing::TestParamInfo<Silence>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace pikorem::testing
