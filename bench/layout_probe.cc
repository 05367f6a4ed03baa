// What creating the files of a full backup costs the file system by itself,
// without the engine: every file of a tree copied once in the tree's own
// layout (as cp -a lays it out) and once in the backup's layout (a folder per
// kind of file, here the extension, then the tree's path), each with the
// system calls the engine's copy makes (a temporary file beside the target,
// locked, filled with copy_file_range, dated, renamed over the target) and
// with a bare create of the target (as cp). The target folders are made as
// they are needed; nothing is synced. Run on 1 thread and on N threads that
// take the files in runs of 64 (mostly one folder at a time each).
//
// Prints wall and processor time of each way: the floor under the engine's
// full backup on this machine and file system, and what threads gain there.
//
// Not part of the build:
//   g++ -O2 -std=c++20 -pthread bench/layout_probe.cc -o /tmp/layout_probe
//   /tmp/layout_probe /tmp/pikorem-bench/s/tree /tmp/layout-probe-out 2
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "probe_clock.h"

namespace {

void ListFiles(const std::string& folder, std::vector<std::string>& files) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = folder + "/" + entry->d_name;
    if (entry->d_type == DT_DIR) {
      ListFiles(path, files);
    } else if (entry->d_type == DT_REG) {
      files.push_back(path);
    }
  }
  closedir(dir);
}

void MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0777);
  }
  mkdir(path.c_str(), 0777);
}

struct Probe {
  std::string source_root;
  std::string target_root;
  const std::vector<std::string>* files = nullptr;
  bool by_kind = false;    // the backup's layout
  bool temporary = false;  // the engine's temporary, lock and rename
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};

  std::string TargetOf(const std::string& source) const {
    const std::string inside = source.substr(source_root.size());
    if (!by_kind) return target_root + inside;
    const std::size_t dot = source.rfind('.');
    const std::string kind = dot == std::string::npos ? "none" : source.substr(dot + 1);
    return target_root + "/" + kind + "Dir" + inside;
  }

  void CopyOne(const std::string& source, unsigned long& serial) {
    const std::string target = TargetOf(source);
    const std::size_t slash = target.rfind('/');
    const std::string folder_path = target.substr(0, slash);
    const char* name = target.c_str() + slash + 1;
    int folder = open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
      MakeFolders(folder_path);
      folder = open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    struct stat st {};
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (folder < 0 || in < 0 || fstat(in, &st) != 0) {
      ++failures;
    } else if (struct stat existing{};
               fstatat(folder, name, &existing, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
      ++failures;  // the target must be new
    } else {
      const timespec times[2] = {st.st_atim, st.st_mtim};
      char temp[64];
      std::snprintf(temp, sizeof temp, ".probe-%d-%lu.tmp", static_cast<int>(gettid()), serial++);
      const char* written = temporary ? temp : name;
      const int out =
          openat(folder, written, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
      bool ok = out >= 0;
      if (ok && temporary) ok = flock(out, LOCK_EX | LOCK_NB) == 0;
      ok = ok && copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0) == st.st_size;
      ok = ok && futimens(out, times) == 0;
      if (ok && temporary) {
        const int held = dup(out);
        ok = close(out) == 0 && renameat(folder, temp, folder, name) == 0;
        close(held);
      } else if (out >= 0) {
        ok = close(out) == 0 && ok;
      }
      if (!ok) ++failures;
    }
    if (in >= 0) close(in);
    if (folder >= 0) close(folder);
  }

  void Work() {
    constexpr std::size_t kRun = 64;
    unsigned long serial = 0;
    for (;;) {
      const std::size_t first = next.fetch_add(kRun);
      if (first >= files->size()) return;
      const std::size_t last = std::min(first + kRun, files->size());
      for (std::size_t i = first; i < last; ++i) CopyOne((*files)[i], serial);
    }
  }
};

void RunOnce(const std::string& source_root, const std::string& target_root,
             const std::vector<std::string>& files, bool by_kind, bool temporary, int threads) {
  std::system(("rm -rf '" + target_root + "' && sync").c_str());
  Probe probe;
  probe.source_root = source_root;
  probe.target_root = target_root;
  probe.files = &files;
  probe.by_kind = by_kind;
  probe.temporary = temporary;
  const double processor = probe::ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back([&probe] { probe.Work(); });
  for (std::thread& worker : workers) worker.join();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-22s %-26s %2d thread%s  wall %6.3f s  processor %6.3f s%s\n",
              by_kind ? "backup's layout" : "tree's layout",
              temporary ? "temporary, lock, rename" : "bare create", threads,
              threads == 1 ? " " : "s", wall, probe::ProcessorSeconds() - processor,
              probe.failures ? "  (failures!)" : "");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE_TREE TARGET [THREADS]\n", argv[0]);
    return 2;
  }
  const std::string source_root = argv[1];
  const std::string target_root = argv[2];
  const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
  std::vector<std::string> files;
  ListFiles(source_root, files);
  std::printf("%zu files under %s\n", files.size(), source_root.c_str());
  for (int round = 0; round < 2; ++round) {
    for (bool by_kind : {false, true}) {
      for (bool temporary : {false, true}) {
        for (int n : {1, threads}) RunOnce(source_root, target_root, files, by_kind, temporary, n);
      }
    }
  }
  std::system(("rm -rf '" + target_root + "'").c_str());
  return 0;
}
