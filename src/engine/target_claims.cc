#include "engine/target_claims.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "support/codepage.h"

namespace pikorem {

namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ULL;

// FNV-1a, fed piece by piece.
std::uint64_t Feed(std::uint64_t hash, std::string_view text) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

// 0 is kept for "none".
std::uint64_t Final(std::uint64_t hash) { return hash == 0 ? 1 : hash; }

// Where the extension of `name` starts (its size when it has none): its last
// '.', as ExtOf finds it.
std::size_t ExtStart(std::string_view name) {
  const CodePage code_page = ActiveCodePage();
  std::size_t found = name.size();
  for (std::size_t i = 0; i < name.size(); i = NextChar(code_page, name, i)) {
    if (name[i] == '.') found = i;
  }
  return found;
}

// The hash state after `name` one number less, as SwapExt numbers it
// ('A_12.JPG': 'A.JPG'), following `before`; 0 when its stem does not end in
// '_' and digits.
std::uint64_t UnnumberedAfter(std::uint64_t before, std::string_view name) {
  const std::size_t ext = ExtStart(name);
  std::size_t digits = ext;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == ext || digits < 2 || name[digits - 1] != '_') return 0;
  return Feed(Feed(Feed(before, name.substr(0, digits - 1)), name.substr(ext)), "\\");
}

// One name of a path: the hash states after it and after its unnumbered form
// (0: none).
struct NameState {
  std::uint64_t after;
  std::uint64_t unnumbered;
};

// As Feed, with the letters a to z read as A to Z where they are characters
// of their own (not the second byte of a Shift-JIS character).
std::uint64_t FeedUpper(CodePage code_page, std::uint64_t hash, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = NextChar(code_page, text, i);
    for (; i < next; ++i) {
      char c = text[i];
      if (next == i + 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ULL;
    }
  }
  return hash;
}

// Where the name starting at `start` ends: at the next '\' or '/' that is a
// character of its own, or at the end of `path`.
std::size_t NameEnd(CodePage code_page, std::string_view path, std::size_t start) {
  if (code_page != CodePage::kShiftJis) {
    // Every byte is a character of its own.
    const std::size_t end = path.find_first_of("\\/", start);
    return end == std::string_view::npos ? path.size() : end;
  }
  for (std::size_t i = start; i < path.size();) {
    const std::size_t next = NextChar(code_page, path, i);
    if (next == i + 1 && (path[i] == '\\' || path[i] == '/')) return i;
    i = next;
  }
  return path.size();
}

// A path hashed before, to start the next one where they part: the entries of
// a copy phase come folder by folder, so one path shares nearly all its
// folders with the one before.
struct HashedPath {
  std::string path;
  std::vector<NameState> names;
  // Where each name starts in `path`, with the number of names before it.
  std::vector<std::pair<std::size_t, std::size_t>> starts;
  bool grew_only = false;  // no ".." in it: the names before a start stayed as they were
};

// The names of `path` spelt one way for every spelling a file system may take
// for the same name (see the header), as hash states, into `last.names`,
// picking up after the names that the path `last` held shares with it.
// (Dots, blanks, digits and '_' are never the second byte of a Shift-JIS
// character; '\\' and the letters can be.)
void HashNames(std::string_view path, HashedPath& last) {
  const CodePage code_page = ActiveCodePage();
  std::vector<NameState>& names = last.names;
  std::size_t start = 0;
  std::size_t kept_starts = 0;
  if (last.grew_only) {
    const std::size_t common = static_cast<std::size_t>(
        std::mismatch(path.begin(), path.end(), last.path.begin(), last.path.end()).first -
        path.begin());
    std::size_t resume = 0;
    while (resume < last.starts.size() && last.starts[resume].first <= common) ++resume;
    if (resume > 0) {
      kept_starts = resume - 1;
      start = last.starts[kept_starts].first;
    }
  }
  names.resize(kept_starts < last.starts.size() ? last.starts[kept_starts].second : 0);
  last.starts.resize(kept_starts);
  bool grew_only = true;
  for (;;) {
    last.starts.emplace_back(start, names.size());
    const std::size_t end = NameEnd(code_page, path, start);
    std::string_view name = path.substr(start, end - start);
    if (name != "." && name != "..") {
      while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    }
    if (name == "..") {
      grew_only = false;
      if (names.size() > 1) names.pop_back();  // never above the drive
    } else if (!name.empty() && name != ".") {
      const std::uint64_t before = names.empty() ? kHashStart : names.back().after;
      // The unnumbered form, when the stem ends in '_' and digits.
      std::uint64_t unnumbered = 0;
      std::size_t ext = name.rfind('.');
      if (ext == std::string_view::npos) ext = name.size();
      std::size_t digits = ext;
      while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
      if (digits != ext && digits >= 2 && name[digits - 1] == '_') {
        unnumbered =
            Feed(FeedUpper(code_page, FeedUpper(code_page, before, name.substr(0, digits - 1)),
                           name.substr(ext)),
                 "\\");
      }
      names.push_back({Feed(FeedUpper(code_page, before, name), "\\"), unnumbered});
    }
    if (end == path.size()) break;
    start = end + 1;
  }
  last.path.assign(path);
  last.grew_only = grew_only;
}

// A path hashed before to pick up from. Sources come folder by folder, so the
// last one is enough for them. The targets of one source folder alternate
// between the folders of their kinds of file, so several are kept: a target
// continues the one that shares clearly the most names with it (its own
// kind); one that shares as much with two of them starts a new one, in a slot
// not used yet or else the one used longest ago.
HashedPath& RecentPath(std::string_view path, bool target) {
  constexpr std::size_t kTargets = 16;
  thread_local HashedPath last_source;
  thread_local std::array<HashedPath, kTargets> targets;
  thread_local std::array<std::uint64_t, kTargets> used_at{};
  thread_local std::uint64_t clock = 0;
  if (!target) return last_source;
  constexpr std::size_t kNone = kTargets;
  std::size_t best = kNone;
  std::size_t unused = kNone;
  std::size_t best_common = 0;
  std::size_t next_common = 0;  // the most any other kept path shares
  std::size_t kept = 0;
  for (std::size_t i = 0; i < kTargets; ++i) {
    const std::string& known = targets[i].path;
    if (known.empty()) {
      unused = i;
      continue;
    }
    ++kept;
    const std::size_t differs = static_cast<std::size_t>(
        std::mismatch(path.begin(), path.end(), known.begin(), known.end()).first - path.begin());
    // Counted in whole names ('T:\out\Acrobat' and 'T:\out\Access' share
    // 'T:\out\'). A '\' inside a Shift-JIS character can only make the choice
    // worse, never a hash wrong: HashNames finds the names itself.
    const std::size_t separator = path.substr(0, differs).find_last_of("\\/");
    const std::size_t common = separator == std::string_view::npos ? 0 : separator + 1;
    if (best == kNone || common > best_common ||
        (common == best_common && used_at[i] < used_at[best])) {
      if (best != kNone) next_common = best_common;
      best = i;
      best_common = common;
    } else {
      next_common = std::max(next_common, common);
    }
  }
  // With one path kept, nothing tells whether the new one is of its kind.
  const bool continues = kept >= 2 && best_common > next_common;
  if (!continues && unused != kNone) best = unused;
  used_at[best] = ++clock;
  return targets[best];
}

}  // namespace

void TargetClaims::Claim::Add(Role role, std::string_view path, bool folders) {
  HashedPath& hashed = RecentPath(path, role != Role::kRead);
  HashNames(path, hashed);
  const std::vector<NameState>& names = hashed.names;
  if (names_.empty()) names_.reserve(names.size() + 1);
  if (names.empty()) return;
  if (folders) {
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
      names_.push_back({Role::kFolder, Final(names[i].after),
                        names[i].unnumbered == 0 ? 0 : Final(names[i].unnumbered)});
    }
  }
  if (role == Role::kFolder) return;
  Name name{role, Final(names.back().after),
            names.back().unnumbered == 0 ? 0 : Final(names.back().unnumbered)};
  if (path.back() == ' ' || path.back() == '.') {
    // A blank or a dot at the end of the name as written moves its extension:
    // the series parent is found from the name as written.
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view raw_name = path.substr(start);
    name.parent = 0;
    if (UnnumberedAfter(kHashStart, raw_name) != 0) {
      const std::size_t ext = ExtStart(raw_name);
      std::size_t digits = ext;
      while (digits > 0 && raw_name[digits - 1] >= '0' && raw_name[digits - 1] <= '9') --digits;
      std::string whole(path.substr(0, start));
      whole.append(raw_name.substr(0, digits - 1)).append(raw_name.substr(ext));
      HashedPath parent;
      HashNames(whole, parent);
      if (!parent.names.empty()) name.parent = Final(parent.names.back().after);
    }
  }
  names_.push_back(name);
}

void TargetClaims::Claim::Writes(std::string_view target, bool numbered) {
  Add(numbered ? Role::kSeries : Role::kWrite, target, true);
}

void TargetClaims::Claim::MakesFoldersOf(std::string_view target) {
  Add(Role::kFolder, target, true);
}

void TargetClaims::Claim::Reads(std::string_view source) { Add(Role::kRead, source, false); }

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
    if (const Slot* base = Find(name.parent); base != nullptr && base->counts[kSeries] > 0) {
      return true;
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
    if (name.parent != 0) Count(name.parent, 4 + role, by);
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
