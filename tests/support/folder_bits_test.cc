// FolderBits answers for a whole folder what Attributes answers per name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/sandbox.h"
#include "support/file_services.h"

namespace pikorem::testing {
namespace {

class FolderBitsTest : public ::testing::Test {
 protected:
  // FolderBits of `names` in `dir`, and what one Attributes query per name says.
  void Compare(const std::string& dir, const std::vector<std::string>& names) {
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<std::uint8_t> bits(names.size(), 7);
    box.fs().FolderBits(dir, views, bits);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const bool expected = (box.fs().Attributes(dir + "\\" + names[i]) & kAttrDirectory) != 0;
      EXPECT_EQ(bits[i], expected ? 1 : 0) << dir << " " << names[i];
    }
  }

  bool Link(const std::string& link, const std::string& target) {
    std::error_code error;
    std::filesystem::create_symlink(target, box.Host(link), error);
    return !error;
  }

  Sandbox box;
};

TEST_F(FolderBitsTest, EveryKindOfEntryAsAttributesSeesIt) {
  box.WriteFile("C:\\F\\file.jpg", "x");
  box.WriteFile("C:\\F\\.hidden", "x");
  box.MakeDir("C:\\F\\sub");
  box.WriteFile("C:\\F\\sub\\inner.jpg", "x");
  const bool links = Link("C:\\F\\to_sub", box.Host("C:\\F\\sub")) &&
                     Link("C:\\F\\to_file", box.Host("C:\\F\\file.jpg")) &&
                     Link("C:\\F\\broken", box.Host("C:\\F\\nowhere"));
  std::vector<std::string> names = {"file.jpg", ".hidden", "sub", "gone.jpg", "..", "."};
  if (links) names.insert(names.end(), {"to_sub", "to_file", "broken"});
  // In the order of a read of the folder, in another order, and with names
  // that a path reads otherwise.
  Compare("C:\\F", names);
  std::reverse(names.begin(), names.end());
  Compare("C:\\F", names);
  Compare("C:\\F", {"sub\\inner.jpg", "sub/inner.jpg", "sub\\..\\sub"});
  // A drive root written with its final separator, as a source folder may be.
  Compare("C:\\", {"F", "Pikorem.Ini", "missing"});
  // A folder that cannot be read: every name is asked by its path.
  Compare("C:\\Missing", {"a", "b"});
  Compare("C:\\F\\file.jpg", {"x"});
}

TEST_F(FolderBitsTest, ANameOnDiskWithABackslashIsAskedByItsPath) {
  box.MakeDir("C:\\G\\a");
  box.WriteFile("C:\\G\\a\\b", "x");
  std::ofstream(box.Host("C:\\G") + "/a\\b") << "x";  // one name holding a backslash
  Compare("C:\\G", {"a\\b", "a"});
}

}  // namespace
}  // namespace pikorem::testing
