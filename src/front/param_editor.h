// The parameters dialog's editing, behind TFormPara: the live values the
// dialog's controls show and edit (a change is seen by the engine at once),
// the destination that its drive selector and directory list choose, loading,
// 登録 (saving) and the two buttons of its source folder group. The dialog
// shows Model() and forwards each edit here.
#pragma once

#include <string>
#include <vector>

#include "params/params.h"

namespace pikorem {
class FileServices;
}  // namespace pikorem

namespace pikorem::front {

class ParamEditor {
 public:
  // The live values start as the dialog's layout shows them: no box checked,
  // empty edits, the type-folder edits showing their own names
  // ("FolderName1" … "FolderName9"), no policy, the working directory.
  explicit ParamEditor(FileServices& fs);

  ParamModel& Model() { return model_; }
  const ParamModel& Model() const { return model_; }
  FileServices& fs() const { return model_.fs(); }

  // Edits of the controls; `slot` 0..8 stands for categories 1..8 and 99.
  void SetEnabled(int slot, bool on);
  void SetExtEdit(int slot, const std::string& text);
  void SetFolder(int slot, const std::string& text);
  void SetSourceDir(const std::string& text);
  // The selected conflict policy (SameFile's index, 0 to 3).
  void SetPolicy(int index);

  // Makes `path` the destination (a folder opened in the directory list);
  // throws Error("<path> を開けません") when it cannot be made current, and
  // the destination stays.
  void OpenDestination(const std::string& path);
  // Makes drive `drive` ('D:') the destination's drive: its root.
  void ChooseDrive(const std::string& drive);

  // Loads the settings file (LoadParams); its error is passed on, the values
  // loaded until then stay.
  void Load();
  // 登録 (SaveBtnClick): writes the live values and commits the extension
  // lists; throws Error("<settings file> に書き込めません") at the first
  // failed write.
  void Save();

  // DirBtnClick's rule: the folder the picker gave (`native_path`, a host path)
  // is added to the source folder text after a ",", or becomes the text when
  // it is empty. Throws Error when the folder has no drive form. Returns the
  // new text.
  const std::string& AddSourceFolder(const std::string& native_path);

  // Where the folder picker opens (a host path): the last folder of the
  // source folder text that exists, else the user's home folder.
  std::string PickerStartFolder() const;

  // The source list dialog's lines: the live source folder text as CommaToList
  // splits it.
  std::vector<std::string> SourceList() const;

 private:
  ParamModel model_;
};

}  // namespace pikorem::front
