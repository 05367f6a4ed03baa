// A file with holes (a disk image, a database file) is copied with its holes
// where the destination's file system keeps holes (tmpfs, ext4), and whole,
// zeros written out, where it does not (FAT32, exFAT): the same bytes on
// every one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "common/ext4_image.h"
#include "common/fat_image.h"
#include "common/sandbox.h"
#include "common/small_disk.h"
#include "support/file_services.h"

namespace pikorem::testing {
namespace {

constexpr off_t kMiB = off_t{1} << 20;

// A file system mounted on a folder of the sandbox for one test: a FAT image,
// a small tmpfs or an ext4 image.
enum class Kind { kTmpfs, kExt4, kFat32, kExfat };

class Mounted {
 public:
  Mounted(Kind kind, const std::string& beside) {
    switch (kind) {
      case Kind::kTmpfs: {
        const std::string folder = beside + "/tmpfs";
        tmpfs_ = std::make_unique<SmallDisk>(folder, "64m");
        if (tmpfs_->mounted()) folder_ = folder;
        why_not_ = tmpfs_->why_not();
        return;
      }
      case Kind::kExt4:
        ext4_ = std::make_unique<Ext4Image>(beside);
        folder_ = ext4_->folder();
        why_not_ = ext4_->why_not();
        return;
      case Kind::kFat32:
      case Kind::kExfat:
        fat_ = std::make_unique<FatImage>(kind == Kind::kFat32 ? FatKind::kFat32 : FatKind::kExfat,
                                          beside);
        if (fat_->mounted()) folder_ = fat_->folder();
        why_not_ = fat_->why_not();
        return;
    }
  }
  Mounted(const Mounted&) = delete;
  Mounted& operator=(const Mounted&) = delete;

  // Empty when not mounted.
  const std::string& folder() const { return folder_; }
  const std::string& why_not() const { return why_not_; }

 private:
  std::unique_ptr<SmallDisk> tmpfs_;
  std::unique_ptr<Ext4Image> ext4_;
  std::unique_ptr<FatImage> fat_;
  std::string folder_;
  std::string why_not_;
};

// Makes `host` `size` bytes long with 4 KB of data at each of `at`, holes
// elsewhere.
void WriteWithHoles(const std::string& host, off_t size, std::initializer_list<off_t> at) {
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  const std::string data(4096, 'd');
  for (off_t offset : at) {
    ASSERT_EQ(::pwrite(fd, data.data(), data.size(), offset), static_cast<ssize_t>(data.size()));
  }
  ::close(fd);
}

std::string Contents(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

off_t Allocated(const std::string& host) {
  struct stat st {};
  EXPECT_EQ(::stat(host.c_str(), &st), 0);
  return static_cast<off_t>(st.st_blocks) * 512;
}

struct Case {
  const char* name;
  Kind kind;
  bool keeps_holes;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SparseCopyTest : public ::testing::TestWithParam<Case> {};

TEST_P(SparseCopyTest, HolesStayWhereTheDestinationKeepsThem) {
  Sandbox box;
  Mounted destination(GetParam().kind, box.root());
  if (destination.folder().empty()) GTEST_SKIP() << destination.why_not();
  struct Shape {
    const char* name;
    off_t size;
    std::initializer_list<off_t> data;
  };
  const Shape kShapes[] = {
      {"data, a hole, data, a hole to the end", 12 * kMiB, {0, 6 * kMiB}},
      {"a hole first, data at the end", 12 * kMiB, {12 * kMiB - 4096}},
      {"only a hole", 12 * kMiB, {}},
  };
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const std::string source = box.Host("C:\\disk.img");
    WriteWithHoles(source, shape.size, shape.data);
    ASSERT_LT(Allocated(source), kMiB) << "the sandbox's file system keeps no holes";
    const std::string target = destination.folder() + "/disk.img";

    const Status copied = box.fs().CopyFile("C:\\disk.img", DrivePathOnZ(target));
    ASSERT_TRUE(copied.ok()) << copied.message();
    EXPECT_TRUE(Contents(target) == Contents(source));
    if (GetParam().keeps_holes) {
      EXPECT_LT(Allocated(target), kMiB);
    }
    ASSERT_EQ(::unlink(target.c_str()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SparseCopyTest,
                         ::testing::Values(Case{"tmpfs", Kind::kTmpfs, true},
                                           Case{"ext4", Kind::kExt4, true},
                                           Case{"FAT32", Kind::kFat32, false},
                                           Case{"exFAT", Kind::kExfat, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pikorem::testing
