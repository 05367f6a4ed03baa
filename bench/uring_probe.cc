// Whether io_uring makes the engine's file queries cheaper: asks the age of
// every file named in a list (one host path a line) once with one fstatat
// call after another, as the workers do, and once as io_uring statx requests
// submitted in batches. Prints wall and processor time of each way, twice.
// The engine calls the file services directly because of what this shows
// (bench/README.md); run it again on another kernel or before the way the
// workers query files changes.
//
// Not part of the build (it needs liburing-dev):
//   g++ -O2 -std=c++20 bench/uring_probe.cc -luring -o /tmp/uring_probe
//   find /tmp/pikorem-bench/t/out -type f > /tmp/targets.txt
//   /tmp/uring_probe /tmp/targets.txt 64
#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "probe_clock.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LIST [BATCH]\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[1]);
  std::vector<std::string> paths;
  for (std::string line; std::getline(list, line);) paths.push_back(line);
  const std::size_t batch = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  for (int round = 0; round < 2; ++round) {
    auto start = std::chrono::steady_clock::now();
    double cpu = probe::ProcessorSeconds();
    long found = 0;
    for (const std::string& path : paths) {
      struct stat st {};
      found += fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    std::printf("fstatat, one by one: wall %.3f s, cpu %.3f s (%ld found)\n", probe::Since(start),
                probe::ProcessorSeconds() - cpu, found);

    io_uring ring{};
    if (io_uring_queue_init(static_cast<unsigned>(batch * 2), &ring, 0) != 0) return 1;
    std::vector<struct statx> answers(batch);
    start = std::chrono::steady_clock::now();
    cpu = probe::ProcessorSeconds();
    found = 0;
    for (std::size_t i = 0; i < paths.size(); i += batch) {
      const std::size_t n = std::min(batch, paths.size() - i);
      for (std::size_t j = 0; j < n; ++j) {
        io_uring_prep_statx(io_uring_get_sqe(&ring), AT_FDCWD, paths[i + j].c_str(),
                            AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_MTIME,
                            &answers[j]);
      }
      io_uring_submit_and_wait(&ring, static_cast<unsigned>(n));
      for (std::size_t j = 0; j < n; ++j) {
        io_uring_cqe* done = nullptr;
        io_uring_wait_cqe(&ring, &done);
        found += done->res == 0;
        io_uring_cqe_seen(&ring, done);
      }
    }
    std::printf("io_uring statx, %zu a batch: wall %.3f s, cpu %.3f s (%ld found)\n", batch,
                probe::Since(start), probe::ProcessorSeconds() - cpu, found);
    io_uring_queue_exit(&ring);
  }
  return 0;
}
