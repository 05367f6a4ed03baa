#include "support/drive_map.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/codepage.h"
#include "support/home_folder.h"

namespace pikorem {
namespace {

int LetterIndex(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

// Splits `path` at every separator byte in `separators` that is not the trail
// byte of a double-byte character.
std::vector<std::string_view> SplitNames(std::string_view path, std::string_view separators) {
  const CodePage code_page = ActiveCodePage();
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i = NextChar(code_page, path, i)) {
    if (separators.find(path[i]) != std::string_view::npos) {
      names.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  names.push_back(path.substr(start));
  return names;
}

// Drops empty names and "." and resolves ".." by name, never above the root.
std::vector<std::string_view> Resolve(const std::vector<std::string_view>& names) {
  std::vector<std::string_view> resolved;
  for (std::string_view name : names) {
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(name);
  }
  return resolved;
}

// A name that the drive form cannot express: it would be read as two names,
// or a ':' would be read as a drive's.
bool HoldsSeparator(std::string_view name) {
  return name.find(':') != std::string_view::npos || SplitNames(name, "\\").size() > 1;
}

}  // namespace

DriveMap DriveMap::Defaults() {
  DriveMap map;
  map.Set('C', HomeFolder());
  map.Set('Z', "/");
  return map;
}

bool DriveMap::Set(char letter, std::string_view host_folder) {
  const int index = LetterIndex(letter);
  if (index < 0 || host_folder.empty() || host_folder[0] != '/') return false;
  std::string folder;
  for (std::string_view name : Resolve(SplitNames(host_folder, "/"))) {
    if (HoldsSeparator(name)) return false;
    folder += '/';
    folder += name;
  }
  folders_[static_cast<std::size_t>(index)] = folder.empty() ? "/" : folder;
  resolved_[static_cast<std::size_t>(index)].clear();
  return true;
}

bool DriveMap::AddResolvedFolder(char letter, std::string_view host_folder) {
  DriveMap normal;  // the folder in the form Set keeps
  const int index = LetterIndex(letter);
  if (index < 0 || Folder(letter).empty() || !normal.Set(letter, host_folder)) return false;
  resolved_[static_cast<std::size_t>(index)] = normal.Folder(letter);
  return true;
}

const std::string& DriveMap::Folder(char letter) const {
  static const std::string kNone;
  const int index = LetterIndex(letter);
  return index < 0 ? kNone : folders_[static_cast<std::size_t>(index)];
}

std::string DriveMap::Letters() const {
  std::string letters;
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    if (!folders_[i].empty()) letters += static_cast<char>('A' + i);
  }
  return letters;
}

std::string DriveMap::ToHost(std::string_view path, std::string* last_name) const {
  std::string host;
  std::string_view name;
  ToHost(path, host, last_name != nullptr ? &name : nullptr);
  if (last_name != nullptr) last_name->assign(name);
  return host;
}

void DriveMap::ToHost(std::string_view path, std::string& host, std::string_view* last_name) const {
  // One pass over the path, names written straight into `host`: this runs for
  // every file query of a run.
  host.clear();
  std::size_t name_at = 0;  // where the last name starts in `host`
  std::size_t name_size = 0;
  const auto finish = [&] {
    if (last_name != nullptr) *last_name = std::string_view(host).substr(name_at, name_size);
  };
  // A ':' after the drive names nothing: no host folder is taken for it, even
  // one whose name holds a ':'.
  const auto refuse = [&] {
    host.clear();
    name_at = 0;
    name_size = 0;
    finish();
  };
  if (path.empty()) return finish();
  const CodePage code_page = ActiveCodePage();
  const bool drive = path.size() >= 2 && path[1] == ':' && LetterIndex(path[0]) >= 0;
  if (!drive) {
    if (path[0] == '\\') return finish();  // a network path, or one relative to the current drive
    // Kept as it stands but for the separators; the last name is the last one
    // that is not empty.
    host.assign(path);
    const bool host_form = path[0] == '/';  // a host name may hold a ':'
    std::size_t start = 0;
    const auto end_name = [&](std::size_t end) {
      if (end > start) {
        name_at = start;
        name_size = end - start;
      }
    };
    for (std::size_t i = 0; i < host.size(); i = NextChar(code_page, host, i)) {
      const char c = host[i];
      if (c == ':' && !host_form) return refuse();
      if (c == '\\' || c == '/') {
        host[i] = '/';
        end_name(i);
        start = i + 1;
      }
    }
    end_name(host.size());
    return finish();
  }
  const std::string& folder = Folder(path[0]);
  if (folder.empty()) return finish();
  host.assign(folder);
  const std::size_t root = host.size();
  const std::string_view rest = path.substr(2);
  bool final_separator = false;
  std::size_t start = 0;
  const auto add_name = [&](std::size_t end) {
    const std::string_view name = rest.substr(start, end - start);
    if (name.empty() || name == ".") return;
    if (name == "..") {
      // Never above the drive's root; a name never holds a '/', so the last
      // '/' ends the parent.
      if (host.size() > root) host.resize(std::max(root, host.rfind('/')));
      return;
    }
    if (host.back() != '/') host += '/';
    host += name;
  };
  for (std::size_t i = 0; i < rest.size(); i = NextChar(code_page, rest, i)) {
    const char c = rest[i];
    if (c == ':') return refuse();
    final_separator = false;
    if (c == '\\' || c == '/') {
      add_name(i);
      start = i + 1;
      final_separator = true;
    }
  }
  add_name(rest.size());
  if (host.size() > root) {
    name_at = host.rfind('/') + 1;
    name_size = host.size() - name_at;
    if (final_separator) host += '/';  // "C:\file.txt\" names no file, as on Windows
  }
  finish();
}

std::string DriveMap::FromHost(std::string_view host) const {
  if (host.empty() || host[0] != '/') return {};
  const std::vector<std::string_view> names = Resolve(SplitNames(host, "/"));
  for (std::string_view name : names) {
    if (HoldsSeparator(name)) return {};
  }
  int best = -1;
  std::size_t best_depth = 0;
  const auto consider = [&](std::size_t i, const std::string& host_folder) {
    if (host_folder.empty()) return;
    const std::vector<std::string_view> folder = Resolve(SplitNames(host_folder, "/"));
    if (folder.size() > names.size()) return;
    bool holds = true;
    for (std::size_t k = 0; k < folder.size() && holds; ++k) holds = folder[k] == names[k];
    if (holds && (best < 0 || folder.size() > best_depth)) {
      best = static_cast<int>(i);
      best_depth = folder.size();
    }
  };
  for (std::size_t i = 0; i < folders_.size(); ++i) consider(i, folders_[i]);
  for (std::size_t i = 0; i < resolved_.size(); ++i) consider(i, resolved_[i]);
  if (best < 0) return {};
  std::string path;
  path += static_cast<char>('A' + best);
  path += ":\\";
  for (std::size_t k = best_depth; k < names.size(); ++k) {
    if (k > best_depth) path += '\\';
    path += names[k];
  }
  return path;
}

}  // namespace pikorem
