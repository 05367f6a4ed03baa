#include "win32/program.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include "params/params.h"
#include "schedule/system_schedule.h"
#include "support/file_services.h"
#include "win32/UnitMain.h"
#include "win32/UnitPara.h"
#include "win32/UnitSchedule.h"
#include "win32/UnitSource.h"
#include "win32/UnitVersion.h"

namespace pikorem::win32 {

Program::Program(FileServices& fs, const std::string& settings_file) {
  // The documented order: main window, parameters, version, source list.
  main_ = std::make_unique<TFormMain>(fs);
  para_ = std::make_unique<TFormPara>(fs, main_->hwnd());
  version_ = std::make_unique<TFormVersion>(main_->hwnd());
  source_ = std::make_unique<TFormSource>(main_->hwnd());
  para_->SetSourceForm(source_.get());
  para_->Model().set_settings_file(settings_file);
  system_schedule_ = NewSystemSchedule(fs);
  schedule_ = std::make_unique<TFormSchedule>(fs, settings_file, *system_schedule_, main_->hwnd());
  TFormPara* para = para_.get();
  main_->SetForms(
      {&para->Model(), [para] { para->LoadParams(); }, para, version_.get(), schedule_.get()});
}

Program::~Program() {
  // The main window keeps its geometry in the settings file as it goes: the
  // parameters outlive it. Its dialogs go with it (they are owned windows).
  main_.reset();
  schedule_.reset();
  source_.reset();
  version_.reset();
  para_.reset();
}

ParamModel& Program::Params() { return para_->Model(); }

void InitControls() {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES |
                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES;
  InitCommonControlsEx(&classes);
}

}  // namespace pikorem::win32
