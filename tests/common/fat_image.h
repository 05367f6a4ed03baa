// A small FAT32 or exFAT file system, made in an image file and mounted for one
// test through its FUSE driver (fusefat, exfat-fuse: the kernel need not know
// FAT), as root. The image and its mount go again with the object.
//
//   Sandbox box;
//   FatImage stick(FatKind::kExfat, box.root());
//   if (!stick.mounted()) GTEST_SKIP() << stick.why_not();
//   ... stick.folder() is the host folder of the file system's root ...
//
// A system that cannot mount at all (no root, no FUSE device, no loop device
// for exFAT, a mount refused) leaves it unmounted with the reason; a tool
// that is missing or an image that cannot be made is a test failure, since
// the tests' set-up installs the tools.
#pragma once

#include <iosfwd>
#include <string>

namespace pikorem::testing {

enum class FatKind { kFat32, kExfat };

// "FAT32" or "exFAT", for test names and messages.
const char* FatKindName(FatKind kind);
// The same, for GoogleTest's messages about a parameter.
void PrintTo(FatKind kind, std::ostream* out);

class FatImage {
 public:
  // Makes the image and its mount folder in host folder `beside` (which must
  // exist) and mounts it there.
  FatImage(FatKind kind, const std::string& beside);
  ~FatImage();
  FatImage(const FatImage&) = delete;
  FatImage& operator=(const FatImage&) = delete;

  bool mounted() const { return mounted_; }
  // Why the image is not mounted (empty when it is).
  const std::string& why_not() const { return why_not_; }
  // The host folder where the file system's root is mounted.
  const std::string& folder() const { return folder_; }

 private:
  bool Mount(FatKind kind);

  std::string image_;
  std::string folder_;
  std::string why_not_;
  bool mounted_ = false;
};

}  // namespace pikorem::testing
