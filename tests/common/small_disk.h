// A small tmpfs mounted on a folder for the life of the object: a volume that
// fills up. Needs root (and a system that lets it mount); without it, tests
// skip with why_not().
#pragma once

#ifndef _WIN32
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace pikorem::testing {

class SmallDisk {
 public:
  explicit SmallDisk(std::string folder, const char* size = "256k") : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string options = std::string("size=") + size;
    mounted_ =
        ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) why_not_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace pikorem::testing
#endif
