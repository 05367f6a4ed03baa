/*
 * Reads the jobs setting as text and parses it strictly, so that a sign, a stray character or a
 * number out of range gives kDefaultJobs, not an error.
 */
#include "engine/engine_settings.h"

#include "engine/worker_pool.h"
#include "params/settings_table.h"
#include "support/file_services.h"
#include "support/text.h"

namespace pikorem {

std::optional<int> ParseJobs(std::string_view text) {
  const std::string digits = TrimBlanks(text);
  // Three digits keep `value` at 999 or less, so it cannot overflow; "0004" is refused for its
  // length.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxJobs) return std::nullopt;
  return value;
}

int ReadJobs(FileServices& fs, const std::string& settings_file) {
  return ParseJobs(fs.ReadProfileString(settings_file, kJobsSetting.section, kJobsSetting.key,
                                        kJobsSetting.fallback))
      .value_or(kDefaultJobs);
}

}  // namespace pikorem
