// The main window's kept place and size.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/sandbox.h"
#include "engine/sys_text.h"
#include "front/window_geometry.h"
#include "support/error.h"

namespace pikorem::testing {
namespace {

using front::Rect;
using front::WindowGeometry;

TEST(WindowGeometryText, FormatsAndParsesBack) {
  const WindowGeometry kCases[] = {
      {{100, 80, 598, 513}, false},
      {{-1200, -5, 800, 600}, true},  // on a monitor left of the main one
      {{0, 0, 1, 1}, false},
  };
  for (const WindowGeometry& g : kCases) {
    const std::string text = front::FormatGeometry(g);
    EXPECT_EQ(front::ParseGeometry(text), g) << text;
  }
  EXPECT_EQ(front::FormatGeometry({{100, 80, 598, 513}, false}), "100,80,598,513");
  EXPECT_EQ(front::FormatGeometry({{100, 80, 598, 513}, true}), "100,80,598,513,max");
  EXPECT_EQ(front::ParseGeometry(" 1, 2 ,3,4 , max"), (WindowGeometry{{1, 2, 3, 4}, true}));
}

TEST(WindowGeometryText, AnythingElseIsNoGeometry) {
  for (const char* text :
       {"", "not a geometry", "1,2,3", "1,2,3,4,5", "1,2,3,4,max,", "1,2,0,4", "1,2,3,-4",
        "1,2,3x,4", "1,,3,4", "99999999999,0,10,10",
        // Qt's own form, as earlier versions of the Linux window kept it.
        "AdnQywADAAAAAAAAAAAAAAAAAlUAAAHsAAAAAAAAAAAAAAJVAAAB7AAAAAAAAAAAB4A="}) {
    EXPECT_EQ(front::ParseGeometry(text), std::nullopt) << text;
  }
}

TEST(WindowGeometryFit, AWindowIsBroughtBackOntoItsScreen) {
  const Rect screen{0, 0, 1280, 1024};
  const struct {
    Rect kept, fitted;
  } kCases[] = {
      {{100, 80, 598, 513}, {100, 80, 598, 513}},      // fits: unchanged
      {{-300, 80, 598, 513}, {0, 80, 598, 513}},       // off the left edge
      {{900, 700, 598, 513}, {682, 511, 598, 513}},    // off the bottom right
      {{50, 20, 2650, 513}, {0, 20, 1280, 513}},       // wider than the screen
      {{3000, 3000, 4000, 3000}, {0, 0, 1280, 1024}},  // larger, and far away
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(front::FitToScreen(c.kept, screen), c.fitted)
        << c.kept.left << "," << c.kept.top << "," << c.kept.width << "," << c.kept.height;
  }
  // A screen that does not start at 0 (a second monitor, a panel on the left).
  EXPECT_EQ(front::FitToScreen({0, 0, 400, 300}, {1280, 32, 1024, 736}),
            (Rect{1280, 32, 400, 300}));
}

TEST(WindowGeometrySetting, KeptInTheWindowSection) {
  Sandbox box;
  EXPECT_EQ(front::ReadGeometryText(box.fs(), box.SettingsFile()), "");
  front::WriteGeometryText(box.fs(), box.SettingsFile(), "1,2,300,400");
  EXPECT_EQ(box.fs().ReadProfileString(box.SettingsFile(), "Window", "MainGeometry", ""),
            "1,2,300,400");
  EXPECT_EQ(front::ReadGeometryText(box.fs(), box.SettingsFile()), "1,2,300,400");
  try {
    front::WriteGeometryText(box.fs(), box.SettingsFile(), "1\n2");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), box.SettingsFile() + Sys(" に書き込めません"));
  }
}

}  // namespace
}  // namespace pikorem::testing
