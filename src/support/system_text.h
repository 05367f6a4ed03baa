// The system's own texts (statuses, result-log suffixes, error messages) are
// written in UTF-8 in the sources, and every string the core handles is in the
// core's text form: UTF-8 on Windows (converted to UTF-16 at every call to the
// system), the host's bytes on POSIX. SystemText turns such a literal into that
// form once and hands out the converted text from then on.
//
// The texts of messages (not the documented statuses and result-log lines,
// which are the same in every language) come in two languages: the window
// speaks Japanese; the console runner follows the user's locale. The language
// is chosen once, at start, before any run (the run's workers read it), and
// covers the system's own reasons too (Status).
#pragma once

#include <string>
#include <string_view>

namespace pikorem {

// `utf8` in the core's text form: unchanged (UTF-8 on Windows, and the host's
// bytes on POSIX are UTF-8 in practice). The reference stays valid for the
// life of the program.
const std::string& SystemText(const char* utf8);

// The conversion behind SystemText, uncached.
std::string Utf8ToSystem(std::string_view utf8);

enum class Language { kJapanese, kEnglish };
// Japanese until set otherwise.
void SetLanguage(Language language);
Language CurrentLanguage();

// SystemText of `japanese` or of `english`, by the current language.
const std::string& Say(const char* japanese, const char* english);

// The system's reason for error code `code` in Japanese (UTF-8): the common
// file-system failures by their text, any other by its number. POSIX: an errno
// value; Windows: a Win32 error code.
std::string JapaneseReason(int code);

}  // namespace pikorem
