// A main window's logic without a window: the real parameters, the real
// engine and real files in a sandbox, a recording view in place of the
// window. The binding handles events and draws at every pump.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/sandbox.h"
#include "front/param_editor.h"
#include "front/recording_view.h"
#include "front/run_control.h"

namespace pikorem::testing {

class FrontTest : public ::testing::Test {
 protected:
  FrontTest() {
    editor.Model().set_settings_file(box.SettingsFile());
    control.Binding().set_pump_interval(std::chrono::milliseconds(0));
    control.Binding().set_display_interval(std::chrono::milliseconds(0));
  }

  // The settings file with `lines` after its drive map, loaded as the window
  // loads it when shown.
  void LoadWith(const std::string& lines) {
    box.WriteSettings(Settings() + "\n" + lines);
    editor.Load();
    control.Shown();
  }

  // The settings file as it stands (the drive map, where there is one).
  std::string Settings() {
    return box.Exists(box.SettingsFile()) ? box.ReadFile(box.SettingsFile()) : std::string();
  }

  Sandbox box;
  front::ParamEditor editor{box.fs()};
  RecordingView view;
  front::RunControl control{editor.Model(), box.fs(), view};
};

}  // namespace pikorem::testing
