/*
 * Builds the multi-step file operations from the single steps a platform supplies. Folder creation
 * climbs to the parents and makes them on the way back down. A whole-file write fills a
 * replacement and commits it, starting afresh if it was lost. The calls taking a held lock or
 * reached folder fall back here to their plain path versions, which a platform may override.
 */
#include "support/file_services.h"

#include "support/text.h"

namespace pikorem {

void FileServices::FolderBits(const std::string& dir, std::span<const std::string_view> names,
                              std::span<std::uint8_t> bits) {
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    path.assign(dir).append(1, '\\').append(names[i]);
    // kAttrInvalid has every bit set, so a path that cannot be queried yields 1 here; FolderExists
    // rules that value out.
    bits[i] = (Attributes(path) & kAttrDirectory) != 0;
  }
}

bool FileServices::FolderExists(const std::string& path) {
  const std::uint32_t attr = Attributes(path);
  return attr != kAttrInvalid && (attr & kAttrDirectory) != 0;
}

Status FileServices::CreateFolders(const std::string& path) {
  std::string dir = path;
  if (dir.size() > 1 && LastDelimiter(kNameSeparators, dir) == dir.size()) dir.pop_back();
  if (dir.size() < 3 || dir.back() == ':') return {};
  std::string ends(kNameSeparators);
  ends.push_back(':');
  // Positions count from 1, with 0 for none: 'C:\a\b' gives 5, so the parent passed on is 'C:\a\',
  // and the recursion drops its final separator.
  const std::size_t parent_end = LastDelimiter(ends, dir);
  // The usual case first: a missing folder whose parent is there takes one
  // step. Otherwise the parents are looked at, and made, first.
  if (parent_end < dir.size() && MakeFolder(dir).ok()) return {};
  if (FolderExists(dir)) return {};
  // A second final separator: its folder counts as present.
  if (parent_end == dir.size()) return {};
  if (parent_end > 0) {
    Status parent = CreateFolders(dir.substr(0, parent_end));
    if (!parent.ok()) return parent;
  }
  // The first attempt's failure was discarded, so this one supplies the reason returned.
  return MakeFolder(dir);
}

Status FileServices::WriteTextFile(const std::string& path, std::string_view text) {
  return WriteThroughReplacement(
      text, [&](std::unique_ptr<Replacement>& file) { return NewReplacement(path, file); });
}

Status WriteThroughReplacement(
    std::string_view text, const std::function<Status(std::unique_ptr<Replacement>& file)>& start) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    // Declared inside the loop so that a lost replacement is destroyed before the next one starts.
    std::unique_ptr<Replacement> file;
    Status written = start(file);
    if (!written.ok()) return written;
    written = file->Append(text);
    if (written.ok()) written = file->Sync();
    if (written.ok()) written = file->Commit();
    // Other failures return at once; a third loss returns its own status.
    if (written.ok() || !file->lost() || attempt == kAttempts) return written;
  }
}

Status FileServices::CreateFoldersBelow(const HeldLock&, const std::string& path) {
  return CreateFolders(path);
}

Status FileServices::ReachFolderBelow(const HeldLock&, const std::string& folder,
                                      std::unique_ptr<ReachedFolder>& reached) {
  // Nothing to hold: the questions go by path.
  reached = FolderExists(folder) ? std::make_unique<ReachedFolder>() : nullptr;
  return {};
}

bool FileServices::FileExistsIn(const ReachedFolder&, const std::string& path, std::size_t) {
  return FileExists(path);
}

std::int32_t FileServices::FileAgeIn(const ReachedFolder&, const std::string& path, std::size_t) {
  return FileAge(path);
}

Status FileServices::CopyFileBelow(const HeldLock&, const std::string& source,
                                   const std::string& target) {
  return CopyFile(source, target);
}

}  // namespace pikorem
