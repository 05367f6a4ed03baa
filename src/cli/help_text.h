// What `pikorem-cli --help` prints, in Japanese and English.
#pragma once

#include <string_view>

namespace pikorem::cli {

std::string_view HelpText();

// One line pointing at --help, printed after a usage error.
std::string_view UsageHint();

}  // namespace pikorem::cli
