#include "engine/file_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/sandbox.h"
#include "engine/engine_fixture.h"
#include "engine/path_list.h"
#include "engine/recording_monitor.h"
#include "engine/sys_text.h"
#include "engine/worker_pool.h"
#include "support/file_services.h"

namespace pikorem::testing {
namespace {

// Each case once without workers and once with them.
class FileTreeTest : public ::testing::TestWithParam<int> {
 protected:
  FileTreeTest() {
    if (GetParam() > 1) pool = std::make_unique<WorkerPool>(GetParam());
  }

  // The listing of `folder` after scanning it into `tree`.
  std::vector<std::string> ScanAndList(const std::string& folder) {
    tree.CreateTree(folder, box.fs(), monitor, pool.get());
    PathList list;
    tree.MakeList(list, box.fs(), monitor, pool.get());
    return list.ToVector();
  }

  // The names in `folder` in the directory search's order ("." and ".." left out).
  std::vector<std::string> SearchOrder(const std::string& folder) {
    std::vector<std::string> names;
    auto search = box.fs().Search(folder);
    DirEntry entry;
    while (search->Next(entry)) {
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    return names;
  }

  // True when the symbolic link could be made (not every platform lets a test).
  bool Link(const std::string& link, const std::string& target) {
    std::error_code error;
    std::filesystem::create_directory_symlink(box.Host(target), box.Host(link), error);
    return !error;
  }

  Sandbox box;
  RecordingMonitor monitor;
  std::unique_ptr<WorkerPool> pool;
  TFileInfo tree;
};

PIKOREM_FOR_EACH_ENGINE(FileTreeTest);

TEST_P(FileTreeTest, EmptyFolderListsOnlyItself) {
  box.MakeDir("D:\\Empty");
  EXPECT_EQ(ScanAndList("D:\\Empty"), std::vector<std::string>{"D:\\Empty <dir>"});
  EXPECT_EQ(tree.ChildCount(), 0);
  EXPECT_EQ(tree.Child(0), nullptr);
  EXPECT_EQ(tree.Name(), "D:\\Empty");
  EXPECT_EQ(tree.Attr(), 0u);
  EXPECT_NE(tree.Time(), 0);
}

TEST_P(FileTreeTest, ListsPreOrderWithFullPathsAndStatuses) {
  box.WriteFile("D:\\A\\x.jpg", "x");
  box.WriteFile("D:\\A\\S\\y.gif", "y");
  std::vector<std::string> expected = {"D:\\A <dir>"};
  for (const std::string& name : SearchOrder("D:\\A")) {
    if (name == "x.jpg") {
      expected.push_back("D:\\A\\x.jpg");
    } else {
      expected.push_back("D:\\A\\S <dir>");
      expected.push_back("D:\\A\\S\\y.gif");
    }
  }
  EXPECT_EQ(ScanAndList("D:\\A"), expected);

  // The tree records what the search gave.
  ASSERT_EQ(tree.ChildCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const TFileInfo* child = tree.Child(i);
    if (child->Name() == "S") {
      EXPECT_TRUE(child->Attr() & kAttrDirectory);
      ASSERT_EQ(child->ChildCount(), 1);
      EXPECT_EQ(child->Child(0)->Name(), "y.gif");
    } else {
      EXPECT_EQ(child->Name(), "x.jpg");
      EXPECT_FALSE(child->Attr() & kAttrDirectory);
      EXPECT_NE(child->Time(), 0);
    }
  }

  // Scan: the folder being scanned after every entry (S's own entry after S's
  // subtree), then "Tree created!!". Listing: the start, then every folder.
  std::vector<std::string> statuses = monitor.ArgsOf("ShowStatus");
  ASSERT_EQ(statuses.size(), 7u);
  EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 3, "Tree created:D:\\A"), 2);
  EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 3, "Tree created:D:\\A\\S"), 1);
  // S's status comes before S's own entry is reported at the upper level.
  const auto s_status = std::find(statuses.begin(), statuses.end(), "Tree created:D:\\A\\S");
  EXPECT_EQ(*(s_status + 1), "Tree created:D:\\A");
  EXPECT_EQ(
      std::vector<std::string>(statuses.begin() + 3, statuses.end()),
      (std::vector<std::string>{"Tree created!!", Sys("ファイルの検索中!!"), "D:\\A", "D:\\A\\S"}));
  // A pump after every scanned entry (3) and every listed folder (2).
  EXPECT_EQ(monitor.pumps, 5);
}

TEST_P(FileTreeTest, RootWithBackslashGivesDoubledSeparator) {
  box.WriteFile("D:\\x.jpg", "x");
  EXPECT_EQ(ScanAndList("D:\\"), (std::vector<std::string>{"D:\\ <dir>", "D:\\\\x.jpg"}));
}

TEST_P(FileTreeTest, ListingAsksAttributesAfresh) {
  box.WriteFile("D:\\A\\gone.jpg", "x");
  tree.CreateTree("D:\\A", box.fs(), monitor, pool.get());
  std::filesystem::remove(box.Host("D:\\A\\gone.jpg"));
  PathList list;
  tree.MakeList(list, box.fs(), monitor, pool.get());
  // Cannot be queried any more: all bits set, so listed as a folder.
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"D:\\A <dir>", "D:\\A\\gone.jpg <dir>"}));
}

TEST_P(FileTreeTest, CreateTreeReplacesThePreviousTree) {
  box.WriteFile("D:\\A\\a.jpg", "x");
  box.WriteFile("D:\\B\\b1.jpg", "x");
  box.WriteFile("D:\\B\\b2.jpg", "x");
  ScanAndList("D:\\B");
  EXPECT_EQ(tree.ChildCount(), 2);
  EXPECT_EQ(ScanAndList("D:\\A"), (std::vector<std::string>{"D:\\A <dir>", "D:\\A\\a.jpg"}));
  EXPECT_EQ(tree.ChildCount(), 1);
}

TEST_P(FileTreeTest, StopDuringScanStopsEveryLevelAndListsOnlyTheRoot) {
  box.WriteFile("D:\\A\\S\\y1.gif", "y");
  box.WriteFile("D:\\A\\S\\y2.gif", "y");
  box.WriteFile("D:\\A\\S\\T\\z.gif", "z");
  monitor.on_pump = [&](int pump) {
    if (pump == 1) monitor.stop = true;
  };
  monitor.record_stop_queries = true;
  EXPECT_EQ(ScanAndList("D:\\A"), std::vector<std::string>{"D:\\A <dir>"});
  // Only the entries handled up to the first pump are in the tree.
  ASSERT_EQ(tree.ChildCount(), 1);
  const TFileInfo* s = tree.Child(0);
  EXPECT_EQ(s->Name(), "S");
  ASSERT_EQ(s->ChildCount(), 1);
  const std::string first = std::string(s->Child(0)->Name());
  if (first == "T") {
    EXPECT_EQ(s->Child(0)->ChildCount(), 1);  // the pump came after z.gif, below T
  } else {
    EXPECT_EQ(s->Child(0)->ChildCount(), 0);
  }
  EXPECT_EQ(monitor.status, "D:\\A");  // the root's line was still listed
  // The flag was asked before every entry: no entry was taken after it was set.
  const auto last_entry_status =
      std::find(monitor.calls.rbegin(), monitor.calls.rend(), "ShowStatus:Tree created!!");
  EXPECT_EQ(*(last_entry_status + 1), "StopFlag:1");
}

TEST_P(FileTreeTest, StopDuringListingKeepsTheLinesSoFar) {
  box.WriteFile("D:\\A\\S\\y.gif", "y");
  box.WriteFile("D:\\A\\S\\U\\w.gif", "w");
  box.WriteFile("D:\\A\\x.jpg", "x");
  box.WriteFile("D:\\A\\z.jpg", "z");
  RecordingMonitor full_monitor;
  TFileInfo full_tree;
  full_tree.CreateTree("D:\\A", box.fs(), full_monitor);
  PathList full;
  full_tree.MakeList(full, box.fs(), full_monitor);
  std::vector<std::string> expected = full.ToVector();
  expected.erase(std::find(expected.begin(), expected.end(), "D:\\A\\S <dir>") + 1, expected.end());

  monitor.on_status = [&](const std::string& text) {
    if (text == "D:\\A\\S") monitor.stop = true;
  };
  EXPECT_EQ(ScanAndList("D:\\A"), expected);
}

TEST_P(FileTreeTest, LinkBackToAnAncestorIsListedButNotEntered) {
  box.WriteFile("D:\\L\\B\\C\\c.jpg", "c");
  box.WriteFile("D:\\Other\\o.jpg", "o");
  if (!Link("D:\\L\\B\\up", "D:\\L") || !Link("D:\\L\\B\\C\\up2", "D:\\L\\B") ||
      !Link("D:\\L\\B\\side", "D:\\Other")) {
    GTEST_SKIP() << "folder links cannot be made here";
  }
  std::vector<std::string> listing = ScanAndList("D:\\L");
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<std::string>{"D:\\L <dir>", "D:\\L\\B <dir>", "D:\\L\\B\\C <dir>",
                                               "D:\\L\\B\\C\\c.jpg", "D:\\L\\B\\C\\up2 <dir>",
                                               // a link to a folder off the path is followed
                                               "D:\\L\\B\\side <dir>", "D:\\L\\B\\side\\o.jpg",
                                               "D:\\L\\B\\up <dir>"}));
}

TEST_P(FileTreeTest, LoopOfTwoLinksEnds) {
  box.MakeDir("D:\\X");
  box.MakeDir("D:\\Y");
  if (!Link("D:\\X\\a", "D:\\Y") || !Link("D:\\Y\\b", "D:\\X")) {
    GTEST_SKIP() << "folder links cannot be made here";
  }
  EXPECT_EQ(ScanAndList("D:\\X"),
            (std::vector<std::string>{"D:\\X <dir>", "D:\\X\\a <dir>", "D:\\X\\a\\b <dir>"}));
  ASSERT_EQ(tree.ChildCount(), 1);
  const TFileInfo* a = tree.Child(0);
  ASSERT_EQ(a->ChildCount(), 1);
  EXPECT_TRUE(a->Child(0)->Attr() & kAttrDirectory);  // recorded with its attributes
  EXPECT_EQ(a->Child(0)->ChildCount(), 0);
}

TEST(PathListTest, KeepsPathsAcrossBlocksAndClears) {
  PathList list;
  std::vector<std::string> expected;
  const std::string huge(300000, 'h');  // larger than a block
  for (int i = 0; i < 20000; ++i) {
    std::string path = "C:\\folder\\file" + std::to_string(i) + ".jpg";
    if (i == 7) path = huge;
    if (i == 9) path.clear();
    if (i % 3 == 0) {
      list.Add(path, " <dir>");
      path += " <dir>";
    } else {
      list.Add(path);
    }
    expected.push_back(path);
  }
  EXPECT_EQ(list.size(), expected.size());
  EXPECT_EQ(list.ToVector(), expected);
  EXPECT_EQ(list[7], huge);
  EXPECT_EQ(list[9], " <dir>");  // an empty head
  list.Clear();
  EXPECT_TRUE(list.empty());
  list.Add("a");
  EXPECT_EQ(list.ToVector(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace pikorem::testing
