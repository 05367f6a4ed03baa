// The settings file on Windows: a file that an older copy wrote in the code
// page (Shift-JIS on a Japanese Windows) reads as it always did and stays in
// the code page while everything saved fits it; a value the code page cannot
// spell (a Korean folder) turns the file into UTF-16 with its mark, losing
// nothing, and both programs read it back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/sandbox.h"
#include "params/params.h"
#include "support/wide_text_windows.h"

namespace pikorem {
namespace {

using testing::Sandbox;

constexpr char kIni[] = "C:\\Pikorem.Ini";
constexpr std::size_t kOthers = 8;  // the slot of category 99

// The text of a settings file in UTF-16 with its mark, in UTF-8; empty when
// the file is not in that form.
std::string Utf16Text(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return {};
  std::wstring wide;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return Utf8(wide);
}

class SettingsCodePageTest : public ::testing::Test {
 protected:
  ParamModel Load() {
    ParamModel model(box_.fs());
    model.set_settings_file(kIni);
    model.LoadParams();
    return model;
  }
  Sandbox box_;
};

TEST_F(SettingsCodePageTest, AShiftJisFileReadsUnchangedAndKeepsItsFormUntilAValueDoesNotFit) {
  if (GetACP() != 932) GTEST_SKIP() << "a Japanese (CP932) system only";
  box_.MakeDir("E:\\Backup");
  // As a Japanese Windows wrote it: 写真 8E CA 90 5E, 表 95 5C, ソ 83 5C.
  const std::string shift_jis =
      "[Source]\r\nImage=On\r\nOthers=On\r\nDir=C:\\My Documents\\\x8E\xCA\x90\x5E\r\n"
      "[Ext]\r\nOthers=.\x95\x5C,.\x83\x5C\r\n[Folder]\r\nOthers=\x95\x5C\r\n"
      "[Dest]\r\nDir=E:\\Backup\r\nSame=2\r\n";
  box_.WriteFile(kIni, shift_jis);

  ParamModel model = Load();
  EXPECT_EQ(model.source_dir, "C:\\My Documents\\写真");
  EXPECT_EQ(model.ext_list[99], ".表,.ソ");
  EXPECT_EQ(model.folder[kOthers], "表");
  EXPECT_EQ(model.GetFolderName(".ソ"), "表");
  EXPECT_EQ(model.destination(), "E:\\Backup");

  // Saved as it is: still Shift-JIS, every byte of it.
  model.SaveParams();
  std::string saved = box_.ReadFile(kIni);
  EXPECT_TRUE(Utf16Text(saved).empty());
  EXPECT_NE(saved.find("Dir=C:\\My Documents\\\x8E\xCA\x90\x5E\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Others=.\x95\x5C,.\x83\x5C\r\n"), std::string::npos);

  // A folder in Korean: the file becomes UTF-16, the Japanese values intact.
  model.source_dir += ",C:\\Users\\me\\사진";
  model.SaveParams();
  saved = Utf16Text(box_.ReadFile(kIni));
  EXPECT_NE(saved.find("Dir=C:\\My Documents\\写真,C:\\Users\\me\\사진\r\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("Others=.表,.ソ\r\n"), std::string::npos) << saved;
  ParamModel again = Load();
  EXPECT_EQ(again.source_dir, "C:\\My Documents\\写真,C:\\Users\\me\\사진");
  EXPECT_EQ(again.ext_list[99], ".表,.ソ");
}

TEST_F(SettingsCodePageTest, AValueOutsideTheCodePageIsSavedWithoutLoss) {
  box_.MakeDir("E:\\Backup");
  box_.WriteFile(kIni, "; mine\r\n[Dest]\r\nDir=E:\\Backup\r\n");
  ParamModel model = Load();

  // What every code page spells stays in it.
  model.source_dir = "C:\\Photos";
  model.SaveParams();
  const std::string plain = box_.ReadFile(kIni);
  EXPECT_TRUE(Utf16Text(plain).empty());
  EXPECT_NE(plain.find("; mine\r\n"), std::string::npos);
  EXPECT_NE(plain.find("Dir=C:\\Photos\r\n"), std::string::npos);

  model.source_dir = "C:\\Users\\me\\사진,C:\\😀";
  model.SaveParams();
  const std::string text = Utf16Text(box_.ReadFile(kIni));
  EXPECT_NE(text.find("; mine\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Dir=C:\\Users\\me\\사진,C:\\😀\r\n"), std::string::npos) << text;
  EXPECT_EQ(Load().source_dir, "C:\\Users\\me\\사진,C:\\😀");

  // Once in UTF-16, it stays so, whatever is saved next.
  model.source_dir = "C:\\Photos";
  model.SaveParams();
  EXPECT_NE(Utf16Text(box_.ReadFile(kIni)).find("Dir=C:\\Photos\r\n"), std::string::npos);
  EXPECT_EQ(Load().source_dir, "C:\\Photos");
}

}  // namespace
}  // namespace pikorem
