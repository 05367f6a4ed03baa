// The hand-over between a run on its own thread and the window: the run goes
// on while the window's thread is held by a loop of the system (a menu held
// open, a dialog), the window goes on showing it meanwhile, and a question of
// the run reaches the user and its answer the run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/sandbox.h"
#include "engine/sys_text.h"
#include "front/param_editor.h"
#include "front/recording_view.h"
#include "front/run_control.h"
#include "support/forwarding_file_services.h"

namespace pikorem::testing {
namespace {

// The file services of the run, whose first copy waits until the test lets it
// go, so that the window's thread is known to be inside the run.
class GatedFiles : public ForwardingFileServices {
 public:
  using ForwardingFileServices::ForwardingFileServices;
  Status CopyFileBelow(const HeldLock& held, const std::string& source,
                       const std::string& target) override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      entered_ = true;
      open_.wait(lock, [this] { return opened_; });
    }
    return ForwardingFileServices::CopyFileBelow(held, source, target);
  }
  // Whether a copy has begun (and waits, unless opened).
  bool Entered() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entered_;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_ = true;
    open_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool opened_ = false;
  bool entered_ = false;
};

// Calls `step` until `done` is true, for at most a minute (a stuck run fails
// the test instead of hanging it).
bool Within(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

constexpr int kPictures = 30;

class HandOverTest : public ::testing::Test {
 protected:
  HandOverTest() {
    editor.Model().set_settings_file(box.SettingsFile());
    for (int i = 0; i < kPictures; ++i) {
      box.WriteFile("C:\\Data\\" + std::to_string(i) + ".jpg", std::to_string(i));
    }
    box.MakeDir("E:\\Out");
    const std::string drives =
        box.Exists(box.SettingsFile()) ? box.ReadFile(box.SettingsFile()) : std::string();
    box.WriteSettings(drives + "\n[Source]\nImage=On\nDir=C:\\Data\n[Dest]\nDir=E:\\Out\nSame=3\n");
    editor.Load();
    control.Shown();
  }
  static std::string Target(int i) {
    return "E:\\Out\\ImageDir\\CDrive\\Data\\" + std::to_string(i) + ".jpg";
  }

  Sandbox box;
  GatedFiles files{box.fs()};
  front::ParamEditor editor{box.fs()};
  RecordingView view;
  front::RunControl control{editor.Model(), files, view};
};

TEST_F(HandOverTest, TheRunGoesOnAndIsShownWhileTheWindowIsHeld) {
  bool held = false, copied_while_held = false, shown_while_held = false;
  view.on_events = [&] {
    if (held) return;
    held = true;
    // From here the window's thread stays in this loop, as in a menu held open:
    // only the ticks a loop of the system lets through reach the binding.
    files.Open();
    const auto tick = [&] {
      if (view.tick) view.tick();
    };
    copied_while_held = Within([&] { return box.Exists(Target(kPictures - 1)); }, tick);
    shown_while_held = Within(
        [&] { return view.status == Sys("コピー終了!!") && view.log_rows == kPictures; }, tick);
    EXPECT_TRUE(control.Running());
  };
  ASSERT_TRUE(control.Start());
  EXPECT_TRUE(held);
  EXPECT_TRUE(copied_while_held);
  EXPECT_TRUE(shown_while_held);
  EXPECT_FALSE(control.Running());
  EXPECT_EQ(view.found_rows, static_cast<std::size_t>(kPictures));
  EXPECT_TRUE(view.start);
  EXPECT_FALSE(view.stop);
  for (int i = 0; i < kPictures; ++i) EXPECT_EQ(box.ReadFile(Target(i)), std::to_string(i));
}

TEST_F(HandOverTest, AStopFromTheWindowReachesARunInTheMiddleOfACopy) {
  // One copy at a time, on the run's thread: the stop comes during the first.
  box.fs().WriteProfileString(box.SettingsFile(), "Engine", "Jobs", "1");
  view.on_events = [&] {
    if (!files.Entered() || control.Binding().StopFlag()) return;
    control.Stop();
    files.Open();
  };
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(view.status, Sys("中止しました!!"));
  int copied = 0;
  for (int i = 0; i < kPictures; ++i) copied += box.Exists(Target(i));
  EXPECT_EQ(copied, 1);
  EXPECT_TRUE(view.start);
  EXPECT_FALSE(view.stop);
}

TEST_F(HandOverTest, TheParametersDialogOfARunOpensOnceTheRunWaitsForIt) {
  // The first copy waits until the dialog was shown, so that the run cannot
  // end before the window asks for the dialog.
  int shown = 0;
  bool asked = false, held_while_shown = false;
  view.on_events = [&] {
    if (asked || !files.Entered()) return;
    asked = true;
    control.EditParameters([&] {
      ++shown;
      held_while_shown = control.Binding().RunHeld();
      files.Open();
    });
  };
  ASSERT_TRUE(control.Start());
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(held_while_shown);
  // The run went on after the dialog, to its end.
  EXPECT_EQ(view.status, Sys("コピー終了!!"));
  EXPECT_EQ(view.log_rows, static_cast<std::size_t>(kPictures));
}

TEST_F(HandOverTest, AQuestionOfTheRunIsAskedOnTheWindowsThreadAndAnswered) {
  files.Open();
  front::RunBinding& binding = control.Binding();
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    view.calls.clear();
    std::thread::id asked_on;
    view.on_question = [&](const std::string&) {
      asked_on = std::this_thread::get_id();
      return yes;
    };
    // A thread that stands for the run: it asks, and ends with the answer.
    std::atomic<int> answer{-1};
    binding.BeginRun();
    std::thread run([&] {
      answer = binding.ConfirmShortSpace("E:\\Out", 13207024435, 8697308774) ? 1 : 0;
      binding.EndRun();
    });
    while (!binding.WaitForRun(std::chrono::milliseconds(10))) binding.Deliver();
    binding.Deliver();
    run.join();
    binding.FinishRun();
    EXPECT_EQ(asked_on, std::this_thread::get_id());
    EXPECT_EQ(answer, yes ? 1 : 0);
    EXPECT_EQ(view.CountOf("ConfirmShortSpace:" + Sys("保存先の空き領域が足りません。必要: 12.3 "
                                                      "GB、空き: 8.1 GB。それでも実行しますか？")),
              1u);
  }
}

}  // namespace
}  // namespace pikorem::testing
