/*
 * Passes the edits of the parameters on to a model that holds them. Text is stored as given;
 * AddSourceFolder turns a host path into a system path, and PickerStartFolder goes the other way.
 * A destination that does not open, or a source folder without a drive path, throws Error.
 */
#include "front/param_editor.h"

#include <cstdlib>

#include "front/front_texts.h"
#include "support/error.h"
#include "support/file_services.h"
#ifndef _WIN32
#include "support/home_folder.h"
#endif
#include "support/system_text.h"
#include "support/text.h"

namespace pikorem::front {

namespace {

// A negative slot becomes a huge index, so the at() calls in the setters throw instead of reaching
// outside the array.
std::size_t Slot(int slot) { return static_cast<std::size_t>(slot); }

}  // namespace

ParamEditor::ParamEditor(FileServices& fs) : model_(fs) {
  for (int i = 0; i < kCategoryCount; ++i) {
    model_.folder[Slot(i)] = "FolderName" + std::to_string(i + 1);
  }
}

void ParamEditor::SetEnabled(int slot, bool on) { model_.enabled.at(Slot(slot)) = on; }

void ParamEditor::SetExtEdit(int slot, const std::string& text) {
  model_.ext_edit.at(Slot(slot)) = text;
}

void ParamEditor::SetFolder(int slot, const std::string& text) {
  model_.folder.at(Slot(slot)) = text;
}

void ParamEditor::SetSourceDir(const std::string& text) { model_.source_dir = text; }

void ParamEditor::SetPolicy(int index) { model_.policy = index; }

void ParamEditor::OpenDestination(const std::string& path) {
  if (!model_.SetDestination(path)) throw Error(path + SystemText(front_texts::kCannotOpen));
}

// The backslash names the drive's root; on Windows 'D:' alone means the current folder of that
// drive.
void ParamEditor::ChooseDrive(const std::string& drive) { OpenDestination(drive + "\\"); }

void ParamEditor::Load() { model_.LoadParams(); }

void ParamEditor::Save() { model_.SaveParams(); }

const std::string& ParamEditor::AddSourceFolder(const std::string& native_path) {
  const std::string path = model_.fs().FromNativePath(native_path);
  if (path.empty()) throw Error(native_path + SystemText(front_texts::kNoDrivePath));
  std::string& text = model_.source_dir;
  text = text.empty() ? path : text + "," + path;
  return text;
}

std::string ParamEditor::PickerStartFolder() const {
  const std::vector<std::string> folders = SourceList();
  // Goes from the end because AddSourceFolder appends, so the folder added last is tried first.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    std::string folder = ReplaceAll(TrimBlanks(*it), "|", " ");
    if (folder.empty()) continue;
    // An entry that starts with '/' is taken as a host path already. Existence is asked with the
    // system path, but the host path is returned.
    if (folder[0] != '/') folder = model_.fs().ToNativePath(folder);
    const std::string system = model_.fs().FromNativePath(folder);
    if (!system.empty() && model_.fs().FolderExists(system)) return folder;
  }
#ifdef _WIN32
  const char* profile = std::getenv("USERPROFILE");
  // USERPROFILE may be unset, and a std::string must not be built from a null pointer.
  return profile != nullptr ? profile : "";
#else
  return HomeFolder();
#endif
}

std::vector<std::string> ParamEditor::SourceList() const {
  std::vector<std::string> folders;
  CommaToList(model_.source_dir, folders);
  return folders;
}

}  // namespace pikorem::front
