// The parameter model: the live values that the parameters dialog shows and
// edits, the committed extension lists, the settings file that persists them and
// the two queries the engine asks (the extension filter and the type folder).
// Toolkit-free: the dialog binds its controls to these values. One thread
// uses a model: the window's, which also runs the backup and its queries.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "params/settings_table.h"

namespace pikorem {

class FileServices;

class ParamModel {
 public:
  // The destination starts as the process's working directory at this moment.
  explicit ParamModel(FileServices& fs);

  // --- Live values (what the dialog's controls show, saved or not). Slots 0..8.
  std::array<bool, kCategoryCount> enabled{};          // CheckBox1..8, CheckBox99
  std::array<std::string, kCategoryCount> ext_edit{};  // ImageEdit .. OtherEdit
  std::array<std::string, kCategoryCount> folder{};    // FolderName1..9
  std::string source_dir;                              // SourceDir
  int policy = -1;                                     // SameFile index, -1 = none

  // Committed extension lists, indexed by category number (1..8 and 99 used).
  std::array<std::string, 100> ext_list{};

  // The destination: the current directory of the directory list.
  const std::string& destination() const { return destination_; }
  // Makes `path` current (also the process's working directory) and keeps the
  // folder in the system's form; false (nothing changed) when that fails.
  bool SetDestination(const std::string& path);
  // The saved destination that could not be opened at the last load, while
  // the fallback "C:\" stands in for it; empty otherwise, and once a
  // destination is set afterwards (the user chose one, even the fallback).
  const std::string& missing_destination() const { return missing_destination_; }

  // The settings file (a system path).
  const std::string& settings_file() const { return settings_file_; }
  void set_settings_file(const std::string& path) { settings_file_ = path; }

  // Reads the settings file into the live values and ext_list. Throws Error
  // when not even "C:\" can be made the destination (loading stops there),
  // and, once all is read, when a type folder is not one folder name
  // (TypeFolderRefusal).
  // What the file services keep from the settings file (the drive map) is
  // applied by the caller beforehand (FileServices::ApplySettings).
  void LoadParams();

  // Writes the live values to the settings file, committing the extension
  // lists. Throws Error("<file> に書き込めません") at the first failed write.
  void SaveParams();

  // The extension filter text of the enabled categories.
  std::string GetExtList() const;

  // The source folders as a run takes them from source_dir, in its order:
  // each item trimmed, '|' read as a blank, empty items left out.
  std::vector<std::string> SourceFolders() const;

  // The type folder for an extension with its dot ('.JPG') or empty.
  std::string GetFolderName(const std::string& ext) const;

  FileServices& fs() const { return fs_; }

 private:
  // The extension list in force for the category in slot `i`: the committed
  // one, or for "Others" its live edit.
  const std::string& ListInForce(std::size_t i) const;

  // The upper-case form of each category's extension list, remade only when
  // the list's text changes, and the category that the lists as last given
  // settle for an upper-case extension, remembered until a list changes:
  // GetFolderName runs for every copied file, a tree holds few extensions,
  // and the lists rarely change (but may at any moment of a run).
  class UpperCaseCache {
   public:
    const std::string& Get(std::size_t category, const std::string& text) {
      Entry& entry = entries_[category];
      if (entry.text != text) Remake(entry, text);
      return entry.upper;
    }
    // The category remembered for `upper_ext` (-1: none), or kUnknown.
    int Winner(const std::string& upper_ext) const;
    void RememberWinner(const std::string& upper_ext, int category);
    static constexpr int kUnknown = -2;

   private:
    static constexpr std::size_t kMaxWinners = 1024;
    std::unordered_map<std::string, int> winners_;
    // Empty at first, which is also the upper-case form of an empty list.
    struct Entry {
      std::string text;
      std::string upper;
    };
    void Remake(Entry& entry, const std::string& text);
    std::array<Entry, kCategoryCount> entries_{};
  };

  FileServices& fs_;
  mutable UpperCaseCache upper_lists_;  // GetFolderName's
  std::string destination_;
  std::string missing_destination_;
  std::string settings_file_;
};

// The settings file of a program: its executable path with the extension ".Ini".
std::string SettingsFileFor(const std::string& executable_path);

// The one settings file of the window program and the console runner, as a
// system path: the running executable's settings file (SettingsFileFor), where
// the console runner "pikorem-cli" uses the window program's "Pikorem.Ini"
// beside it. For an installed copy (a folder its user may not write, or the
// folder the programs are installed into) it is Pikorem.Ini in the user's
// configuration folder instead ($XDG_CONFIG_HOME/pikorem, by default
// ~/.config/pikorem; POSIX only), a folder that the first save makes.
std::string SettingsFilePath(FileServices& fs);
// The same for the executable `executable_path` (a system path).
std::string SettingsFilePathFor(FileServices& fs, const std::string& executable_path);

// Lets the file services read what they keep from the settings file (the drive
// map of its Drives section) and returns the settings file's system path under
// the map now in force: that section may have moved the letter it was found under.
std::string ApplySettingsFile(FileServices& fs, const std::string& settings_file);

}  // namespace pikorem
