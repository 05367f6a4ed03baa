#include "params/type_folder.h"

#include "support/path_names.h"
#include "support/system_text.h"

namespace pikorem {

std::string TypeFolderRefusal(std::string_view name) {
  if (name.empty() || NameFitsPath(name)) {
    // Windows drops dots and blanks at the end of a name: one of nothing but
    // those ('...') is no name there.
    if (name.find_first_not_of(". ") == std::string_view::npos && !name.empty()) {
      return Say("「.」と空白だけの名前はフォルダ名になりません",
                 "a name of dots and blanks only is no folder name");
    }
    for (char c : name) {
      if (static_cast<unsigned char>(c) < 0x20) {
        return Say("制御文字を含みます", "it holds a control character");
      }
    }
    return {};
  }
  if (name == "." || name == "..") {
    return Say("「.」と「..」はフォルダ名ではありません", "'.' and '..' are no folder names");
  }
  if (name.find(':') != std::string_view::npos) {
    return Say("「:」を含みます (ドライブもパスも書けません)",
               "it holds a ':' (no drive and no path)");
  }
  return Say("「\\」か「/」で区切られた、いくつものフォルダ名です",
             "it holds a '\\' or '/': more than one folder name");
}

}  // namespace pikorem
