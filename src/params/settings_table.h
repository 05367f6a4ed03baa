// Every key of the settings file in one place: where it lives (section, key,
// default) and, for the parameters, the control of the parameters dialog that
// edits it, its caption and its place there. Loading, saving and the dialog all
// read these tables, so a setting is described once. Toolkit-free: places are
// plain pixel rectangles.
//
// The documented sections: Source, Folder and Ext (one key per category,
// kCategories), Source/Dir, Dest/Dir and Dest/Same. The program's own, which
// the profile rules keep where a program that does not know them writes the
// file: Engine/Jobs, Window/MainGeometry and Drives.
#pragma once

#include <array>

#include "support/drive_map.h"

namespace pikorem {

// A control's rectangle in its group box: left, top, width, height in pixels.
struct Place {
  int left;
  int top;
  int width;
  int height;
};

// The sections that hold one key per category.
inline constexpr char kSourceSection[] = "Source";  // "On" / "Off": category enabled
inline constexpr char kFolderSection[] = "Folder";  // type folder name
inline constexpr char kExtSection[] = "Ext";        // extension list
inline constexpr char kEnabledOn[] = "On";
inline constexpr char kEnabledOff[] = "Off";

// The nine categories, in table order: 1 to 8, then 99 ("Others").
inline constexpr int kCategoryCount = 9;

struct Category {
  int number;                  // 1..8, 99
  const char* key;             // key in every per-category section
  const char* default_exts;    // Ext/key default
  const char* default_folder;  // Folder/key default
  // Parameters dialog: the enable check box (group "バックアップするファイルの指定"),
  // the extension-list edit below it and the type-folder edit (group
  // "バックアップ先のフォルダ名"), whose label shows the key.
  const char* check_box;
  const char* caption;
  Place check_place;
  const char* ext_edit;
  Place ext_place;
  const char* folder_edit;
  Place folder_place;
  // The free list ("Others"): its edit takes effect before it is saved, where
  // the other categories' lists take effect when saved.
  bool others = false;
};

inline constexpr std::array<Category, kCategoryCount> kCategories = {{
    {1,
     "Image",
     ".jpg,.jpeg,.gif,.bmp,.tif",
     "ImageDir",
     "CheckBox1",
     "写真・画像(JPG, JPEG, GIF, BMP, TIF)",
     {10, 20, 239, 17},
     "ImageEdit",
     {14, 38, 225, 20},
     "FolderName1",
     {66, 21, 153, 20}},
    {2,
     "Animation",
     ".rm,.avi,.wmv,.mpg,.mpeg",
     "AnimationDir",
     "CheckBox2",
     "動画(RM, AVI, WMV, MPG, MPEG)",
     {10, 60, 239, 17},
     "AnimationEdit",
     {14, 78, 225, 20},
     "FolderName2",
     {66, 45, 153, 20}},
    {3,
     "Music",
     ".wav,.mp3,.wma",
     "MusicDir",
     "CheckBox3",
     "音楽(WAV, MP3, WMA)",
     {10, 100, 239, 17},
     "MusicEdit",
     {14, 118, 225, 20},
     "FolderName3",
     {66, 67, 153, 20}},
    {4,
     "Excel",
     ".xls",
     "ExcelDir",
     "CheckBox4",
     "Microsoft EXCEL",
     {10, 140, 239, 17},
     "ExcelEdit",
     {14, 158, 225, 20},
     "FolderName4",
     {66, 91, 153, 20}},
    {5,
     "Word",
     ".doc",
     "WordDir",
     "CheckBox5",
     "Microsoft WORD",
     {10, 180, 239, 17},
     "WordEdit",
     {14, 198, 225, 20},
     "FolderName5",
     {66, 115, 153, 20}},
    {6,
     "PowerPoint",
     ".ppt",
     "PowerPointDir",
     "CheckBox6",
     "Microsoft PowerPoint",
     {10, 220, 239, 17},
     "PowerPointEdit",
     {14, 238, 225, 20},
     "FolderName6",
     {66, 139, 153, 20}},
    {7,
     "Access",
     ".mdb",
     "AccessDir",
     "CheckBox7",
     "Microsoft ACCESS",
     {10, 260, 239, 17},
     "AccessEdit",
     {14, 278, 225, 20},
     "FolderName7",
     {66, 163, 153, 20}},
    {8,
     "Acrobat",
     ".pdf",
     "AcrobatDir",
     "CheckBox8",
     "Adobe Acrobat",
     {10, 302, 239, 17},
     "AcrobatEdit",
     {14, 322, 225, 20},
     "FolderName8",
     {66, 187, 153, 20}},
    {99,
     "Others",
     ".pas",
     "OthersDir",
     "CheckBox99",
     "その他ファイル",
     {10, 346, 97, 17},
     "OtherEdit",
     {14, 398, 225, 20},
     "FolderName9",
     {66, 211, 153, 20},
     true},
}};

// A setting with one key of its own.
struct Setting {
  const char* section;
  const char* key;
  const char* fallback;
  const char* control;  // the dialog's control that shows it
  const char* caption;  // the caption of the control or its group
  Place place;          // in its group box
};

// Source/Dir: the source folder list, as typed.
inline constexpr Setting kSourceDirSetting = {
    "Source", "Dir", "C:\\My Documents", "SourceDir", "検索フォルダの指定", {8, 20, 245, 20}};
// Dest/Dir: the destination, the current directory of the directory list.
inline constexpr Setting kDestDirSetting = {"Dest",
                                            "Dir",
                                            "C:\\",
                                            "TipDirectoryBox",
                                            "バックアップファイル保存先の指定",
                                            {10, 40, 241, 141}};
// Dest/Same: the conflict policy, its index plus one as text, or empty.
inline constexpr Setting kDestSameSetting = {
    "Dest", "Same", "1", "SameFile", "同一ファイル名が存在した場合の処理", {8, 192, 241, 89}};

// The program's own keys; no control of the parameters dialog edits them.
//
// Engine/Jobs: threads for a run's file work, 1 to kMaxJobs; 1 runs everything
// on the caller's thread. Missing or not such a number: kDefaultJobs (both in
// engine/worker_pool.h).
inline constexpr Setting kJobsSetting = {"Engine", "Jobs", "", nullptr, nullptr, {}};
// Window/MainGeometry: the main window's place and size as the window saved
// them; empty: the documented place.
inline constexpr Setting kMainGeometrySetting = {"Window", "MainGeometry", "",
                                                 nullptr,  nullptr,        {}};
// Schedule/Days, Schedule/Time, Schedule/OnDrive: when the system's schedule
// starts a run (schedule/schedule.h reads them strictly): the weekdays
// ("Mon,Tue,...,Sun" or "Daily"; empty: no timed runs), the local time "HH:MM",
// and "On"/"Off": also run when the destination comes back and a run is due.
inline constexpr Setting kScheduleDaysSetting = {"Schedule", "Days", "", nullptr, nullptr, {}};
inline constexpr Setting kScheduleTimeSetting = {"Schedule", "Time", "", nullptr, nullptr, {}};
inline constexpr Setting kScheduleOnDriveSetting = {"Schedule", "OnDrive", "", nullptr, nullptr,
                                                    {}};
// History/Keep: how many runs' logs the history keeps, the newest (default
// 30); History/WarnDays: the days without a successful run after which the
// window warns at start (default 7, 0 never); History/NotifySuccess: "On" or
// "Off", whether a run without a window tells of its success (its failures
// it always tells). Read by history/history_settings.h.
inline constexpr Setting kHistoryKeepSetting = {"History", "Keep", "30", nullptr, nullptr, {}};
inline constexpr Setting kHistoryWarnDaysSetting = {"History", "WarnDays", "7",
                                                    nullptr,   nullptr,    {}};
inline constexpr Setting kHistoryNotifySuccessSetting = {"History", "NotifySuccess", "",
                                                         nullptr,   nullptr,         {}};
// Drives (kDrivesSection), POSIX only: one key per drive letter, A to Z, the
// host folder that the letter stands for ("E=/media/me/USB"); a letter without
// a key keeps its default. The file services read it when a settings file is
// applied (FileServices::ApplySettings), below this layer, which is why its
// name lives in support/drive_map.h.

// The conflict policies: the text stored in Dest/Same and the caption of the
// radio item (SameFile's items 0..3).
struct Policy {
  const char* stored;
  const char* caption;
};

inline constexpr std::array<Policy, 4> kPolicies = {{
    {"1", "コピーしない"},
    {"2", "日付・時刻が新しい場合は上書きする"},
    {"3", "上書きする"},
    {"4", "別名で保存する（後ろに数字を付加する）"},
}};

}  // namespace pikorem
