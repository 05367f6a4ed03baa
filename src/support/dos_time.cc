#include "support/dos_time.h"

namespace pikorem {
namespace {

constexpr long long kSecondsPerDay = 86400;
// Beyond this distance from the epoch no time can be a DOS time; keeps the
// arithmetic below far from overflow.
constexpr long long kFarAway = 1LL << 40;

long long FloorDiv(long long a, long long b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = FloorDiv(z, 146097);
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int32_t FromTm(const std::tm& tm) {
  return DosDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

bool OffsetAt(std::time_t t, long& offset) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return false;
  offset = tm.tm_gmtoff;
  return true;
}

}  // namespace

std::int32_t DosDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return -1;
  }
  if (second == 60) second = 59;  // a leap second still belongs to its minute
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                             (static_cast<std::uint32_t>(month) << 5) |
                             static_cast<std::uint32_t>(day);
  const std::uint32_t time = (static_cast<std::uint32_t>(hour) << 11) |
                             (static_cast<std::uint32_t>(minute) << 5) |
                             static_cast<std::uint32_t>(second / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

namespace {

// A slot's word: bit 0 filled, bit 1 uniform, bits 2..31 the offset (biased),
// bits 32..63 the day. Days fit in 32 bits (|t| < kFarAway), offsets in 30.
constexpr std::uint64_t kFilled = 1;
constexpr std::uint64_t kUniform = 2;
constexpr long kOffsetBias = 1L << 28;

std::uint64_t PackDay(long long day, long offset, bool uniform) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(day)))
          << 32) |
         (static_cast<std::uint64_t>(offset + kOffsetBias) << 2) | (uniform ? kUniform : 0) |
         kFilled;
}

bool HoldsDay(std::uint64_t word, long long day) {
  return (word & kFilled) != 0 &&
         static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 32)) == day;
}

long OffsetOf(std::uint64_t word) {
  return static_cast<long>((word >> 2) & 0x3FFFFFFFu) - kOffsetBias;
}

}  // namespace

LocalDosClock::LocalDosClock() : days_(std::make_unique<std::atomic<std::uint64_t>[]>(kDays)) {}

std::int32_t LocalDosClock::ToDos(std::time_t t) const {
  const long long secs = static_cast<long long>(t);
  if (secs > kFarAway || secs < -kFarAway) return -1;
  const long long utc_day = FloorDiv(secs, kSecondsPerDay);
  std::atomic<std::uint64_t>& slot = days_[static_cast<std::size_t>(utc_day) % kDays];
  std::uint64_t word = slot.load(std::memory_order_relaxed);
  if (!HoldsDay(word, utc_day)) {
    long first = 0;
    long last = 0;
    const std::time_t start = static_cast<std::time_t>(utc_day * kSecondsPerDay);
    if (!OffsetAt(start, first) || !OffsetAt(start + kSecondsPerDay - 1, last) ||
        first <= -kOffsetBias || first >= kOffsetBias) {
      std::tm tm{};
      return localtime_r(&t, &tm) ? FromTm(tm) : -1;
    }
    // Two threads filling one slot store the same word, or neighbouring days'
    // words of which one stays: either way a whole day.
    word = PackDay(utc_day, first, first == last);
    slot.store(word, std::memory_order_relaxed);
  }
  if ((word & kUniform) == 0) {
    std::tm tm{};
    return localtime_r(&t, &tm) ? FromTm(tm) : -1;
  }
  const long long local = secs + OffsetOf(word);
  const long long local_day = FloorDiv(local, kSecondsPerDay);
  const long long in_day = local - local_day * kSecondsPerDay;
  int year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(local_day, year, month, day);
  return DosDateTime(year, month, day, static_cast<int>(in_day / 3600),
                     static_cast<int>(in_day / 60 % 60), static_cast<int>(in_day % 60));
}

}  // namespace pikorem
