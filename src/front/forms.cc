/*
 * Holds the tables from which the windows build their menus, toolbar, fonts and dialogs. Each
 * fixed table is a function-local static, built on the first call and shared by later ones, so the
 * references handed out stay good while the program runs. The list menu alone is built anew per
 * call, because its entries depend on the caller. Dialog controls are looked up by name, which
 * ties the name strings here to the code that asks for them.
 */
#include "front/forms.h"

#include <stdexcept>
#include <string>
#include <string_view>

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
  // Reached for kNone and for a value outside the enum, so a caller gets a string in every case
  // and never null.
  return "";
}

// An entry written without a key takes Key::kNone from Entry's default; in this menu only the
// next-failure entry has one.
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
  // The separator comes only together with the save entry, so the short menu does not end in one:
  // 2 entries without saving, 4 with it.
  if (with_save) {
    entries.push_back({"", "", Command::kNone});
    entries.push_back({"SaveLog", "ログを保存…", Command::kSaveLog});
  }
  return entries;
}

// The buttons are 33 pixels wide at steps of 36, which leaves gaps of 3. ToolButtonOf pairs the
// same names and commands in a switch of its own, so a change of a button's command here has to be
// made there too.
const std::vector<ToolButton>& Toolbar() {
  static const std::vector<ToolButton> buttons = {
      {"SpeedButton1", {0, 1, 33, 33}, "バックアップを開始する", Command::kStart},
      {"SpeedButton2", {36, 1, 33, 33}, "パラメータを設定する", Command::kParameters},
      {"SpeedButton3", {72, 1, 33, 33}, "処理を中止する", Command::kStop},
  };
  return buttons;
}

const std::vector<const char*>& FontFamilies(bool dialog) {
  static const std::vector<const char*> main = {kMainFontFamily, "MS Gothic", "IPAGothic",
                                                "IPAゴシック", "Noto Sans CJK JP"};
  static const std::vector<const char*> dialogs = {kDialogFontFamily, "MS PGothic", "IPAPGothic",
                                                   "IPA Pゴシック",   "MS Gothic",  "IPAGothic",
                                                   "Noto Sans CJK JP"};
  return dialog ? dialogs : main;
}

const Item& Dialog::operator[](const char* name) const {
  for (const Item& item : items) {
    // The view makes this a comparison of characters; two plain pointers would compare addresses,
    // which may differ for equal names.
    if (std::string_view(item.name) == name) return item;
  }
  throw std::logic_error(std::string("no control ") + name + " in the dialog " + caption);
}

// The size is the client area's, so places can be checked against it directly: OKBtn ends at 176 +
// 25 = 201 of 209. Label4 holds only the lead, to which the window adds the version.
const Dialog& VersionDialog() {
  static const Dialog dialog = {"バージョン情報",
                                176,
                                209,
                                true,
                                {{"Bevel1", "", {8, 8, 159, 163}},
                                 {"Label2", "ピコレム", {16, 18, 0, 0}},
                                 {"Image1", "", {110, 16, 32, 32}},
                                 {"Label7", "ファイル検索＆", {16, 44, 0, 0}},
                                 {"Label8", "コピーツール", {86, 56, 0, 0}},
                                 {"Label1", "Backup Tool", {16, 78, 0, 0}},
                                 {"Label6", "Personal", {48, 94, 0, 0}},
                                 {"Label4", kVersionLead, {96, 94, 0, 0}},
                                 {"Label3", "2026年12月 初版", {16, 112, 0, 0}},
                                 {"Label5", "Pikorem Project", {80, 128, 0, 0}},
                                 {"OKBtn", "OK", {50, 176, 75, 25}}}};
  return dialog;
}

// An Item does not say which parent its place counts from, so the window has to know it: DirBtn's
// {8, 46} lies inside a group box, SaveBtn's {516, 418} in the dialog itself.
const Dialog& ParametersDialog() {
  static const Dialog dialog = {
      "パラメータの設定",
      804,
      489,
      false,
      {{"GroupBox1", "バックアップするファイルの指定", {12, 16, 259, 433}},
       {"Label1", "他ファイルの拡張子の設定", {14, 366, 0, 0}},
       {"Label2", "（拡張子はカンマで区切って複数指定できます。）", {6, 382, 0, 0}},
       {"GroupBox3", "バックアップ先のフォルダ名", {276, 14, 233, 245}},
       {"GroupBox4", "", {516, 16, 259, 83}},  // captioned by the source folders' setting
       {"DirBtn", "参照", {8, 46, 75, 25}},
       {"ConfBtn", "確認", {90, 46, 75, 25}},
       {"GroupBox2", "", {516, 106, 259, 289}},  // captioned by the destination's setting
       {"TipDriveBox", "", {10, 18, 241, 18}},
       {"SaveBtn", "登録(&E)", {516, 418, 75, 27}},
       {"CloseBtn", "閉じる(&C)", {604, 418, 75, 27}}}};
  return dialog;
}

// The size here is the outer one, frame and title included: the button ends at 400 + 25 = 425 of
// 462, and the rest is not all usable room.
const Dialog& SourceListDialog() {
  static const Dialog dialog = {
      "検索元フォルダの一覧",
      542,
      462,
      false,
      {{"BitBtn1", "OK", {24, 400, 75, 25}}, {"ListBox1", "", {22, 16, 491, 373}}}};
  return dialog;
}

// Margins and gaps are 8 pixels: CloseBtn ends at 557 + 75 = 632 of 640, level with both lists,
// and at 427 + 25 = 452 of 460. Widening one control means moving its neighbours.
const Dialog& HistoryDialog() {
  static const Dialog dialog = {"実行履歴",
                                640,
                                460,
                                true,
                                {{"Label1", "実行した日時・結果・件数 (新しい順)", {8, 8, 0, 0}},
                                 {"ListRuns", "", {8, 26, 624, 150}},
                                 {"Label2", "この実行のログ", {8, 186, 0, 0}},
                                 {"MemoLog", "", {8, 204, 624, 215}},
                                 {"ShowLogBtn", "ログを表示(&L)", {439, 427, 110, 25}},
                                 {"CloseBtn", "閉じる", {557, 427, 75, 25}}}};
  return dialog;
}

const std::vector<Filter>& SaveLogFilters() {
  static const std::vector<Filter> filters = {{"テキスト ファイル", "*.txt"},
                                              {"すべてのファイル", nullptr}};
  return filters;
}

}  // namespace pikorem::front::forms
