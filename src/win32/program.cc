#include "win32/program.h"

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include "params/params.h"
#include "support/file_services.h"
#include "win32/UnitMain.h"

namespace pikorem::win32 {

Program::Program(FileServices& fs, const std::string& settings_file) {
  main_ = std::make_unique<TFormMain>(fs);
  params_ = std::make_unique<ParamModel>(fs);
  params_->set_settings_file(settings_file);
  ParamModel* params = params_.get();
  main_->SetForms({params, [params] { params->LoadParams(); }, nullptr, nullptr});
}

Program::~Program() {
  main_.reset();
  params_.reset();
}

void InitControls() {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES |
                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES;
  InitCommonControlsEx(&classes);
}

}  // namespace pikorem::win32
