// A small ext4 file system (64 MiB) made in an image file and mounted through
// a loop device for one test, as root; unmounted again with the object. A
// system that cannot mount it (no root, no loop device) leaves it unmounted
// with the reason.
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pikorem::testing {

class Ext4Image {
 public:
  // Makes the image and its mount folder in host folder `beside` (which must
  // exist) and mounts it there, with `options` beside "loop".
  explicit Ext4Image(const std::string& beside, const std::string& options = {}) {
    if (::geteuid() != 0) {
      why_not_ = "needs root to mount a file system";
      return;
    }
    const std::string folder = beside + "/ext4";
    const std::string image = beside + "/ext4.img";
    ::mkdir(folder.c_str(), 0755);
    const std::string command = "truncate -s 64M '" + image + "' && mkfs.ext4 -q -F '" + image +
                                "' >/dev/null 2>&1 && mount -o loop" +
                                (options.empty() ? "" : "," + options) + " '" + image + "' '" +
                                folder + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
      why_not_ = "cannot mount an ext4 image";
      return;
    }
    folder_ = folder;
  }
  ~Ext4Image() {
    if (!folder_.empty()) std::system(("umount '" + folder_ + "'").c_str());
  }
  Ext4Image(const Ext4Image&) = delete;
  Ext4Image& operator=(const Ext4Image&) = delete;

  bool mounted() const { return !folder_.empty(); }
  // The host folder of the file system's root (empty when not mounted).
  const std::string& folder() const { return folder_; }
  const std::string& why_not() const { return why_not_; }

 private:
  std::string folder_;
  std::string why_not_;
};

}  // namespace pikorem::testing
#endif
