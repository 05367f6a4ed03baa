#include "engine/engine_texts.h"

#include <cstdio>

namespace pikorem::engine_texts {

std::string ByteFigure(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (value >= 1024 * 0.9995 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string ShortSpaceText(std::uint64_t needed, std::uint64_t available) {
  return Say("保存先の空き領域が足りません。必要: ",
             "Not enough free space at the destination. Needed: ") +
         ByteFigure(needed) + Say("、空き: ", ", free: ") + ByteFigure(available) + Say("。", ".");
}

std::string ShortSpaceQuestion(std::uint64_t needed, std::uint64_t available) {
  return ShortSpaceText(needed, available) + Say("それでも実行しますか？", " Run anyway?");
}

std::string SpaceEstimateText(std::uint64_t needed, std::uint64_t available) {
  return Say("書き込む量: 最大 ", "to write: at most ") + ByteFigure(needed) +
         Say("、保存先の空き: ", ", free at the destination: ") + ByteFigure(available);
}

std::string DestinationFullReason(const std::string& destination) {
  return Say("保存先 ", "the destination ") + destination +
         Say(" がいっぱいのため中止します: ", " is full, the run stops here: ");
}

}  // namespace pikorem::engine_texts
