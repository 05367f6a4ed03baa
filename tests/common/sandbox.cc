// The POSIX sandbox: a mkdtemp folder whose c/, d/ and e/ the settings file's
// section Drives maps to C:, D: and E:.
#include "common/sandbox.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/profile_file.h"

namespace pikorem::testing {
namespace {

// The drive-path name of the file that the constructor and WriteSettings write as root_ +
// "/c/Pikorem.Ini"; the two spellings must stay in step.
constexpr std::string_view kSettingsFile = "C:\\Pikorem.Ini";

// The reason in the message comes from errno, so call this before another call can overwrite it.
[[noreturn]] void Fail(const std::string& what, const std::string& host) {
  throw std::runtime_error("sandbox: " + what + " " + host + ": " + std::strerror(errno));
}

// A relative TMPDIR is passed over: root_ has to start with '/', or Host would not recognise paths
// below it as host paths.
std::string TempBase() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

// Makes everything below `host` writable and searchable so it can be removed.
void MakeRemovable(const std::string& host) {
  struct stat st {};
  // lstat does not follow links, so a link to a folder ends here and the chmod never reaches a
  // target outside the sandbox.
  if (::lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  ::chmod(host.c_str(), (st.st_mode & 07777) | S_IRWXU);
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return;
  // The names are gathered and the handle closed before recursing, so a deep tree holds only one
  // folder open at a time.
  std::vector<std::string> children;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") children.push_back(host + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& child : children) MakeRemovable(child);
}

std::string DrivesSection(const std::string& root) {
  return "[Drives]\r\nC=" + root + "/c\r\nD=" + root + "/d\r\nE=" + root + "/e\r\n";
}

}  // namespace

Sandbox::Sandbox() {
  // mkdtemp replaces the X's in place, so afterwards this buffer holds the real folder name.
  std::string pattern = TempBase() + "/pikorem-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make", pattern);
  root_ = pattern;
  for (const char* drive : {"/c", "/d", "/e"}) {
    if (::mkdir((root_ + drive).c_str(), 0777) != 0) Fail("cannot make", root_ + drive);
  }
  const std::string settings = root_ + "/c/Pikorem.Ini";
  // The unnamed stream is closed at the end of this statement, so the file is complete when
  // ApplySettings reads it.
  std::ofstream(settings, std::ios::binary) << DrivesSection(root_);
  fs_ = NewFileServices();
  // A host path: the default map's C: is the home folder, not this sandbox.
  fs_->ApplySettings(settings);
}

Sandbox::~Sandbox() {
  fs_.reset();
  MakeRemovable(root_);
  std::error_code ignored;
  // The error_code overload reports failure without a filesystem_error, which must not leave a
  // destructor.
  std::filesystem::remove_all(root_, ignored);
}

std::string Sandbox::SettingsFile() const { return std::string(kSettingsFile); }

// An absolute host path comes back unchanged, C:, D: and E: are mapped here without asking fs_,
// and the rest goes to ToNativePath. "c:\\a\b" gives root_ + "/c/a/b", and a bare "C:" gives root_
// + "/c" with no trailing slash.
std::string Sandbox::Host(std::string_view path) const {
  if (!path.empty() && path.front() == '/') return std::string(path);
  if (path.size() >= 2 && path[1] == ':') {
    // Setting bit 0x20 lowers an ASCII letter: 'C' (0x43) becomes 'c' (0x63).
    const char letter = static_cast<char>(path[0] | 0x20);
    if (letter == 'c' || letter == 'd' || letter == 'e') {
      std::string host = root_ + "/" + letter;
      std::string_view rest = path.substr(2);
      while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
      if (!rest.empty()) host += "/";
      for (char c : rest) host += c == '\\' ? '/' : c;
      return host;
    }
  }
  return fs_->ToNativePath(std::string(path));
}

void Sandbox::WriteFile(std::string_view path, std::string_view data, std::time_t mtime) const {
  const std::string host = Host(path);
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  {
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot write", host);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) Fail("cannot write", host);
  }
  // The block above has closed the stream by now; data flushed after utimes would replace the time
  // set here.
  if (mtime != 0) {
    const timeval times[2] = {{mtime, 0}, {mtime, 0}};
    if (::utimes(host.c_str(), times) != 0) Fail("cannot set the time of", host);
  }
}

std::string Sandbox::ReadFile(std::string_view path) const {
  const std::string host = Host(path);
  std::ifstream in(host, std::ios::binary);
  if (!in) Fail("cannot read", host);
  std::ostringstream data;
  // An empty file inserts nothing and sets failbit on data, but str() still returns an empty
  // string.
  data << in.rdbuf();
  return data.str();
}

void Sandbox::MakeDir(std::string_view path) const {
  std::filesystem::create_directories(Host(path));
}

bool Sandbox::Exists(std::string_view path) const {
  struct stat st {};
  // lstat makes a dangling link count as existing, whereas ModTime follows links and fails on one.
  return ::lstat(Host(path).c_str(), &st) == 0;
}

std::time_t Sandbox::ModTime(std::string_view path) const {
  const std::string host = Host(path);
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) Fail("cannot query", host);
  return st.st_mtime;
}

void Sandbox::WriteSettings(std::string_view text) {
  // Letters the text leaves out still lead into the sandbox, never to the home folder.
  std::string contents(text);
  for (const char* letter : {"C", "D", "E"}) {
    // A mapping the text gives itself is kept, even one that leads elsewhere.
    if (!ReadProfileValue(contents, "Drives", letter)) {
      const std::string folder = root_ + "/" + static_cast<char>(letter[0] | 0x20);
      contents = WriteProfileValue(contents, "Drives", letter, folder);
    }
  }
  const std::string settings = root_ + "/c/Pikorem.Ini";
  std::ofstream out(settings, std::ios::binary | std::ios::trunc);
  out << contents;
  // Closing before the check lets a failed final flush show in the stream state, and completes the
  // file before it is read again.
  out.close();
  if (!out) Fail("cannot write", settings);
  fs_->ApplySettings(settings);
}

}  // namespace pikorem::testing
