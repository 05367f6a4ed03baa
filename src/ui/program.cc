#include "ui/program.h"

#include "ui/UnitMain.h"
#include "ui/UnitPara.h"
#include "ui/UnitSource.h"
#include "ui/UnitVersion.h"

namespace pikorem::ui {

Program::Program(FileServices& fs, const std::string& settings_file) {
  main_ = std::make_unique<TFormMain>(fs);
  para_ = std::make_unique<TFormPara>(fs, main_.get());
  para_->Model().set_settings_file(settings_file);
  version_ = std::make_unique<TFormVersion>(main_.get());
  source_ = std::make_unique<TFormSource>(para_.get());
  source_->SetParams(&para_->Model());
  para_->SetSourceForm(source_.get());
  main_->SetForms(para_.get(), version_.get());
}

Program::~Program() {
  source_.reset();
  version_.reset();
  para_.reset();
  main_.reset();
}

}  // namespace pikorem::ui
