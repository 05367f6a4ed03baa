// The program's four windows, created in their documented order and wired to
// one another: the main window, the parameters dialog, the version dialog and
// the source list dialog. The entry, the tests and the benchmark build on it.
#pragma once

#include <memory>
#include <string>

namespace pikorem {

class FileServices;
class TFormMain;
class TFormPara;
class TFormSource;
class TFormVersion;
class TFormSchedule;
class SystemSchedule;

namespace ui {

class Program {
 public:
  // `settings_file` is the system path of the settings file; the file services
  // should have read it already (ApplySettings).
  Program(FileServices& fs, const std::string& settings_file);
  ~Program();

  TFormMain& FormMain() { return *main_; }
  TFormPara& FormPara() { return *para_; }
  TFormVersion& FormVersion() { return *version_; }
  TFormSource& FormSource() { return *source_; }
  TFormSchedule& FormSchedule() { return *schedule_; }

 private:
  std::string settings_file_;
  // Members are destroyed in reverse: the dialogs before the main window they
  // belong to.
  std::unique_ptr<TFormMain> main_;
  std::unique_ptr<TFormPara> para_;
  std::unique_ptr<TFormVersion> version_;
  std::unique_ptr<TFormSource> source_;
  std::unique_ptr<SystemSchedule> system_schedule_;
  std::unique_ptr<TFormSchedule> schedule_;
};

}  // namespace ui
}  // namespace pikorem
