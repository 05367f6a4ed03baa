// Which settings file the two programs share: beside the executable, or in the
// user's configuration folder for an installed copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "build_config.h"
#include "common/sandbox.h"
#include "common/scoped_env.h"
#include "params/params.h"
#include "support/file_services.h"

namespace pikorem {
namespace {

using testing::DrivePathOnZ;
using testing::Sandbox;

TEST(SettingsFilePath, BothProgramsUseTheWindowProgramsFileBesideThem) {
  Sandbox box;
  box.MakeDir("C:\\bin");
  struct Case {
    const char* executable;
    const char* settings;
  };
  for (const Case& c : {
           Case{"C:\\bin\\Pikorem", "C:\\bin\\Pikorem.Ini"},
           Case{"C:\\bin\\Pikorem.exe", "C:\\bin\\Pikorem.Ini"},
           Case{"C:\\bin\\pikorem-cli", "C:\\bin\\Pikorem.Ini"},
           Case{"C:\\bin\\PIKOREM-CLI.EXE", "C:\\bin\\Pikorem.Ini"},
           // A renamed window program keeps the rule: its own name.
           Case{"C:\\bin\\Backup.exe", "C:\\bin\\Backup.Ini"},
       }) {
    EXPECT_EQ(SettingsFilePathFor(box.fs(), c.executable), c.settings) << c.executable;
  }
}

TEST(SettingsFilePath, TheFirstSaveMakesItsFolder) {
  Sandbox box;
  ParamModel model(box.fs());
  model.set_settings_file("D:\\config\\pikorem\\Pikorem.Ini");
  model.enabled[2] = true;
  model.SaveParams();
  EXPECT_EQ(box.fs().ReadProfileString(model.settings_file(), "Source", "Music", "?"), "On");
}

#ifndef _WIN32

using testing::ScopedEnv;

TEST(SettingsFilePath, ProgramsInTheInstallFolderUseTheUsersConfigurationFolder) {
  // Root may write the install folder, but a user's settings do not belong there.
  Sandbox box;
  const ScopedEnv config("XDG_CONFIG_HOME", box.Host("C:\\config"));
  for (const char* program : {"Pikorem", "pikorem-cli"}) {
    const std::string executable = DrivePathOnZ(PIKOREM_INSTALL_BINDIR "/") + program;
    EXPECT_EQ(SettingsFilePathFor(box.fs(), executable), "C:\\config\\pikorem\\Pikorem.Ini")
        << executable;
  }
}

TEST(SettingsFilePath, ApplyingTheFileKeepsItWhereItsOwnDrivesSectionMovesItsLetter) {
  Sandbox box;
  box.WriteFile("D:\\sets\\P.Ini", "[Drives]\r\nC=" + box.Host("C:\\") + "\r\nD=" +
                                       box.Host("E:\\") + "\r\nE=" + box.Host("D:\\") + "\r\n");
  EXPECT_EQ(ApplySettingsFile(box.fs(), "D:\\sets\\P.Ini"), "E:\\sets\\P.Ini");
  EXPECT_EQ(box.fs().ToNativePath("E:\\sets\\P.Ini"), box.root() + "/d/sets/P.Ini");
}

#endif

}  // namespace
}  // namespace pikorem
