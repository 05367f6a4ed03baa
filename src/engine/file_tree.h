// TFileInfo: a source folder recorded as a tree of directory entries, and its
// listing as full paths (folders with the suffix " <dir>").
//
// A tree may hold a million nodes, so a node is kept small: its name sits in one
// allocation of its own (length and bytes), and only a node with children has a
// child list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/path_list.h"
#include "support/status.h"

namespace pikorem {

struct DirEntry;
class FileServices;
class RunMonitor;
class WorkerPool;

// What a scan could not read: folders (kUnreadableFolder reports) and entries
// whose attributes it could not read (kUnreadableEntry reports).
struct ScanFailures {
  int folders = 0;
  int entries = 0;
  ScanFailures& operator+=(const ScanFailures& other) {
    folders += other.folders;
    entries += other.entries;
    return *this;
  }
};

class TFileInfo {
 public:
  TFileInfo() = default;
  TFileInfo(std::string_view name, std::int32_t time, std::uint32_t attr, std::uint64_t size = 0);
  virtual ~TFileInfo();
  TFileInfo(const TFileInfo&) = delete;
  TFileInfo& operator=(const TFileInfo&) = delete;

  // The entry's name as the directory search gave it; for the root, the whole
  // folder path passed to CreateTree.
  std::string_view Name() const;
  void SetName(std::string_view name);

  // Last-write time as a DOS date-time (for the root: when the tree was made).
  std::int32_t Time() const { return time_; }
  // Attribute bits as the directory search gave them (0 for the root).
  std::uint32_t Attr() const { return attr_; }
  // The file's size as the directory search gave it (0 for a folder): what a
  // copy of it will write, known without asking again.
  std::uint64_t Size() const { return size_; }

  // Makes this node the root of a new tree for `path` and scans it. Returns
  // what could not be read (see Scan). With `workers`,
  // they read the folders ahead while this thread builds the tree: the same
  // tree, statuses, pumps, stop tests and reports as without them.
  ScanFailures CreateTree(const std::string& path, FileServices& fs, RunMonitor& monitor,
                          WorkerPool* workers = nullptr);
  // Adds the entries of folder `dir` below this node, recursively. Folder links
  // are followed, except one that leads back to a folder on the path being
  // scanned: it is recorded but not entered, so link loops end. A folder whose
  // name cannot be written in a path (NameFitsPath) is recorded but never
  // entered: its path would name another folder. Each folder that cannot be
  // read, and each such folder, is reported to the monitor
  // (kUnreadableFolder, with the reason) and counted in the result; so is each
  // entry whose attributes cannot be read (kUnreadableEntry, counted apart),
  // which is left out of the tree.
  ScanFailures Scan(const std::string& dir, FileServices& fs, RunMonitor& monitor);
  // Appends and returns a new child.
  TFileInfo* AddChild(std::string_view name, std::int32_t time, std::uint32_t attr,
                      std::uint64_t size = 0);
  // The number of children (0 when there are none).
  int ChildCount() const;
  // The child at `index`, or null when there is none.
  TFileInfo* Child(int index) const;
  // Clears `list` and fills it with the pre-order listing of the tree, each
  // file with the age and size its search found. An
  // entry whose name cannot be written in a path is listed with the attributes
  // its search gave (its path would name something else) and marked in `list`.
  // With `workers`, they ask the attributes ahead while this thread lists: the
  // same listing, statuses, pumps and stop tests as without them.
  void MakeList(PathList& list, FileServices& fs, RunMonitor& monitor,
                WorkerPool* workers = nullptr);
  // The recursive step of MakeList: this node and its subtree below `prefix`.
  void ListNode(const std::string& prefix, PathList& list, FileServices& fs, RunMonitor& monitor);

 private:
  // Volume and file number of a folder on the path being scanned.
  using FolderId = std::pair<std::uint64_t, std::uint64_t>;

  // The identity of folder entry `entry` at `path`: as its search told it, or
  // asked.
  static bool IdentityOf(const DirEntry& entry, const std::string& path, FileServices& fs,
                         FolderId& id);

  ScanFailures ScanFolder(const std::string& dir, std::vector<FolderId>& on_path, FileServices& fs,
                          RunMonitor& monitor);
  // Reports entry `name` of folder `dir`, whose attributes could not be read.
  static void ReportUnreadable(RunMonitor& monitor, const std::string& dir, const std::string& name,
                               const Status& why);
  // Lists this node with `path` holding the prefix; `path` is restored on
  // return. `unwritable`: the node's name cannot be written in a path.
  void ListInto(std::string& path, PathList& list, FileServices& fs, RunMonitor& monitor,
                bool unwritable);

  // The same scan and listing with the file system's answers brought by
  // workers (file_tree_parallel.cc).
  struct FolderRead;
  class ScanSession;
  class ListSession;
  ScanFailures ScanWith(const std::string& dir, FileServices& fs, RunMonitor& monitor,
                        WorkerPool& workers);
  ScanFailures Assemble(FolderRead& read, ScanSession& session, RunMonitor& monitor);
  void ListWith(PathList& list, FileServices& fs, RunMonitor& monitor, WorkerPool& workers);
  void ListAhead(std::string& path, bool is_folder, bool unwritable, PathList& list,
                 RunMonitor& monitor, ListSession& session);

  std::int32_t time_ = 0;
  std::uint32_t attr_ = 0;
  std::uint64_t size_ = 0;
  std::unique_ptr<char[]> name_;  // a 32-bit length followed by the bytes
  std::unique_ptr<std::vector<std::unique_ptr<TFileInfo>>> children_;
};

}  // namespace pikorem
