/*
 * Turns what the file services report about drives and folders into rows. DirectoryRows climbs
 * with ParentOf until that returns an empty string, reverses the chain so that the root comes
 * first, then searches the folder for its children. No result is kept between calls, so changes on
 * disk show only when a caller asks again.
 */
#include "front/destination_list.h"

#include <algorithm>

#include "support/file_services.h"
#include "support/text.h"

namespace pikorem::front {

namespace {

// The parent folder of a drive path ('C:\a\b' -> 'C:\a', 'C:\a' -> 'C:\'), or
// empty at the drive root.
std::string ParentOf(const std::string& path) {
  // LastDelimiter counts from 1 and gives 0 when there is no backslash: for 'C:\a\b' it is 5, and
  // substr(0, 4) yields 'C:\a'.
  const std::size_t slash = LastDelimiter("\\", path);
  if (slash == 0 || slash == path.size()) return {};
  if (slash == 3 && path.size() > 3 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash - 1);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = LastDelimiter("\\", path);
  if (slash == path.size()) return path;  // 'C:\'
  return path.substr(slash);
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<DriveItem> DriveItems(FileServices& fs) {
  std::vector<DriveItem> items;
  for (const std::string& drive : fs.Drives()) {
    std::string text = AsciiLower(drive);
    const std::string host = fs.ToNativePath(drive + "\\");
    if (!host.empty() && host != drive + "\\") text += " [" + host + "]";
    items.push_back({drive, std::move(text)});
  }
  return items;
}

std::vector<FolderRow> DirectoryRows(FileServices& fs, const std::string& directory) {
  std::vector<FolderRow> rows;
  std::vector<std::string> chain;
  for (std::string p = directory; !p.empty(); p = ParentOf(p)) chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  int depth = 0;
  for (const std::string& p : chain) rows.push_back({p, NameOf(p), depth++, false});
  if (!rows.empty()) rows.back().current = true;
  std::vector<std::string> names;
  auto search = fs.Search(directory);
  DirEntry entry;
  while (search->Next(entry)) {
    if (!(entry.attr & kAttrDirectory) || (entry.attr & kAttrHidden)) continue;
    if (entry.name == "." || entry.name == "..") continue;
    names.push_back(entry.name);
  }
  // Names that differ only in ASCII case compare equal, so their order among themselves is not
  // fixed.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return AsciiUpper(a) < AsciiUpper(b);
  });
  // depth has counted the whole chain by now: for 'C:\a' it is 2, one below the current folder's
  // 1.
  for (const std::string& name : names) {
    rows.push_back({WithBackslash(directory) + name, name, depth, false});
  }
  return rows;
}

}  // namespace pikorem::front
