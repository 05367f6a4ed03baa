#include "front/forms.h"

namespace pikorem::front::forms {

const char* KeyName(Key key) {
  switch (key) {
    case Key::kF8:
      return "F8";
    case Key::kCtrlC:
      return "Ctrl+C";
    case Key::kCtrlA:
      return "Ctrl+A";
    case Key::kNone:
      break;
  }
  return "";
}

const std::vector<Menu>& MainMenu() {
  static const std::vector<Menu> menus = {
      {"ファイル(&F)",
       {{"History1", "実行履歴(&H)...", Command::kHistory}, {"Exit1", "終了(&X)", Command::kExit}}},
      {"実行(&R)",
       {{"R2", "バックアップ実行(&R)", Command::kStart},
        {"N2", "実行を中止する(&E)", Command::kStop},
        // The failures can be reached from the keyboard too.
        {"", "", Command::kNone},
        {"NextFailure", "次の失敗行へ(&N)", Command::kNextFailure, Key::kF8}}},
      {"オプション(&O)",
       {{"N1", "パラメータの設定(&P)", Command::kParameters},
        {"N3", "スケジュールの設定(&S)...", Command::kSchedule}}},
      {"ヘルプ(&H)", {{"A1", "バージョン(&A)", Command::kVersion}}},
  };
  return menus;
}

std::vector<Entry> ListMenu(bool with_save) {
  std::vector<Entry> entries = {{"Copy", "コピー", Command::kCopy, Key::kCtrlC},
                                {"SelectAll", "すべて選択", Command::kSelectAll, Key::kCtrlA}};
  if (with_save) {
    entries.push_back({"", "", Command::kNone});
    entries.push_back({"SaveLog", "ログを保存…", Command::kSaveLog});
  }
  return entries;
}

const std::vector<ToolButton>& Toolbar() {
  static const std::vector<ToolButton> buttons = {
      {"SpeedButton1", {0, 1, 33, 33}, "バックアップを開始する", Command::kStart},
      {"SpeedButton2", {36, 1, 33, 33}, "パラメータを設定する", Command::kParameters},
      {"SpeedButton3", {72, 1, 33, 33}, "処理を中止する", Command::kStop},
  };
  return buttons;
}

const std::vector<Filter>& SaveLogFilters() {
  static const std::vector<Filter> filters = {{"テキスト ファイル", "*.txt"},
                                              {"すべてのファイル", nullptr}};
  return filters;
}

}  // namespace pikorem::front::forms
