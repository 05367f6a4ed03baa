#include "common/fat_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace pikorem::testing {
namespace {

// Big enough for FAT32 (at least 65,525 clusters of one 512-byte sector),
// small enough to cost nothing: the image file is sparse.
constexpr const char* kImageSize = "40M";

struct Outcome {
  int exit_code = -1;  // 127: the program was not found
  std::string output;  // standard output and error together, trimmed
};

// Runs `argv` (found on PATH) and waits for it.
Outcome Run(const std::vector<std::string>& argv) {
  Outcome outcome;
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) {
    outcome.output = std::strerror(errno);
    return outcome;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(channel[1], 1);
    ::dup2(channel[1], 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(channel[1]);
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  while (!outcome.output.empty() && (outcome.output.back() == '\n' || outcome.output.back() == ' '))
    outcome.output.pop_back();
  return outcome;
}

std::string Describe(const std::vector<std::string>& argv, const Outcome& outcome) {
  std::string text = argv[0];
  if (outcome.exit_code == 127) return text + " is missing";
  text += " failed (exit " + std::to_string(outcome.exit_code) + ")";
  // The drivers print their volume's layout; the last line says why.
  const std::size_t last = outcome.output.rfind('\n');
  if (!outcome.output.empty())
    text += ": " + (last == std::string::npos ? outcome.output : outcome.output.substr(last + 1));
  return text;
}

bool IsMountPoint(const std::string& folder) {
  struct stat inside {
  }, parent{};
  return ::stat(folder.c_str(), &inside) == 0 && ::stat((folder + "/..").c_str(), &parent) == 0 &&
         inside.st_dev != parent.st_dev;
}

}  // namespace

const char* FatKindName(FatKind kind) { return kind == FatKind::kFat32 ? "FAT32" : "exFAT"; }

void PrintTo(FatKind kind, std::ostream* out) { *out << FatKindName(kind); }

FatImage::FatImage(FatKind kind, const std::string& beside) {
  const std::string base = beside + "/" + (kind == FatKind::kFat32 ? "fat32" : "exfat");
  image_ = base + ".img";
  folder_ = base;
  mounted_ = Mount(kind);
  if (!mounted_) {
    ::rmdir(folder_.c_str());
    ::unlink(image_.c_str());
  }
}

bool FatImage::Mount(FatKind kind) {
  if (::geteuid() != 0) {
    why_not_ = "needs root to mount a file system image";
    return false;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    why_not_ = std::string("no FUSE device (/dev/fuse: ") + std::strerror(errno) + ")";
    return false;
  }
  // A tool that is missing or fails here is a fault of the test machine's
  // set-up, not a limit of the system: it fails the test.
  auto make = [&](const std::vector<std::string>& argv) {
    const Outcome outcome = Run(argv);
    if (outcome.exit_code == 0) return true;
    why_not_ = Describe(argv, outcome);
    ADD_FAILURE() << "cannot make a " << FatKindName(kind) << " image: " << why_not_;
    return false;
  };
  if (!make({"truncate", "-s", kImageSize, image_})) return false;
  if (kind == FatKind::kFat32) {
    if (!make({"mkfs.vfat", "-F", "32", image_})) return false;
  } else if (!make({"mkfs.exfat", image_})) {
    return false;
  }
  if (::mkdir(folder_.c_str(), 0755) != 0) {
    why_not_ = "cannot make " + folder_ + ": " + std::strerror(errno);
    ADD_FAILURE() << why_not_;
    return false;
  }

  std::vector<std::string> mount;
  std::string device;
  if (kind == FatKind::kFat32) {
    mount = {"fusefat", "-o", "rw+,allow_other", image_, folder_};
  } else {
    // exfat-fuse run by root insists on a block device.
    const Outcome loop = Run({"losetup", "-f", "--show", image_});
    if (loop.exit_code != 0) {
      why_not_ = "no loop device for the exFAT image: " + loop.output;
      return false;
    }
    device = loop.output;
    mount = {"mount.exfat-fuse", "-o", "allow_other", device, folder_};
  }
  const Outcome mounted = Run(mount);
  // The device stays while the driver holds it open, and goes with it.
  if (!device.empty()) Run({"losetup", "-d", device});
  if (mounted.exit_code == 127) {
    why_not_ = Describe(mount, mounted);
    ADD_FAILURE() << "cannot mount a " << FatKindName(kind) << " image: " << why_not_;
    return false;
  }
  if (mounted.exit_code != 0 || !IsMountPoint(folder_)) {
    why_not_ = "the system refused to mount a " + std::string(FatKindName(kind)) +
               " image: " + Describe(mount, mounted);
    return false;
  }
  return true;
}

FatImage::~FatImage() {
  if (mounted_ && Run({"umount", folder_}).exit_code != 0 &&
      Run({"umount", "-l", folder_}).exit_code != 0) {
    // Something still holds a file there: the mount goes when it lets go.
    Run({"fusermount", "-u", "-z", folder_});
  }
  ::rmdir(folder_.c_str());
  ::unlink(image_.c_str());
}

}  // namespace pikorem::testing
