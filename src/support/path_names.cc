/*
 * Screens names and paths by plain byte searches, walking character by character only for a name
 * that holds a '\'.
 */
#include "support/path_names.h"

#include "support/codepage.h"
#include "support/system_text.h"

namespace pikorem {

bool NameFitsPath(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // ':' and '/' are never trail bytes; '\' may be one in Shift-JIS.
  if (name.find_first_of(":/") != std::string_view::npos) return false;
  if (name.find('\\') == std::string_view::npos) return true;
  const CodePage code_page = ActiveCodePage();
  // Whole-character steps skip trail bytes: Shift-JIS 0x83 0x5C is one character, so its 0x5C is
  // not taken for a separator.
  for (std::size_t i = 0; i < name.size(); i = NextChar(code_page, name, i)) {
    if (name[i] == '\\') return false;
  }
  return true;
}

bool HasColonAfterDrive(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  // 'E:\A:\x' is searched from index 2 and matches at 4; '12:30.jpg' has no drive letter, so from
  // 0.
  return path.find(':', drive ? 2 : 0) != std::string_view::npos;
}

const std::string& NotAPathReason() {
  return Say("パスに書けない名前です", "the name cannot be written in a path");
}

}  // namespace pikorem
