#include "engine/target_claims.h"

#include <string>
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

// The names of `path` spelt one way for every spelling a file system may take
// for the same name (see the header).
std::vector<std::string> NormalNames(std::string_view path) {
  const CodePage code_page = ActiveCodePage();
  std::vector<std::string> names;
  std::string name;
  auto close_name = [&] {
    if (name != "." && name != "..") {
      while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    }
    if (name == "..") {
      if (names.size() > 1) names.pop_back();  // never above the drive
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    name.clear();
  };
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t next = NextChar(code_page, path, i);
    const char c = path[i];
    if (next == i + 1 && (c == '\\' || c == '/')) {
      close_name();
    } else if (next == i + 1 && c >= 'a' && c <= 'z') {
      name.push_back(static_cast<char>(c - ('a' - 'A')));
    } else {
      name.append(path.substr(i, next - i));
    }
    i = next;
  }
  close_name();
  return names;
}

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

// `name` one number less, as SwapExt numbers it ('A_12.JPG': 'A.JPG'); empty
// when its stem does not end in '_' and digits.
std::string Unnumbered(std::string_view name) {
  const std::size_t ext = ExtStart(name);
  std::size_t digits = ext;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == ext || digits < 2 || name[digits - 1] != '_') return {};
  std::string parent(name.substr(0, digits - 1));
  parent.append(name.substr(ext));
  return parent;
}

}  // namespace

void TargetClaims::Claim::Add(Role role, std::string_view path, bool folders_only) {
  const std::vector<std::string> names = NormalNames(path);
  std::uint64_t hash = kHashStart;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    if (folders_only && last) break;
    const std::uint64_t before = hash;
    hash = Feed(Feed(hash, names[i]), "\\");
    if (!folders_only && !last) continue;
    Name name{folders_only ? Role::kFolder : role, Final(hash), 0};
    const std::string parent = Unnumbered(names[i]);
    if (!parent.empty()) name.parent = Final(Feed(Feed(before, parent), "\\"));
    if (last && !path.empty() && (path.back() == ' ' || path.back() == '.')) {
      // A blank or a dot at the end of the name as written moves its
      // extension: the series parent is found from the name as written.
      const std::size_t slash = path.find_last_of("\\/");
      const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
      const std::string raw_parent = Unnumbered(path.substr(start));
      name.parent = 0;
      if (!raw_parent.empty()) {
        std::uint64_t parent_hash = kHashStart;
        for (const std::string& n : NormalNames(std::string(path.substr(0, start)) + raw_parent)) {
          parent_hash = Feed(Feed(parent_hash, n), "\\");
        }
        name.parent = Final(parent_hash);
      }
    }
    names_.push_back(name);
  }
}

void TargetClaims::Claim::Writes(std::string_view target, bool numbered) {
  Add(numbered ? Role::kSeries : Role::kWrite, target, false);
}

void TargetClaims::Claim::MakesFoldersOf(std::string_view target) {
  Add(Role::kFolder, target, true);
}

void TargetClaims::Claim::Reads(std::string_view source) { Add(Role::kRead, source, false); }

int TargetClaims::Count(const Counts& counts, std::uint64_t key) {
  if (key == 0) return 0;
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

void TargetClaims::Change(Counts& counts, std::uint64_t key, int by) {
  if (key == 0) return;
  if ((counts[key] += by) == 0) counts.erase(key);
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
    for (int other = 0; other < 4; ++other) {
      const bool other_writes = other == kWrite || other == kSeries;
      const bool matters = writes || other_writes || (role == kFolder && other == kRead) ||
                           (role == kRead && other == kFolder);
      if (!matters) continue;
      // One name, or one inside the other's numbered series.
      if (Count(exact_[other], name.exact) > 0) return true;
      if (other == kSeries && Count(exact_[other], name.parent) > 0) return true;
      if (role == kSeries && Count(parent_[other], name.exact) > 0) return true;
    }
  }
  return false;
}

void TargetClaims::Add(const Claim& claim) {
  for (const Claim::Name& name : claim.names_) {
    const int role = static_cast<int>(name.role);
    Change(exact_[role], name.exact, 1);
    Change(parent_[role], name.parent, 1);
  }
}

void TargetClaims::Remove(const Claim& claim) {
  for (const Claim::Name& name : claim.names_) {
    const int role = static_cast<int>(name.role);
    Change(exact_[role], name.exact, -1);
    Change(parent_[role], name.parent, -1);
  }
}

}  // namespace pikorem
