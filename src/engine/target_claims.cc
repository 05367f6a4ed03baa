#include "engine/target_claims.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/name_fold.h"
#include "engine/numbered_name.h"
#include "support/codepage.h"

namespace pikorem {

namespace {

// 0 is kept for "none".
std::uint64_t Final(std::uint64_t hash) { return hash == 0 ? 1 : hash; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the last name of `path` starts: right after its last '\' or '/' that
// is a character of its own, or at 0.
std::size_t LastNameStart(CodePage code_page, std::string_view path) {
  if (code_page != CodePage::kShiftJis) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t next = NextChar(code_page, path, i);
    if (next == i + 1 && IsSeparator(path[i])) start = next;
    i = next;
  }
  return start;
}

// One name of a path spelt one way for every spelling a file system may take
// for it (see the header): "." and ".." as they stand, any other name without
// the blanks and dots at its end. (Dots and blanks are never the second byte
// of a Shift-JIS character; '\\' and the letters can be.)
std::string_view Kept(std::string_view name) {
  if (name != "." && name != "..") {
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
  }
  return name;
}

// Folders remembered at most: far more than the folders that the files of a
// source folder go to, few enough to stay small.
constexpr std::size_t kMostFolders = 4096;

// One name of a path: the hash state after it, and after each target whose
// numbered series holds it (0: none).
struct NameState {
  std::uint64_t after;
  std::uint64_t series[2];
};

// The state of `name` (one name as the file system keeps it) after `before`.
NameState StateOf(CodePage code_page, std::uint64_t before, std::string_view name) {
  NameState state{FeedHash(FeedFoldedHash(code_page, before, name), "\\"), {0, 0}};
  const NumberedReadings readings = ReadKeptNumberedName(name);
  for (std::size_t i = 0; i < readings.count; ++i) {
    const NumberedParts& parts = readings.parts[i];
    const std::uint64_t stem = FeedFoldedHash(code_page, before, name.substr(0, parts.stem_end));
    state.series[i] = FeedHash(FeedFoldedHash(code_page, stem, name.substr(parts.ext_start)), "\\");
  }
  return state;
}

// Takes one name of a path (as written) onto `names`, the names before it.
template <typename Names>
void Take(CodePage code_page, std::string_view name, Names& names) {
  name = Kept(name);
  if (name == "..") {
    if (names.size() > 1) names.pop_back();  // never above the drive
  } else if (!name.empty() && name != ".") {
    names.push_back(StateOf(code_page, names.empty() ? kNameHashStart : names.back().after, name));
  }
}

// The names of a path: the first `count` names of its folder, then its last
// name when it has one, taken as a stack of names.
struct PathNames {
  const std::vector<NameState>& folder;
  std::size_t count = folder.size();
  bool has_last = false;
  NameState last = {};

  std::size_t size() const { return count + (has_last ? 1 : 0); }
  bool empty() const { return size() == 0; }
  const NameState& operator[](std::size_t i) const { return i < count ? folder[i] : last; }
  const NameState& back() const { return (*this)[size() - 1]; }
  void pop_back() {
    if (has_last) {
      has_last = false;
    } else {
      --count;
    }
  }
  void push_back(const NameState& name) {  // once, after the folder's names
    last = name;
    has_last = true;
  }
};

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

}  // namespace

struct TargetClaims::PathHasher::Folders {
  std::unordered_map<std::string, std::vector<NameState>, TextHash, std::equal_to<>> names;
  CodePage code_page = CodePage::kSingleByte;  // the one they were hashed in

  // The names of `folder` (a path up to a separator, or empty), hashed when
  // not remembered.
  const std::vector<NameState>& Of(CodePage path_code_page, std::string_view folder) {
    if (path_code_page != code_page) {
      // Other bytes make other names.
      names.clear();
      code_page = path_code_page;
    }
    if (const auto known = names.find(folder); known != names.end()) return known->second;
    // Its parent's names (remembered as well: the folders beside it share
    // them), then its own last name.
    std::vector<NameState> own;
    if (!folder.empty()) {
      const std::string_view inner = folder.substr(0, folder.size() - 1);  // without its separator
      const std::size_t start = LastNameStart(code_page, inner);
      own = Of(code_page, folder.substr(0, start));
      Take(code_page, inner.substr(start), own);
    }
    if (names.size() >= kMostFolders) names.clear();
    return names.emplace(std::string(folder), std::move(own)).first->second;
  }

  PathNames Hash(std::string_view path) {
    const CodePage path_code_page = ActiveCodePage();
    const std::size_t last_start = LastNameStart(path_code_page, path);
    PathNames path_names{Of(path_code_page, path.substr(0, last_start))};
    Take(path_code_page, path.substr(last_start), path_names);
    return path_names;
  }
};

TargetClaims::PathHasher::PathHasher() : folders_(std::make_unique<Folders>()) {}
TargetClaims::PathHasher::~PathHasher() = default;

void TargetClaims::Claim::Add(PathHasher& paths, Role role, std::string_view path, bool folders) {
  const PathNames names = paths.folders_->Hash(path);
  const std::size_t count = names.size();
  if (names_.empty()) names_.reserve(count + 1);
  if (count == 0) return;
  auto name = [&](Role as, std::size_t i) {
    const NameState& state = names[i];
    return Name{as,
                Final(state.after),
                {state.series[0] == 0 ? 0 : Final(state.series[0]),
                 state.series[1] == 0 ? 0 : Final(state.series[1])}};
  };
  if (folders) {
    for (std::size_t i = 0; i + 1 < count; ++i) names_.push_back(name(Role::kFolder, i));
  }
  if (role != Role::kFolder) names_.push_back(name(role, count - 1));
}

void TargetClaims::Claim::Writes(PathHasher& paths, std::string_view target, bool numbered) {
  Add(paths, numbered ? Role::kSeries : Role::kWrite, target, true);
}

void TargetClaims::Claim::MakesFoldersOf(PathHasher& paths, std::string_view target) {
  Add(paths, Role::kFolder, target, true);
}

void TargetClaims::Claim::Reads(PathHasher& paths, std::string_view source) {
  Add(paths, Role::kRead, source, false);
}

TargetClaims::TargetClaims(std::size_t slots) {
  std::size_t size = 2;
  while (size < slots) size *= 2;
  slots_.resize(size);
}

const TargetClaims::Slot* TargetClaims::Find(std::uint64_t key) const {
  if (key == 0) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask;; i = (i + 1) & mask) {
    if (slots_[i].key == key) return &slots_[i];
    if (slots_[i].key == 0) return nullptr;
  }
}

TargetClaims::Slot& TargetClaims::Upsert(std::uint64_t key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask;; i = (i + 1) & mask) {
    if (slots_[i].key == key) return slots_[i];
    if (slots_[i].key == 0) {
      // Only a new name can fill the table (a claim removed finds its own).
      if (2 * (used_ + 1) > slots_.size()) {
        Grow();
        return Upsert(key);
      }
      slots_[i].key = key;
      ++used_;
      return slots_[i];
    }
  }
}

void TargetClaims::Grow() {
  std::vector<Slot> held;
  held.swap(slots_);
  slots_.assign(2 * held.size(), Slot{});
  used_ = 0;
  for (const Slot& slot : held) {
    if (slot.key != 0) Upsert(slot.key) = slot;
  }
}

void TargetClaims::Erase(Slot& emptied) {
  // Backward shift: the names after it in its run move up where their probe
  // passes the hole, so that no lookup stops early at it.
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = static_cast<std::size_t>(&emptied - slots_.data());
  for (std::size_t i = (hole + 1) & mask; slots_[i].key != 0; i = (i + 1) & mask) {
    const std::size_t home = slots_[i].key & mask;
    // Whether `home` lies cyclically in (hole, i]: then the name stays.
    const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (!stays) {
      slots_[hole] = slots_[i];
      hole = i;
    }
  }
  slots_[hole] = Slot{};
  --used_;
}

bool TargetClaims::Conflicts(const Claim& claim) const {
  using Role = Claim::Role;
  constexpr int kWrite = static_cast<int>(Role::kWrite);
  constexpr int kSeries = static_cast<int>(Role::kSeries);
  constexpr int kFolder = static_cast<int>(Role::kFolder);
  constexpr int kRead = static_cast<int>(Role::kRead);
  for (const Claim::Name& name : claim.names_) {
    const int role = static_cast<int>(name.role);
    const bool writes = role == kWrite || role == kSeries;
    // The roles in flight whose order against this one matters: every role
    // against a write; reading against making a folder.
    auto matters = [&](int other) {
      return writes || other == kWrite || other == kSeries || (role == kFolder && other == kRead) ||
             (role == kRead && other == kFolder);
    };
    // One name...
    if (const Slot* same = Find(name.exact)) {
      for (int other = 0; other < 4; ++other) {
        if (same->counts[other] > 0 && matters(other)) return true;
      }
      // ... or this series holding a name in flight ...
      if (role == kSeries) {
        for (int other = 0; other < 4; ++other) {
          if (same->counts[4 + other] > 0) return true;
        }
      }
    }
    // ... or a series in flight holding this name.
    for (const std::uint64_t target : name.series) {
      if (const Slot* base = Find(target); base != nullptr && base->counts[kSeries] > 0) {
        return true;
      }
    }
  }
  return false;
}

void TargetClaims::Add(const Claim& claim) { Change(claim, 1); }

void TargetClaims::Remove(const Claim& claim) { Change(claim, -1); }

void TargetClaims::Change(const Claim& claim, int by) {
  for (const Claim::Name& name : claim.names_) {
    const int role = static_cast<int>(name.role);
    Count(name.exact, role, by);
    for (const std::uint64_t target : name.series) {
      if (target != 0) Count(target, 4 + role, by);
    }
  }
}

void TargetClaims::Count(std::uint64_t key, int count, int by) {
  Slot& slot = Upsert(key);
  slot.counts[count] += by;
  // A name no claim holds any more leaves the table, so that it keeps the
  // size of what is in flight.
  if (by < 0 && std::all_of(std::begin(slot.counts), std::end(slot.counts),
                            [](int held) { return held == 0; })) {
    Erase(slot);
  }
}

}  // namespace pikorem
