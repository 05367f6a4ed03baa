// The configuration folder of an installed program (POSIX).
#include "support/installed_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/sandbox.h"

namespace pikorem {
namespace {

// XDG_CONFIG_HOME and HOME for a test; nullptr for unset.
struct Environment {
  const char* xdg_config_home;
  const char* home;
};

// Runs `body` with the variables of `env`, and puts them back.
template <typename Body>
void WithEnvironment(const Environment& env, Body body) {
  auto set = [](const char* name, const char* value) {
    std::optional<std::string> old;
    if (const char* text = std::getenv(name)) old = text;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
    return old;
  };
  const auto old_config = set("XDG_CONFIG_HOME", env.xdg_config_home);
  const auto old_home = set("HOME", env.home);
  body();
  set("XDG_CONFIG_HOME", old_config ? old_config->c_str() : nullptr);
  set("HOME", old_home ? old_home->c_str() : nullptr);
}

TEST(InstalledSettingsFolder, TheUsersConfigurationFolderByTheXdgRules) {
  testing::Sandbox box;
  const std::string bin = box.root() + "/bin";
  std::filesystem::create_directories(bin);
  struct Case {
    const char* name;
    Environment env;
    std::string expected;
  };
  const std::string home = box.root() + "/home";
  const std::string home_slash = home + "/";
  for (const Case& c : {
           Case{"XDG_CONFIG_HOME", {"/etc/me/config", home.c_str()}, "/etc/me/config/pikorem"},
           Case{"XDG_CONFIG_HOME with a final slash",
                {"/etc/me/config/", home.c_str()},
                "/etc/me/config/pikorem"},
           Case{"unset: ~/.config", {nullptr, home.c_str()}, home + "/.config/pikorem"},
           Case{"empty: ~/.config", {"", home_slash.c_str()}, home + "/.config/pikorem"},
           Case{"relative, which the rules ignore",
                {"config", home.c_str()},
                home + "/.config/pikorem"},
       }) {
    // The folder the programs are installed into counts as installed whoever runs them.
    WithEnvironment(c.env, [&] {
      EXPECT_EQ(InstalledSettingsFolder(bin, bin + "/", "pikorem"), c.expected) << c.name;
    });
  }
}

TEST(InstalledSettingsFolder, NoneForAFolderTheUserMayWriteOutsideTheInstallFolder) {
  // A portable copy or a build tree: the settings stay beside the program.
  testing::Sandbox box;
  const std::string bin = box.root() + "/bin";
  std::filesystem::create_directories(bin);
  EXPECT_EQ(InstalledSettingsFolder(bin, "/usr/bin", "pikorem"), "");
  EXPECT_EQ(InstalledSettingsFolder(bin, "", "pikorem"), "");
}

}  // namespace
}  // namespace pikorem
