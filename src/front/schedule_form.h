// The スケジュール dialog as data, for both windows: its captions, its
// controls' names and places. Texts are UTF-8; places are in pixels inside
// the dialog's client area.
#pragma once

#include <array>

#include "front/forms.h"

namespace pikorem::front::forms {

inline constexpr char kScheduleTitle[] = "スケジュール";
inline constexpr int kScheduleWidth = 330;
inline constexpr int kScheduleHeight = 206;

// The weekdays' group and its seven check boxes, Monday first.
inline constexpr Item kDaysGroup = {"DaysGroup", "実行する曜日", {8, 6, 314, 46}};
inline constexpr std::array<Item, 7> kDayBoxes = {{
    {"DayBox1", "月", {10, 20, 40, 17}},
    {"DayBox2", "火", {53, 20, 40, 17}},
    {"DayBox3", "水", {96, 20, 40, 17}},
    {"DayBox4", "木", {139, 20, 40, 17}},
    {"DayBox5", "金", {182, 20, 40, 17}},
    {"DayBox6", "土", {225, 20, 40, 17}},
    {"DayBox7", "日", {268, 20, 40, 17}},
}};
inline constexpr Item kTimeLabel = {"TimeLabel", "時刻 (HH:MM):", {8, 64, 120, 14}};
inline constexpr Item kTimeEdit = {"TimeEdit", "", {130, 61, 60, 20}};
inline constexpr Item kDriveBox = {
    "DriveBox", "保存先ドライブが接続されたときにも実行する", {8, 88, 314, 17}};
inline constexpr Item kNextLabel = {"NextLabel", "", {8, 114, 314, 14}};
inline constexpr Item kLastLabel = {"LastLabel", "", {8, 132, 314, 14}};
inline constexpr Item kStateLabel = {"StateLabel", "", {8, 150, 314, 14}};
inline constexpr Item kRegisterBtn = {"RegisterBtn", "登録(&E)", {160, 174, 75, 25}};
inline constexpr Item kCloseBtn = {"CloseBtn", "閉じる", {247, 174, 75, 25}};

}  // namespace pikorem::front::forms
