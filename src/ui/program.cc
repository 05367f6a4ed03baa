#include "ui/program.h"

#include "schedule/system_schedule.h"
#include "support/file_services.h"
#include "ui/UnitMain.h"
#include "ui/UnitPara.h"
#include "ui/UnitSchedule.h"
#include "ui/UnitSource.h"
#include "ui/UnitVersion.h"
#include "ui/window_support.h"

namespace pikorem::ui {

Program::Program(FileServices& fs, const std::string& settings_file)
    : settings_file_(settings_file) {
  // The settings file was found on the host: errors name it by its host path.
  ui::ShowAsHostPath(settings_file, fs.ToNativePath(settings_file));
  main_ = std::make_unique<TFormMain>(fs);
  para_ = std::make_unique<TFormPara>(fs, main_.get());
  para_->Model().set_settings_file(settings_file);
  version_ = std::make_unique<TFormVersion>(main_.get());
  // Opened from the parameters dialog and kept above it, but centred on the
  // main window.
  source_ = std::make_unique<TFormSource>(para_.get());
  source_->set_anchor(main_.get());
  source_->SetEditor(&para_->Editor());
  para_->SetSourceForm(source_.get());
  main_->SetForms(para_.get(), version_.get());
  system_schedule_ = NewSystemSchedule(fs);
  schedule_ = std::make_unique<TFormSchedule>(fs, settings_file, *system_schedule_, main_.get());
  main_->SetScheduleForm(schedule_.get());
}

Program::~Program() {
  schedule_.reset();
  source_.reset();
  version_.reset();
  para_.reset();
  main_.reset();
  ui::ForgetHostPath(settings_file_);
}

}  // namespace pikorem::ui
