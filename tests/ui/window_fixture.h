// A sandbox with the program's four windows over it, and the error display
// turned into a list the test can read.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/sandbox.h"
#include "ui/UnitMain.h"
#include "ui/UnitPara.h"
#include "ui/elided_label.h"
#include "ui/program.h"
#include "ui/window_support.h"

// Test failures print texts as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace pikorem::testing {

// The rows of a list in file-system order, sorted so tests need not know it.
inline std::vector<std::string> Sorted(const QStringList& rows) {
  std::vector<std::string> sorted;
  for (const QString& row : rows) sorted.push_back(row.toStdString());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_display_ = ui::ErrorDisplayHook();
    ui::ErrorDisplayHook() = [this](const QString& text) { errors_ << text; };
  }
  void TearDown() override {
    program_.reset();
    ui::ErrorDisplayHook() = saved_display_;
  }

  // Creates the windows with `settings` (a system path) and shows the main window.
  void Start(const std::string& settings) {
    program_ = std::make_unique<ui::Program>(box_.fs(), settings);
    Main().show();
    QApplication::processEvents();
  }
  // The sandbox's settings file with these lines added after its drive map.
  void StartWith(const std::string& lines) {
    AddSettings(lines);
    Start(box_.SettingsFile());
  }
  void AddSettings(const std::string& lines) {
    box_.WriteSettings(box_.ReadFile(box_.SettingsFile()) + "\n" + lines);
  }
  std::string ReadSetting(const char* section, const char* key) {
    return box_.fs().ReadProfileString(box_.SettingsFile(), section, key, "<missing>");
  }

  TFormMain& Main() { return program_->FormMain(); }
  TFormPara& Para() { return program_->FormPara(); }
  QString Status() { return Main().StatusPanel->text(); }

  Sandbox box_;
  std::unique_ptr<ui::Program> program_;
  QStringList errors_;

 private:
  ui::ErrorDisplay saved_display_;
};

}  // namespace pikorem::testing
