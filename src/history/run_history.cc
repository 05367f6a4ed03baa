/*
 * Stores runs as lines of a text file and reads them back. A record passes through RecordLine on
 * its way to the file and through ParseRecordLine on its way back, and one table of count names
 * drives both, so the two must change together. Appending hands over one finished line per run.
 * Reading goes through the whole file and drops the lines that do not parse, so one damaged line
 * does not cost the others.
 */
#include "history/run_history.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "history/history_time.h"
#include "support/file_services.h"
#include "support/installed_settings.h"
#include "support/text.h"

namespace pikorem {

namespace {

constexpr char kStateFolderName[] = "pikorem";

// Text fields (the destination, the log's name) keep their bytes; only what
// would break the line or the fields is written as %XX.
std::string Escaped(std::string_view text) {
  // '%' is escaped as well, or a destination that contains "%09" would come back with a tab. "50%"
  // is written as "50%25". The bytes of multi-byte UTF-8 characters never equal these four, so
  // such text stays readable.
  std::string out;
  for (const char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '%') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Gives false for a '%' without two hex digits after it; `out` then holds the part decoded so far.
bool Unescaped(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%09" passes with i = 0 and size 3, while a final "%0"
    // is refused.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step skips the '%'.
    i += 2;
  }
  return true;
}

// The number must fill the whole text. Empty text, "12x", a leading space or '+', and a value too
// large for Number are all refused, and so is a '-' for an unsigned Number.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The key=value fields of a record: its counts and what follows them.
struct CountField {
  const char* key;
  std::size_t RunSummary::*member;
};
// ParseRecordLine wants as many count fields as this table has entries. A new or renamed key
// therefore makes it skip the lines already in users' files, unless the check there is changed
// too.
constexpr CountField kCounts[] = {
    {"found", &RunSummary::found},
    {"handled", &RunSummary::handled},
    {"copied", &RunSummary::copied},
    {"current", &RunSummary::current},
    {"numbered", &RunSummary::numbered},
    {"not_copied", &RunSummary::not_copied},
    {"failed", &RunSummary::failed},
    {"unread_folders", &RunSummary::unreadable_folders},
    {"missing_sources", &RunSummary::missing_sources},
    {"unread_entries", &RunSummary::unreadable_entries},
    {"uncleared_folders", &RunSummary::uncleared_folders},
};

}  // namespace

// Tries the state folder of an installed program first. An empty result at any of the three steps
// falls through to the folder beside the settings file.
std::string HistoryFolder(FileServices& fs, const std::string& settings_file) {
  const std::string folder = FolderOf(settings_file);
  std::string host_folder = fs.ToNativePath(folder);
  if (!host_folder.empty()) {
    const std::string state = InstalledStateFolder(host_folder, kStateFolderName);
    if (!state.empty()) {
      const std::string path = fs.FromNativePath(state);
      if (!path.empty()) return path;
    }
  }
  // For "C:\Tools\Pikorem.Ini" the name is "Pikorem.Ini"; without its extension and with "History"
  // added it gives "C:\Tools\PikoremHistory".
  const std::string name = settings_file.substr(folder.size());
  return folder + SwapExt(name, "") + "History";
}

// Only a reference to `fs` is kept, so it must outlive this object. Nothing is read or created
// until Append or Read is called.
RunHistory::RunHistory(FileServices& fs, std::string folder)
    : fs_(fs), folder_(std::move(folder)) {}

std::string RunHistory::PathOf(std::string_view name) const {
  return WithBackslash(folder_) + std::string(name);
}

Status RunHistory::Append(const RunRecord& record) {
  if (Status made = fs_.CreateFolders(folder_); !made.ok()) return made;
  return fs_.AppendRecord(PathOf(kHistoryFileName), RecordLine(record));
}

std::vector<RunRecord> RunHistory::Read(Status* status) const {
  std::vector<RunRecord> records;
  std::string text;
  Status read = fs_.ReadTextFile(PathOf(kHistoryFileName), text);
  if (!read.ok()) {
    // No file yet: no run yet.
    if (!fs_.FileExists(PathOf(kHistoryFileName))) read = Status();
    // An existing file that could not be read keeps its error here, so a caller can tell it from
    // an empty history only by passing `status`.
    if (status != nullptr) *status = read;
    return records;
  }
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // none, or a line cut short
    RunRecord record;
    // A line that fails to parse is passed over without a trace in `status`, which still reports
    // success.
    if (ParseRecordLine(std::string_view(text).substr(at, end - at), record)) {
      records.push_back(std::move(record));
    }
    at = end + 1;
  }
  if (status != nullptr) *status = Status();
  return records;
}

std::string RecordLine(const RunRecord& record) {
  const RunSummary& s = record.summary;
  // The first four fields have no key and are recognised by their position, so their order is part
  // of the format.
  std::string line = UtcStamp(record.started);
  line += '\t';
  line += UtcStamp(record.ended);
  line += '\t';
  line += TriggerName(record.trigger);
  line += '\t';
  line += EndName(record.end);
  const auto field = [&line](std::string_view key, std::string_view value) {
    line += '\t';
    line += key;
    line += '=';
    line += value;
  };
  field("exit", std::to_string(record.exit_status));
  for (const CountField& count : kCounts) field(count.key, std::to_string(s.*count.member));
  field("bytes", std::to_string(s.bytes_copied));
  field("ms", std::to_string(s.elapsed.count()));
  field("stopped", s.stopped ? "1" : "0");
  field("full", s.destination_full ? "1" : "0");
  // Only a stop past entries never begun has it; older records have none.
  if (s.reached != 0) field("reached", std::to_string(s.reached));
  // Only the destination and the log's name are free text, so only they need escaping; the other
  // values are numbers, stamps and fixed words.
  field("dest", Escaped(record.destination));
  field("log", Escaped(record.log_file));
  line += '\n';
  return line;
}

bool ParseRecordLine(std::string_view line, RunRecord& record) {
  // Accepts a file saved with CRLF line ends. A real '\r' in a text field is written as %0D, so
  // none is lost here.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  // An empty line still yields one empty field and is turned away here, before the four fixed
  // fields are read.
  if (fields.size() < 4) return false;
  // Filled apart from `record`, which stays untouched when the line is refused.
  RunRecord parsed;
  const auto started = ParseUtcStamp(fields[0]);
  const auto ended = ParseUtcStamp(fields[1]);
  const auto trigger = ParseTrigger(fields[2]);
  const auto end = ParseEnd(fields[3]);
  if (!started || !ended || !trigger || !end) return false;
  parsed.started = *started;
  parsed.ended = *ended;
  parsed.trigger = *trigger;
  parsed.end = *end;
  // Every field that this version writes must be there: a line that lacks
  // one was not written whole.
  bool has_exit = false, has_dest = false, has_log = false;
  std::size_t counts = 0;
  for (std::size_t i = 4; i < fields.size(); ++i) {
    // Splits at the first '=', so a destination such as "D:\a=b" keeps its own.
    const std::size_t equals = fields[i].find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view key = fields[i].substr(0, equals);
    const std::string_view value = fields[i].substr(equals + 1);
    bool ok = true;
    if (key == "exit") {
      ok = ParseNumber(value, parsed.exit_status);
      has_exit = true;
    } else if (key == "bytes") {
      ok = ParseNumber(value, parsed.summary.bytes_copied);
    } else if (key == "ms") {
      std::int64_t ms = 0;
      ok = ParseNumber(value, ms);
      parsed.summary.elapsed = std::chrono::milliseconds(ms);
    } else if (key == "stopped") {
      // Anything but "1" reads as false and does not refuse the line.
      parsed.summary.stopped = value == "1";
    } else if (key == "full") {
      parsed.summary.destination_full = value == "1";
    } else if (key == "reached") {
      ok = ParseNumber(value, parsed.summary.reached);
    } else if (key == "dest") {
      ok = Unescaped(value, parsed.destination);
      has_dest = true;
    } else if (key == "log") {
      ok = Unescaped(value, parsed.log_file);
      has_log = true;
    } else {
      // A key that matches nothing leaves `ok` true, so an unknown extra field is ignored and the
      // rest of the line still counts.
      for (const CountField& count : kCounts) {
        if (key == count.key) {
          ok = ParseNumber(value, parsed.summary.*count.member);
          ++counts;
        }
      }
    }
    if (!ok) return false;
  }
  // RecordLine writes dest and log last, so a line broken off before them is caught here even if a
  // later line end closed it.
  if (!has_exit || !has_dest || !has_log || counts != std::size(kCounts)) return false;
  record = std::move(parsed);
  return true;
}

}  // namespace pikorem
