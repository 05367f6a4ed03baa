#include "params/params.h"

#include <cstddef>
#include <string>
#include <vector>

#include "params/type_folder.h"
#include "support/error.h"
#include "support/file_services.h"
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem {

namespace {

// The fallback destination when the saved one cannot be opened.
constexpr const char* kDriveRoot = kDestDirSetting.fallback;

// Whether two folder names are the same text as the file system compares names:
// without regard to case on Windows, byte for byte where names are
// case-sensitive ('C:\backup' is another folder than 'C:\Backup' there).
bool SameFolderName(const std::string& a, const std::string& b) {
#ifdef _WIN32
  return AsciiUpper(a) == AsciiUpper(b);
#else
  return a == b;
#endif
}

}  // namespace

void ParamModel::UpperCaseCache::Remake(Entry& entry, const std::string& text) {
  entry.text = text;
  entry.upper = AsciiUpper(text);
  winners_.clear();
}

int ParamModel::UpperCaseCache::Winner(const std::string& upper_ext) const {
  const auto found = winners_.find(upper_ext);
  return found == winners_.end() ? kUnknown : found->second;
}

void ParamModel::UpperCaseCache::RememberWinner(const std::string& upper_ext, int category) {
  if (winners_.size() >= kMaxWinners) winners_.clear();
  winners_.emplace(upper_ext, category);
}

ParamModel::ParamModel(FileServices& fs) : fs_(fs), destination_(fs.CurrentDir()) {
  // Until loaded, the type-folder edits show their own names.
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    folder[i] = "FolderName" + std::to_string(i + 1);
  }
}

bool ParamModel::SetDestination(const std::string& path) {
  missing_destination_.clear();
  if (path.empty() || SameFolderName(path, destination_)) return true;
  if (!fs_.SetCurrentDir(path).ok()) return false;
  std::string current = fs_.CurrentDir();
  // A folder that could be made current but has no drive form is still the one
  // the user named.
  destination_ = current.empty() ? path : std::move(current);
  return true;
}

void ParamModel::LoadParams() {
  const std::string& file = settings_file_;
  auto read = [&](const char* section, const char* key, const char* fallback) {
    return fs_.ReadProfileString(file, section, key, fallback);
  };
  auto read_setting = [&](const Setting& setting) {
    return read(setting.section, setting.key, setting.fallback);
  };

  enabled.fill(false);
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    enabled[i] = read(kSourceSection, kCategories[i].key, kEnabledOff) == kEnabledOn;
  }

  source_dir = read_setting(kSourceDirSetting);

  const std::string dest = read_setting(kDestDirSetting);
  if (!SetDestination(dest)) {
    if (!SetDestination(kDriveRoot)) {
      throw Error(dest == kDriveRoot
                      ? SystemText("保存先フォルダ ") + kDriveRoot + SystemText(" を開けません")
                      : SystemText("保存先フォルダ ") + dest + SystemText(" も ") + kDriveRoot +
                            SystemText(" も開けません"));
    }
    missing_destination_ = dest;
  }

  const std::string same = read_setting(kDestSameSetting);

  for (std::string& name : folder) name.clear();
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    folder[i] = read(kFolderSection, kCategories[i].key, kCategories[i].default_folder);
  }

  for (std::size_t index = 0; index < kPolicies.size(); ++index) {
    if (same == kPolicies[index].stored) policy = static_cast<int>(index);
  }

  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    ext_list[kCategories[i].number] =
        read(kExtSection, kCategories[i].key, kCategories[i].default_exts);
  }
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    ext_edit[i] = ext_list[kCategories[i].number];
  }

  // Told once everything is read, so the dialog shows the name to correct.
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    if (const std::string why = TypeFolderRefusal(folder[i]); !why.empty()) {
      throw Error(Say("種類別フォルダの名前が使えません: ", "a type folder name cannot be used: ") +
                  "[" + kFolderSection + "] " + kCategories[i].key + "=" + folder[i] + " (" + why +
                  ")");
    }
  }
}

void ParamModel::SaveParams() {
  const std::string& file = settings_file_;
  // A user's configuration folder may not exist before the first save. What
  // cannot be made here shows as the first failed write.
  fs_.CreateFolders(FolderOf(file));
  auto write = [&](const char* section, const char* key, const std::string& value) {
    if (!fs_.WriteProfileString(file, section, key, value).ok()) {
      throw Error(file + SystemText(" に書き込めません"));
    }
  };
  auto write_setting = [&](const Setting& setting, const std::string& value) {
    write(setting.section, setting.key, value);
  };

  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    write(kSourceSection, kCategories[i].key, enabled[i] ? kEnabledOn : kEnabledOff);
  }
  write_setting(kSourceDirSetting, source_dir);
  write_setting(kDestDirSetting, destination_);
  const bool selected = policy >= 0 && policy < static_cast<int>(kPolicies.size());
  write_setting(kDestSameSetting,
                selected ? kPolicies[static_cast<std::size_t>(policy)].stored : "");
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    write(kFolderSection, kCategories[i].key, folder[i]);
  }
  // Only now do edited lists of categories 1 to 8 take effect.
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    ext_list[kCategories[i].number] = ext_edit[i];
  }
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    write(kExtSection, kCategories[i].key, ext_list[kCategories[i].number]);
  }
}

const std::string& ParamModel::ListInForce(std::size_t i) const {
  return kCategories[i].others ? ext_edit[i] : ext_list[kCategories[i].number];
}

std::vector<std::string> ParamModel::SourceFolders() const {
  std::vector<std::string> items;
  CommaToList(source_dir, items);
  std::vector<std::string> folders;
  for (const std::string& item : items) {
    std::string folder = ReplaceAll(TrimBlanks(item), "|", " ");
    if (!folder.empty()) folders.push_back(std::move(folder));
  }
  return folders;
}

std::string ParamModel::GetExtList() const {
  // Every list but the first one's follows a comma, even when the first
  // category is off: the filter then holds an empty item.
  std::string text;
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    if (!enabled[i]) continue;
    if (i > 0) text += ',';
    text += ListInForce(i);
  }
  return text;
}

std::string ParamModel::GetFolderName(const std::string& ext) const {
  std::string name = ext;
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot, 1);

  // The lists may change at any moment of a run, so their texts are compared
  // with the ones last seen on every call.
  const std::string upper_ext = AsciiUpper(ext);
  for (std::size_t i = 0; i < kCategoryCount; ++i) upper_lists_.Get(i, ListInForce(i));
  int winner = upper_lists_.Winner(upper_ext);
  if (winner == UpperCaseCache::kUnknown) {
    // No early exit: a later category that also holds the extension wins.
    winner = -1;
    for (std::size_t i = 0; i < kCategoryCount; ++i) {
      if (PosOf(upper_ext, upper_lists_.Get(i, ListInForce(i))) > 0) winner = static_cast<int>(i);
    }
    upper_lists_.RememberWinner(upper_ext, winner);
  }
  if (winner >= 0) name = folder[static_cast<std::size_t>(winner)];
  return name;
}

std::string SettingsFileFor(const std::string& executable_path) {
  return SwapExt(executable_path, ".Ini");
}

}  // namespace pikorem
