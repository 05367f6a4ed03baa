// Drive letters that come from the host: mounted removable volumes (from D: on)
// and the resolved folders of letters reached through a link.
#include "support/drive_discovery.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "support/drive_map.h"
#include "support/file_services.h"

namespace pikorem {
namespace {

namespace fs = std::filesystem;

// The letters of a map with their folders, "C=/home/me Z=/".
std::string Describe(const DriveMap& map) {
  std::string text;
  for (char letter : map.Letters()) {
    if (!text.empty()) text += ' ';
    text += std::string(1, letter) + "=" + map.Folder(letter);
  }
  return text;
}

TEST(VolumeLetters, FreeLettersFromDOnInTheOrderGiven) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, const char*>> mapped;  // defaults and the Drives section
    std::vector<std::string> volumes;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"none mounted", {{'C', "/home/me"}, {'Z', "/"}}, {}, "C=/home/me Z=/"},
      {"two volumes",
       {{'C', "/home/me"}, {'Z', "/"}},
       {"/media/me/A", "/media/me/B"},
       "C=/home/me D=/media/me/A E=/media/me/B Z=/"},
      {"a letter the section took is skipped",
       {{'C', "/home/me"}, {'D', "/srv"}, {'Z', "/"}},
       {"/media/me/A", "/media/me/B"},
       "C=/home/me D=/srv E=/media/me/A F=/media/me/B Z=/"},
      {"a volume the section names keeps its letter",
       {{'C', "/home/me"}, {'E', "/media/me/A/"}, {'Z', "/"}},
       {"/media/me/A", "/media/me/B"},
       "C=/home/me D=/media/me/B E=/media/me/A Z=/"},
      {"a name that cannot be a drive path gets none",
       {{'C', "/home/me"}, {'Z', "/"}},
       {"/media/me/a\\b", "/media/me/B"},
       "C=/home/me D=/media/me/B Z=/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriveMap map;
    for (const auto& [letter, folder] : c.mapped) ASSERT_TRUE(map.Set(letter, folder));
    AddVolumeLetters(map, c.volumes);
    EXPECT_EQ(Describe(map), c.expected);
  }
}

TEST(VolumeLetters, NoLetterAfterY) {
  DriveMap map;
  map.Set('Z', "/");
  std::vector<std::string> volumes;
  for (int i = 0; i < 30; ++i) volumes.push_back("/media/me/V" + std::to_string(100 + i));
  AddVolumeLetters(map, volumes);
  EXPECT_EQ(map.Letters(), "DEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(map.Folder('Y'), "/media/me/V121");
  EXPECT_EQ(map.Folder('Z'), "/");
}

TEST(RemovableMediaRoots, AreThoseOfThisUser) {
  const std::vector<std::string> roots = RemovableMediaRoots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_TRUE(roots[0].starts_with("/media/")) << roots[0];
  EXPECT_TRUE(roots[1].starts_with("/run/media/")) << roots[1];
  EXPECT_EQ(roots[0].substr(std::strlen("/media/")), roots[1].substr(std::strlen("/run/media/")));
}

// Two media folders in a sandbox, with small tmpfs volumes mounted in them.
class MountedVolumesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
  }

  std::string Folder(const std::string& relative) {
    const std::string host = box_.root() + "/" + relative;
    fs::create_directories(host);
    return host;
  }

  // Mounts a tmpfs on a new folder; false (with the reason) where that is not allowed.
  bool Mount(const std::string& relative, std::string& reason) {
    const std::string host = Folder(relative);
    if (::mount("tmpfs", host.c_str(), "tmpfs", 0, "size=64k") != 0) {
      reason = std::strerror(errno);
      return false;
    }
    mounts_.push_back(host);
    return true;
  }

  testing::Sandbox box_;
  std::vector<std::string> mounts_;
};

TEST_F(MountedVolumesTest, OnlyFoldersWithAVolumeMountedInThemInPathOrder) {
  const std::string media = Folder("media/me");
  const std::string run_media = Folder("run/media/me");
  std::string reason;
  if (!Mount("run/media/me/Stick", reason) || !Mount("media/me/Zip", reason) ||
      !Mount("media/me/Card", reason)) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << reason;
  }
  Folder("media/me/Unplugged");  // left behind by a volume that is gone
  fs::create_symlink(run_media + "/Stick", media + "/Link");
  std::ofstream(media + "/file.txt") << "x";

  const std::vector<std::string> expected = {media + "/Card", media + "/Zip", run_media + "/Stick"};
  EXPECT_EQ(MountedVolumes({run_media, box_.root() + "/no-such-folder", media}), expected);
}

TEST_F(MountedVolumesTest, NoVolumesInFoldersWithoutMounts) {
  const std::string media = Folder("media/me");
  Folder("media/me/Unplugged");
  EXPECT_TRUE(MountedVolumes({media, box_.root() + "/missing"}).empty());
}

// A letter whose folder is reached through a link: a home folder that is a link
// to a folder elsewhere.
class LinkedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    real_ = box_.root() + "/disk/users/me";
    link_ = box_.root() + "/home-me";
    fs::create_directories(real_ + "/Backup");
    fs::create_symlink(real_, link_);
  }

  testing::Sandbox box_;
  std::string real_;
  std::string link_;
};

TEST_F(LinkedFolderTest, TheResolvedFolderLeadsBackToTheSameLetter) {
  DriveMap map;
  map.Set('C', link_);
  map.Set('Z', "/");
  AddResolvedFolders(map);
  EXPECT_EQ(map.Folder('C'), link_);  // drive paths still go through the link
  EXPECT_EQ(map.ToHost("C:\\Backup"), link_ + "/Backup");
  EXPECT_EQ(map.FromHost(real_ + "/Backup"), "C:\\Backup");
  EXPECT_EQ(map.FromHost(link_ + "/Backup"), "C:\\Backup");
  EXPECT_EQ(map.FromHost(real_), "C:\\");

  // A letter set again forgets the resolved folder of the one before.
  map.Set('C', box_.root());
  EXPECT_EQ(map.FromHost(real_ + "/Backup"), "C:\\disk\\users\\me\\Backup");
}

TEST_F(LinkedFolderTest, TheWorkingDirectoryKeepsItsLetter) {
  // The settings file's Drives section maps C: to the link; the process's
  // working directory is always the resolved folder.
  box_.WriteSettings("[Drives]\r\nC=" + link_ + "\r\n");
  FileServices& files = box_.fs();
  const fs::path saved = fs::current_path();
  ASSERT_TRUE(files.SetCurrentDir("C:\\Backup").ok());
  const std::string current = files.CurrentDir();
  fs::current_path(saved);
  EXPECT_EQ(current, "C:\\Backup");
  EXPECT_EQ(files.FromNativePath(real_ + "/Backup/a.jpg"), "C:\\Backup\\a.jpg");
}

}  // namespace
}  // namespace pikorem
