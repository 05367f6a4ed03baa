#include "support/codepage.h"

namespace pikorem {

CodePage DetectSystemCodePage() {
  // The core's text is UTF-8 on Windows whatever the system's code page is
  // (every call to the system is a wide one): no byte of it is a lead byte
  // that the helpers must skip.
  return CodePage::kSingleByte;
}

}  // namespace pikorem
