// The scan and the listing of a file tree with workers: they read the folders
// and ask the attributes ahead of time, while the calling thread walks the tree
// in pre-order exactly as the sequential scan and listing (file_tree.cc) do,
// with every stop test, status and pump in the same place. The workers only
// bring the file system's answers; they never touch the monitor.
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/file_tree.h"
#include "engine/run_monitor.h"
#include "engine/task_group.h"
#include "engine/worker_pool.h"
#include "support/file_services.h"
#include "support/mutex.h"
#include "support/path_names.h"
#include "support/status.h"
#include "support/system_text.h"
#include "support/thread_annotations.h"

namespace pikorem {

// One folder's directory search, made by a worker.
struct TFileInfo::FolderRead {
  // Set before the read is queued.
  std::string dir;
  const FolderRead* parent = nullptr;  // the read of the folder holding this one
  bool has_id = false;                 // whether this folder's identity could be asked
  FolderId id{};

  // The answer, complete once `done` is set (under the session's lock): the
  // entries as nodes, in the search's order ("." and ".." left out), and per
  // node what lies below it.
  std::vector<std::unique_ptr<TFileInfo>> nodes;
  struct Below {
    FolderRead* read = nullptr;  // the folder to enter; null for files, links back up
                                 // the path and names that cannot be written in a path
    bool unfit_name = false;     // a folder whose name cannot be written in a path
  };
  std::vector<Below> below;
  // The entries whose attributes could not be read, where they came among
  // the nodes and these.
  struct Unreadable {
    std::uint32_t position;
    std::string name;
    Status why;
  };
  std::vector<Unreadable> unreadable;
  // The search's status before its first entry (a folder that could not be
  // opened) and after its last.
  Status opened;
  Status ended;
  std::exception_ptr error;
  bool done = false;
  // Taken by the first thread to come to the read: a worker, or the walk when
  // it needs the folder before any worker has started on it.
  std::atomic<bool> taken{false};

  // True when a folder with identity `folder` is this one or holds it.
  bool OnPath(const FolderId& folder) const {
    for (const FolderRead* read = this; read != nullptr; read = read->parent) {
      if (read->has_id && read->id == folder) return true;
    }
    return false;
  }
};

// The reads of one scan: queued as soon as their folder is found, so the
// workers run ahead of the walk; all of them are owned here until the scan ends.
class TFileInfo::ScanSession {
 public:
  ScanSession(FileServices& fs, WorkerPool& workers) : fs_(fs), tasks_(workers) {}

  // Reads not needed any more are dropped; returns once no worker is busy with
  // one, so nothing outlives the scan.
  ~ScanSession() {
    cancelled_.store(true, std::memory_order_relaxed);
    tasks_.Wait();
  }
  ScanSession(const ScanSession&) = delete;
  ScanSession& operator=(const ScanSession&) = delete;

  FolderRead* Queue(std::string dir, const FolderRead* parent, bool has_id, FolderId id) {
    auto read = std::make_unique<FolderRead>();
    read->dir = std::move(dir);
    read->parent = parent;
    read->has_id = has_id;
    read->id = id;
    FolderRead* queued = read.get();
    {
      MutexLock lock(tasks_.mutex());
      reads_.push_back(std::move(read));
    }
    // Nothing left to do when the walk took it.
    tasks_.Run([this, queued] {
      if (!queued->taken.exchange(true)) Fill(*queued);
    });
    return queued;
  }

  // Waits for `read` to be complete; what failed in it fails here. A read
  // no worker has started yet is made right here: the walk needs the folders
  // in pre-order, the workers take them in the order they were found, and
  // the walk would otherwise wait behind every folder found before it.
  void Wait(FolderRead& read) {
    if (!read.taken.exchange(true)) {
      Fill(read);
    } else {
      MutexLock lock(tasks_.mutex());
      while (!read.done) tasks_.WaitForChange();
    }
    if (read.error) std::rethrow_exception(read.error);
  }

 private:
  void Fill(FolderRead& read) LOCKS_EXCLUDED(tasks_.mutex()) {
    if (!cancelled_.load(std::memory_order_relaxed)) {
      try {
        ReadEntries(read);
      } catch (...) {
        read.error = std::current_exception();
      }
    }
    MutexLock lock(tasks_.mutex());
    read.done = true;
    tasks_.Changed();
  }

  void ReadEntries(FolderRead& read) {
    std::unique_ptr<DirSearch> search = fs_.Search(read.dir);
    read.opened = search->status();
    DirEntry entry;
    std::string child_dir;
    std::uint32_t position = 0;
    while (!cancelled_.load(std::memory_order_relaxed) && search->Next(entry)) {
      if (entry.name == "." || entry.name == "..") continue;
      if (!entry.unreadable.ok()) {
        read.unreadable.push_back({position++, entry.name, entry.unreadable});
        continue;
      }
      ++position;
      read.nodes.push_back(
          std::make_unique<TFileInfo>(entry.name, entry.time, entry.attr, entry.size));
      FolderRead::Below below;
      if (entry.attr & kAttrDirectory) {
        if (!NameFitsPath(entry.name)) {
          below.unfit_name = true;  // never entered: its path names another folder
        } else {
          child_dir.assign(read.dir).append(1, '\\').append(entry.name);
          FolderId id;
          const bool has_id = IdentityOf(entry, child_dir, fs_, id);
          // A folder without an identity is entered (its search finds nothing);
          // a link back to a folder on the path is not: that would never end.
          if (!has_id || !read.OnPath(id)) below.read = Queue(child_dir, &read, has_id, id);
        }
      }
      read.below.push_back(below);
    }
    read.ended = search->status();
  }

  FileServices& fs_;
  std::atomic<bool> cancelled_{false};
  // The reads; its lock also guards each read's `done`.
  TaskGroup tasks_;
  std::deque<std::unique_ptr<FolderRead>> reads_ GUARDED_BY(tasks_.mutex());
};

ScanFailures TFileInfo::ScanWith(const std::string& dir, FileServices& fs, RunMonitor& monitor,
                                 WorkerPool& workers) {
  ScanSession session(fs, workers);
  FolderId id;
  const bool has_id = fs.FolderIdentity(dir, id.first, id.second);
  return Assemble(*session.Queue(dir, nullptr, has_id, id), session, monitor);
}

ScanFailures TFileInfo::Assemble(FolderRead& read, ScanSession& session, RunMonitor& monitor) {
  // As ScanFolder: the stop flag before every entry and before the search's
  // end, a child added before its subtree, the status and a pump after it (and
  // after an entry that could not be read), the reports where ScanFolder makes
  // them.
  ScanFailures unreadable;
  const std::string status = engine_texts::kTreeCreatedPrefix + read.dir;
  session.Wait(read);
  const std::size_t total = read.nodes.size() + read.unreadable.size();
  std::size_t node = 0;
  std::size_t failed = 0;
  bool reached_end = false;
  for (std::size_t position = 0;; ++position) {
    if (monitor.StopFlag()) break;
    if (position == total) {
      reached_end = true;
      break;
    }
    if (failed < read.unreadable.size() && read.unreadable[failed].position == position) {
      const FolderRead::Unreadable& entry = read.unreadable[failed++];
      ReportUnreadable(monitor, read.dir, entry.name, entry.why);
      ++unreadable.entries;
      monitor.ShowStatus(status);
      monitor.PumpMessages();
      continue;
    }
    if (!children_) {
      children_ = std::make_unique<std::vector<std::unique_ptr<TFileInfo>>>();
      children_->reserve(read.nodes.size());
    }
    children_->push_back(std::move(read.nodes[node]));
    const FolderRead::Below& below = read.below[node];
    if (below.unfit_name) {
      monitor.ReportFailure(RunMonitor::Failure::kUnreadableFolder,
                            read.dir + '\\' + std::string(children_->back()->Name()),
                            NotAPathReason());
      ++unreadable.folders;
    } else if (below.read != nullptr) {
      unreadable += children_->back()->Assemble(*below.read, session, monitor);
    }
    ++node;
    monitor.ShowStatus(status);
    monitor.PumpMessages();
  }
  // A search stopped early ends with the status it had before its first entry.
  if (const Status& searched = reached_end ? read.ended : read.opened; !searched.ok()) {
    monitor.ReportFailure(RunMonitor::Failure::kUnreadableFolder, read.dir, searched.message());
    ++unreadable.folders;
  }
  // Taken or not wanted any more.
  std::vector<std::unique_ptr<TFileInfo>>().swap(read.nodes);
  std::vector<FolderRead::Below>().swap(read.below);
  std::vector<FolderRead::Unreadable>().swap(read.unreadable);
  return unreadable;
}

// The attributes that the listing asks afresh, asked by the workers folder by
// folder in the listing's order, one byte per entry: whether it is a folder,
// and kUnfit for a name that cannot be written in a path.
class TFileInfo::ListSession {
 public:
  static constexpr std::uint8_t kUnfit = 2;

  ListSession(const TFileInfo& root, FileServices& fs, WorkerPool& workers)
      : fs_(fs), tasks_(workers) {
    std::string path;
    Collect(root, path);
    answers_.resize(total_children_);
    {
      MutexLock lock(tasks_.mutex());
      done_.resize(folders_.size());
      errors_.resize(folders_.size());
    }
    for (int i = 0; i < workers.size(); ++i) tasks_.Run([this] { Work(); });
  }

  ~ListSession() {
    cancelled_.store(true, std::memory_order_relaxed);
    tasks_.Wait();
  }
  ListSession(const ListSession&) = delete;
  ListSession& operator=(const ListSession&) = delete;

  // The answers for the children of the next folder in the listing's order
  // (a node with children); waits for them.
  const std::uint8_t* NextFolder(std::size_t& folder) {
    folder = cursor_++;
    std::exception_ptr error;
    {
      MutexLock lock(tasks_.mutex());
      while (done_[folder] == 0) tasks_.WaitForChange();
      error = errors_[folder];
    }
    if (error) std::rethrow_exception(error);
    return answers_.data() + folders_[folder].first_answer;
  }

  // The listing left the rest of `folder`'s subtree out (a stop): the next
  // folder is the one after that subtree.
  void SkipRestOf(std::size_t folder) { cursor_ = folders_[folder].subtree_end; }

 private:
  struct Folder {
    const TFileInfo* node;
    std::string path;  // with the final '\', as its children's prefix
    std::size_t first_answer;
    std::size_t subtree_end;  // index of the first folder after its subtree
  };

  // Every node with children, in pre-order, with its path as ListInto builds it.
  void Collect(const TFileInfo& node, std::string& path) {
    const std::size_t prefix_length = path.size();
    path.append(node.Name());
    if (node.ChildCount() > 0) {
      path.push_back('\\');
      const std::size_t index = folders_.size();
      folders_.push_back({&node, path, total_children_, 0});
      total_children_ += node.children_->size();
      for (const auto& child : *node.children_) Collect(*child, path);
      folders_[index].subtree_end = folders_.size();
    }
    path.resize(prefix_length);
  }

  void Work() {
    std::string dir;
    std::vector<std::string_view> names;
    std::vector<std::size_t> fit;
    std::vector<std::uint8_t> bits;
    for (;;) {
      const std::size_t folder = next_.fetch_add(1, std::memory_order_relaxed);
      if (folder >= folders_.size() || cancelled_.load(std::memory_order_relaxed)) break;
      std::exception_ptr error;
      try {
        // The paths ListInto asks about are the folder's path, '\' and a name;
        // a name that cannot be written in a path is never asked about: its
        // search's attributes stand.
        const Folder& f = folders_[folder];
        std::uint8_t* answers = answers_.data() + f.first_answer;
        dir.assign(f.path, 0, f.path.size() - 1);
        names.clear();
        fit.clear();
        const auto& children = *f.node->children_;
        for (std::size_t i = 0; i < children.size(); ++i) {
          const TFileInfo& child = *children[i];
          if (NameFitsPath(child.Name())) {
            names.push_back(child.Name());
            fit.push_back(i);
          } else {
            answers[i] = kUnfit | ((child.attr_ & kAttrDirectory) != 0 ? 1 : 0);
          }
        }
        bits.resize(names.size());
        fs_.FolderBits(dir, names, bits);
        for (std::size_t j = 0; j < fit.size(); ++j) answers[fit[j]] = bits[j];
      } catch (...) {
        error = std::current_exception();
      }
      MutexLock lock(tasks_.mutex());
      errors_[folder] = error;
      done_[folder] = 1;
      tasks_.Changed();
    }
  }

  FileServices& fs_;
  std::vector<Folder> folders_;
  std::size_t total_children_ = 0;
  std::vector<std::uint8_t> answers_;  // a folder's, once it is done
  std::size_t cursor_ = 0;             // the listing's thread only
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> cancelled_{false};
  TaskGroup tasks_;
  // Per folder: whether its answers are in, and what failed in them.
  std::vector<std::uint8_t> done_ GUARDED_BY(tasks_.mutex());
  std::vector<std::exception_ptr> errors_ GUARDED_BY(tasks_.mutex());
};

void TFileInfo::ListWith(PathList& list, FileServices& fs, RunMonitor& monitor,
                         WorkerPool& workers) {
  std::string path;
  path.reserve(1024);
  // The root is asked here; the workers start with its children.
  const bool is_folder = (fs.Attributes(std::string(Name())) & kAttrDirectory) != 0;
  ListSession session(*this, fs, workers);
  ListAhead(path, is_folder, false, list, monitor, session);
}

void TFileInfo::ListAhead(std::string& path, bool is_folder, bool unwritable, PathList& list,
                          RunMonitor& monitor, ListSession& session) {
  // As ListInto, with the attribute query's answer brought along.
  const std::size_t prefix_length = path.size();
  path.append(Name());
  if (is_folder) {
    list.Add(path, engine_texts::kDirSuffix, unwritable);
    monitor.ShowStatus(path);
    monitor.PumpMessages();
  } else {
    // A file keeps the age its search found, for the copy phase; the root's
    // own time is the scan's start, not an age.
    list.Add(path, {}, unwritable, prefix_length == 0 ? PathList::kNoAge : time_, size_);
  }
  if (children_ && !children_->empty()) {
    path.push_back('\\');
    std::size_t folder = 0;
    const std::uint8_t* answers = session.NextFolder(folder);
    const std::size_t count = children_->size();
    for (std::size_t i = 0; i < count; ++i) {
      if (monitor.StopFlag()) {
        session.SkipRestOf(folder);
        break;
      }
      (*children_)[i]->ListAhead(path, (answers[i] & 1) != 0,
                                 (answers[i] & ListSession::kUnfit) != 0, list, monitor, session);
    }
  }
  path.resize(prefix_length);
}

}  // namespace pikorem
