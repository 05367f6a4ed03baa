// The window program and the console runner, side by side as they are built
// and installed, share one settings file: the parameters that the window saves
// are the ones the runner backs up with, without --ini. In a folder of the
// user's (the build tree, a portable copy) the file lies beside them; for an
// installed copy, whose folder its user may not write, in the user's
// configuration folder, which the first save makes.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "cli/cli_process.h"
#include "params/params.h"
#include "support/file_services.h"

namespace pikorem::testing {
namespace {

namespace fs = std::filesystem;

struct Layout {
  const char* name;
  bool installed;  // the programs' folder is not the user's to write
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class SharedSettingsFile : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path().string() + "/pikorem-shared-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    bin_ = root_ / "bin";
    home_ = root_ / "home";
    fs::create_directories(bin_);
    fs::copy_file(PIKOREM_CLI_PATH, bin_ / "pikorem-cli");
#ifdef PIKOREM_WINDOW_PATH
    fs::copy_file(PIKOREM_WINDOW_PATH, bin_ / "Pikorem");
#endif
    fs::create_directories(home_ / "src");
    fs::create_directories(home_ / "dest");
    std::ofstream(home_ / "src" / "a.jpg") << "picture";

    // As root the programs run as nobody, who may not write the folder that
    // root owns; any other user gets a folder without write permission.
    if (GetParam().installed) {
      unprivileged_ = ::geteuid() == 0;
      fs::permissions(bin_, fs::perms::owner_write, fs::perm_options::remove);
      if (unprivileged_) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const fs::path& path :
             {home_, home_ / "src", home_ / "src" / "a.jpg", home_ / "dest"}) {
          ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << path;
        }
      }
    }
  }

  void TearDown() override {
    std::error_code ignored;
    fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  // Runs `body` in a child process with the programs' user and home (no
  // $XDG_CONFIG_HOME); its exit status, 0 when `body` returned true.
  int AsTheUser(const std::function<bool()>& body) const {
    const passwd* nobody = unprivileged_ ? ::getpwnam("nobody") : nullptr;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("HOME", home_.c_str(), 1);
      ::unsetenv("XDG_CONFIG_HOME");
      if (nobody != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                                ::setuid(nobody->pw_uid) != 0)) {
        std::_Exit(3);
      }
      try {
        std::_Exit(body() ? 0 : 1);
      } catch (...) {
        std::_Exit(2);
      }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
  fs::path bin_;
  fs::path home_;
  bool unprivileged_ = false;
};

TEST_P(SharedSettingsFile, WhatTheWindowSavesIsWhatTheRunnerBacksUpWith) {
  // The window's part: its settings file, loaded at start, edited and saved.
  const int saved = AsTheUser([this] {
    std::unique_ptr<FileServices> files = NewFileServices();
    ParamModel model(*files);
    model.set_settings_file(
        SettingsFilePathFor(*files, files->FromNativePath((bin_ / "Pikorem").string())));
    model.LoadParams();
    model.enabled[0] = true;  // pictures
    model.source_dir = "C:\\src";
    if (!model.SetDestination("C:\\dest")) return false;
    model.SaveParams();
    return true;
  });
  ASSERT_EQ(saved, 0);
  const fs::path beside = bin_ / "Pikorem.Ini";
  const fs::path config = home_ / ".config" / "pikorem" / "Pikorem.Ini";
  EXPECT_EQ(fs::exists(beside), !GetParam().installed);
  EXPECT_EQ(fs::exists(config), GetParam().installed);

  CliOptions options;
  options.program = (bin_ / "pikorem-cli").string();
  options.home = home_.string();
  options.unprivileged = unprivileged_;
  const CliResult r = RunCli(options);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "C:\\dest\\ImageDir\\CDrive\\src\\a.jpg :コピーOK\n") << r.err;
  EXPECT_TRUE(fs::exists(home_ / "dest" / "ImageDir" / "CDrive" / "src" / "a.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SharedSettingsFile,
                         ::testing::Values(Layout{"BuildTree", false}, Layout{"Installed", true}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace pikorem::testing
