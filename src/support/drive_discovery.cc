/*
 * Finds the file systems mounted under the user's media folders, gives each one that no letter
 * leads to a free letter in the caller's DriveMap, then records where the mapped folders resolve
 * to. Letters are handed out before links are resolved, so that new letters are covered too.
 * Nothing is kept between calls, and a folder that cannot be read or resolved is skipped without
 * stopping the rest.
 */
#include "support/drive_discovery.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace pikorem {

namespace {

constexpr char kFirstVolumeLetter = 'D';
constexpr char kLastLetter = 'Z';

std::string UserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with `found` null, so both are checked. The name lies in
  // `buffer` and is copied out by the return.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return found->pw_name;
  }
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

// Compares in the form Set keeps, so "/media/me/USB/" matches a letter on "/media/me/USB". A
// folder that Set refuses counts as led to, and so uses up no letter.
bool Leads(const DriveMap& map, const std::string& folder) {
  DriveMap normal;                                           // the folder in the form the map keeps
  if (!normal.Set(kFirstVolumeLetter, folder)) return true;  // cannot be mapped
  for (char letter : map.Letters()) {
    if (map.Folder(letter) == normal.Folder(kFirstVolumeLetter)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> RemovableMediaRoots() {
  const std::string user = UserName();
  if (user.empty() || user.find('/') != std::string::npos) return {};
  return {"/media/" + user, "/run/media/" + user};
}

std::vector<std::string> MountedVolumes(const std::vector<std::string>& roots) {
  std::vector<std::string> volumes;
  for (const std::string& root : roots) {
    struct stat root_stat {};
    if (::stat(root.c_str(), &root_stat) != 0 || !S_ISDIR(root_stat.st_mode)) continue;
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr) continue;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string folder = root + (root.ends_with("/") ? "" : "/") + name;
      struct stat st {};
      // A link in the media folder is not a volume mounted there.
      if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
          st.st_dev != root_stat.st_dev) {
        volumes.push_back(folder);
      }
    }
    ::closedir(dir);
  }
  // readdir promises no order; sorting keeps the letters the same for the same set of volumes.
  std::sort(volumes.begin(), volumes.end());
  return volumes;
}

void AddVolumeLetters(DriveMap& map, const std::vector<std::string>& volumes) {
  // Only moves forward: with C, E and Z mapped, two new volumes get D and F.
  char letter = kFirstVolumeLetter;
  for (const std::string& volume : volumes) {
    if (Leads(map, volume)) continue;
    while (letter <= kLastLetter && !map.Folder(letter).empty()) ++letter;
    if (letter > kLastLetter) return;
    map.Set(letter, volume);
  }
}

void AddResolvedFolders(DriveMap& map) {
  for (char letter : map.Letters()) {
    char* resolved = ::realpath(map.Folder(letter).c_str(), nullptr);
    if (resolved == nullptr) continue;
    if (map.Folder(letter) != resolved) map.AddResolvedFolder(letter, resolved);
    std::free(resolved);
  }
}

void AddHostDrives(DriveMap& map) {
  AddVolumeLetters(map, MountedVolumes(RemovableMediaRoots()));
  AddResolvedFolders(map);
}

}  // namespace pikorem
