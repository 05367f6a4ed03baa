// A time zone for the process while a test runs, through TZ: the C library's
// local time follows it. Put back when the test ends.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace pikorem {

namespace testing {

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    Set(zone);
  }
  ~TimeZone() {
    if (old_) {
      Set(old_->c_str());
    } else {
#if defined(_WIN32)
      _putenv("TZ=");
#else
      unsetenv("TZ");
#endif
      tzset();
    }
  }

 private:
  static void Set(const char* zone) {
#if defined(_WIN32)
    _putenv_s("TZ", zone);
    _tzset();
#else
    setenv("TZ", zone, 1);
    tzset();
#endif
  }
  std::optional<std::string> old_;
};

}  // namespace testing
}  // namespace pikorem
