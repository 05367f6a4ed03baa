#include "engine/file_tree.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_texts.h"
#include "engine/run_monitor.h"
#include "support/file_services.h"
#include "support/path_names.h"
#include "support/system_text.h"

namespace pikorem {

namespace {

std::uint32_t StoredLength(const char* stored) {
  std::uint32_t length;
  std::memcpy(&length, stored, sizeof length);
  return length;
}

}  // namespace

TFileInfo::TFileInfo(std::string_view name, std::int32_t time, std::uint32_t attr,
                     std::uint64_t size)
    : time_(time), attr_(attr), size_(size) {
  SetName(name);
}

TFileInfo::~TFileInfo() = default;

std::string_view TFileInfo::Name() const {
  if (!name_) return {};
  return {name_.get() + sizeof(std::uint32_t), StoredLength(name_.get())};
}

void TFileInfo::SetName(std::string_view name) {
  if (name.empty()) {
    name_.reset();
    return;
  }
  const auto length = static_cast<std::uint32_t>(name.size());
  auto stored = std::make_unique_for_overwrite<char[]>(sizeof length + name.size());
  std::memcpy(stored.get(), &length, sizeof length);
  std::memcpy(stored.get() + sizeof length, name.data(), name.size());
  name_ = std::move(stored);
}

TFileInfo* TFileInfo::AddChild(std::string_view name, std::int32_t time, std::uint32_t attr,
                               std::uint64_t size) {
  if (!children_) children_ = std::make_unique<std::vector<std::unique_ptr<TFileInfo>>>();
  children_->push_back(std::make_unique<TFileInfo>(name, time, attr, size));
  return children_->back().get();
}

int TFileInfo::ChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }

TFileInfo* TFileInfo::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return (*children_)[static_cast<std::size_t>(index)].get();
}

ScanFailures TFileInfo::CreateTree(const std::string& path, FileServices& fs, RunMonitor& monitor,
                                   WorkerPool* workers) {
  children_.reset();
  SetName(path);
  time_ = fs.Now();
  const ScanFailures unreadable =
      workers != nullptr ? ScanWith(path, fs, monitor, *workers) : Scan(path, fs, monitor);
  monitor.ShowStatus(engine_texts::kTreeCreated);
  return unreadable;
}

ScanFailures TFileInfo::Scan(const std::string& dir, FileServices& fs, RunMonitor& monitor) {
  std::vector<FolderId> on_path;
  FolderId id;
  if (fs.FolderIdentity(dir, id.first, id.second)) on_path.push_back(id);
  return ScanFolder(dir, on_path, fs, monitor);
}

bool TFileInfo::IdentityOf(const DirEntry& entry, const std::string& path, FileServices& fs,
                           FolderId& id) {
  if (!entry.has_identity) return fs.FolderIdentity(path, id.first, id.second);
  id = {entry.volume, entry.file_id};
  return true;
}

void TFileInfo::ReportUnreadable(RunMonitor& monitor, const std::string& dir,
                                 const std::string& name, const Status& why) {
  monitor.ReportFailure(RunMonitor::Failure::kUnreadableEntry, dir + '\\' + name, why.message());
}

ScanFailures TFileInfo::ScanFolder(const std::string& dir, std::vector<FolderId>& on_path,
                                   FileServices& fs, RunMonitor& monitor) {
  ScanFailures unreadable;
  // The status is the same for every entry of this folder; build it once.
  const std::string status = engine_texts::kTreeCreatedPrefix + dir;
  std::unique_ptr<DirSearch> search = fs.Search(dir);
  DirEntry entry;
  std::string child_dir;
  while (!monitor.StopFlag() && search->Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    if (!entry.unreadable.ok()) {
      // Listed, but nothing can be known of it (a folder that may be read but
      // not searched): left out, and said so.
      ReportUnreadable(monitor, dir, entry.name, entry.unreadable);
      ++unreadable.entries;
      monitor.ShowStatus(status);
      monitor.PumpMessages();
      continue;
    }
    TFileInfo* child = AddChild(entry.name, entry.time, entry.attr, entry.size);
    if (entry.attr & kAttrDirectory) {
      child_dir.assign(dir).append(1, '\\').append(entry.name);
      FolderId id;
      if (!NameFitsPath(entry.name)) {
        // Its path would lead somewhere else, even out of the source folder.
        monitor.ReportFailure(RunMonitor::Failure::kUnreadableFolder, child_dir, NotAPathReason());
        ++unreadable.folders;
      } else if (!IdentityOf(entry, child_dir, fs, id)) {
        // Nothing to compare with; such a folder cannot be searched either.
        unreadable += child->ScanFolder(child_dir, on_path, fs, monitor);
      } else if (std::find(on_path.begin(), on_path.end(), id) == on_path.end()) {
        on_path.push_back(id);
        unreadable += child->ScanFolder(child_dir, on_path, fs, monitor);
        on_path.pop_back();
      }
      // else: a link back to a folder on this path; entering it would never end.
    }
    monitor.ShowStatus(status);
    monitor.PumpMessages();
  }
  if (const Status read = search->status(); !read.ok()) {
    monitor.ReportFailure(RunMonitor::Failure::kUnreadableFolder, dir, read.message());
    ++unreadable.folders;
  }
  return unreadable;
}

void TFileInfo::MakeList(PathList& list, FileServices& fs, RunMonitor& monitor,
                         WorkerPool* workers) {
  monitor.ShowStatus(SystemText(engine_texts::kSearching));
  list.Clear();
  if (workers != nullptr) {
    ListWith(list, fs, monitor, *workers);
    return;
  }
  std::string path;
  path.reserve(1024);
  ListInto(path, list, fs, monitor, false);
}

void TFileInfo::ListNode(const std::string& prefix, PathList& list, FileServices& fs,
                         RunMonitor& monitor) {
  std::string path = prefix;
  ListInto(path, list, fs, monitor, false);
}

void TFileInfo::ListInto(std::string& path, PathList& list, FileServices& fs, RunMonitor& monitor,
                         bool unwritable) {
  const std::size_t prefix_length = path.size();
  path.append(Name());
  // The attributes are asked afresh: an entry that vanished since the scan
  // cannot be queried, has every bit set and is listed as a folder. The path
  // of a name that cannot be written in one is never asked about.
  const std::uint32_t attr = unwritable ? attr_ : fs.Attributes(path);
  if (attr & kAttrDirectory) {
    list.Add(path, engine_texts::kDirSuffix, unwritable);
    monitor.ShowStatus(path);
    monitor.PumpMessages();
  } else {
    // A file keeps the age its search found, for the copy phase; the root's
    // own time is the scan's start, not an age.
    list.Add(path, {}, unwritable, prefix_length == 0 ? PathList::kNoAge : time_, size_);
  }
  if (children_) {
    path.push_back('\\');
    const std::size_t count = children_->size();
    for (std::size_t i = 0; i < count; ++i) {
      if (monitor.StopFlag()) break;
      TFileInfo& child = *(*children_)[i];
      child.ListInto(path, list, fs, monitor, !NameFitsPath(child.Name()));
    }
  }
  path.resize(prefix_length);
}

}  // namespace pikorem
