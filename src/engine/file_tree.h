// TFileInfo: a source folder recorded as a tree of directory entries, and its
// listing as full paths (folders with the suffix " <dir>").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pikorem {

class FileServices;
class RunMonitor;

class TFileInfo {
 public:
  TFileInfo() = default;
  TFileInfo(std::string name, std::int32_t time, std::uint32_t attr);
  virtual ~TFileInfo();
  TFileInfo(const TFileInfo&) = delete;
  TFileInfo& operator=(const TFileInfo&) = delete;

  std::string Name;
  std::int32_t Time = 0;
  std::uint32_t Attr = 0;

  // Makes this node the root of a new tree for `path` and scans it.
  void CreateTree(const std::string& path, FileServices& fs, RunMonitor& monitor);
  // Adds the entries of folder `dir` below this node, recursively.
  void Scan(const std::string& dir, FileServices& fs, RunMonitor& monitor);
  // Appends and returns a new child.
  TFileInfo* AddChild(std::string name, std::int32_t time, std::uint32_t attr);
  // The number of children (0 when there are none).
  int ChildCount() const;
  TFileInfo* Child(int index) const;
  // Clears `list` and fills it with the pre-order listing of the tree.
  void MakeList(std::vector<std::string>& list, FileServices& fs, RunMonitor& monitor);
  // The recursive step of MakeList.
  void ListNode(const std::string& prefix, std::vector<std::string>& list, FileServices& fs,
                RunMonitor& monitor);

 private:
  std::unique_ptr<std::vector<std::unique_ptr<TFileInfo>>> children_;
};

}  // namespace pikorem
