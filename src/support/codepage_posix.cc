#include <langinfo.h>
#include <locale.h>

#include "support/codepage.h"

namespace pikorem {

CodePage DetectSystemCodePage() {
  // A locale object of our own: the process's locale (set by the toolkit or
  // left as "C") is not touched.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return CodePage::kSingleByte;
  const char* codeset = nl_langinfo_l(CODESET, locale);
  const CodePage code_page =
      codeset != nullptr ? CodePageOfCodeset(codeset) : CodePage::kSingleByte;
  freelocale(locale);
  return code_page;
}

}  // namespace pikorem
