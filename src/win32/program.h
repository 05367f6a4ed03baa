// The program's windows, created in their documented order and wired to one
// another. The entry, the window tests and the benchmark build on it.
#pragma once

#include <memory>
#include <string>

namespace pikorem {

class FileServices;
class ParamModel;
class TFormMain;
class TFormPara;
class TFormSource;
class TFormVersion;
class TFormSchedule;
class SystemSchedule;

namespace win32 {

class Program {
 public:
  // `settings_file` is the system path of the settings file; the file services
  // should have read it already (ApplySettingsFile).
  Program(FileServices& fs, const std::string& settings_file);
  ~Program();

  TFormMain& FormMain() { return *main_; }
  TFormPara& FormPara() { return *para_; }
  TFormSource& FormSource() { return *source_; }
  TFormVersion& FormVersion() { return *version_; }
  TFormSchedule& FormSchedule() { return *schedule_; }
  ParamModel& Params();

 private:
  std::unique_ptr<TFormMain> main_;
  std::unique_ptr<TFormPara> para_;
  std::unique_ptr<TFormVersion> version_;
  std::unique_ptr<TFormSource> source_;
  std::unique_ptr<SystemSchedule> system_schedule_;
  std::unique_ptr<TFormSchedule> schedule_;
};

// Registers the common controls the windows use; once per process.
void InitControls();

}  // namespace win32
}  // namespace pikorem
