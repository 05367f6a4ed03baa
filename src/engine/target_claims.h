// The names that the copies in flight may touch, so that a copy whose outcome
// could depend on another one's waits for it: two copies to one target, a
// numbered-name search over names that another copy is about to take, a
// folder made where another copy writes a file, a source that another copy
// writes. Copies that touch different names run at the same time.
//
// A name is compared as the file system may read it: letters in either case
// (as a case-insensitive file system folds them, name_fold.h),
// '/' as '\', "." and ".." resolved, blanks and dots at the end of a name
// dropped (Windows does), so names a file system could take for one are one
// name here. Two different paths to one file through a link, or two drive
// letters for one folder, are not seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pikorem {

class TargetClaims {
 public:
  class PathHasher;

  // The names one copy may touch, hashed by `paths`.
  class Claim {
   public:
    // The copy writes `target` (and may make every folder on the way to it);
    // with `numbered`, any name of its numbered series ('a.jpg': 'a_1.jpg',
    // 'a_2.jpg' ...) too.
    void Writes(PathHasher& paths, std::string_view target, bool numbered);
    // The copy may make every folder on the way to `target`.
    void MakesFoldersOf(PathHasher& paths, std::string_view target);
    // The copy reads `source`.
    void Reads(PathHasher& paths, std::string_view source);
    // Claims no name any more (keeps its room).
    void Clear() { names_.clear(); }

   private:
    friend class TargetClaims;
    enum class Role : std::uint8_t { kWrite, kSeries, kFolder, kRead };
    struct Name {
      Role role;
      std::uint64_t exact;  // the name
      // The targets whose numbered series hold the name ('a_1.jpg': 'a.jpg');
      // 0: none.
      std::uint64_t series[2];
    };
    // The last name of `path` in `role` (none for kFolder), and with
    // `folders` every name before it as a folder.
    void Add(PathHasher& paths, Role role, std::string_view path, bool folders);
    std::vector<Name> names_;
  };

  // Hashes the names of the paths that claims name, remembering the folders
  // it has hashed: a copy phase claims the files of a folder one after
  // another, so that each path costs the hash of its last name and one look
  // for its folder. Claims made with different hashers compare all the same;
  // one for each thread that makes claims.
  class PathHasher {
   public:
    PathHasher();
    ~PathHasher();

   private:
    friend class Claim;
    struct Folders;  // the folders hashed so far
    std::unique_ptr<Folders> folders_;
  };

  // `slots`: the table's first size (a power of two; small ones in tests, to
  // see it wrap and grow).
  explicit TargetClaims(std::size_t slots = kInitialSlots);

  // Whether `claim` shares a name with a claim in flight in a way that makes
  // the order matter (reading and reading, or making the same folder, do not).
  bool Conflicts(const Claim& claim) const;
  void Add(const Claim& claim);
  void Remove(const Claim& claim);

 private:
  // A name in flight: how many claims hold it, per role, as their name
  // (counts 0..3) and as the target of a series that holds their name
  // (counts 4..7). The run's thread asks this for every file, so the table is
  // flat: no allocation per name, and only names in flight in it.
  struct Slot {
    std::uint64_t key = 0;  // 0: free
    int counts[8] = {};
  };
  static constexpr std::size_t kInitialSlots = 1024;

  const Slot* Find(std::uint64_t key) const;
  Slot& Upsert(std::uint64_t key);
  void Grow();
  void Erase(Slot& emptied);
  void Change(const Claim& claim, int by);
  // Adds `by` to count `count` of name `key`.
  void Count(std::uint64_t key, int count, int by);

  std::vector<Slot> slots_;  // open addressing (linear probing), a power of two in size
  std::size_t used_ = 0;     // slots with a key
};

}  // namespace pikorem
