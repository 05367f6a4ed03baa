#include "support/profile_file.h"

#include <vector>

#include "support/codepage.h"
#include "support/system_text.h"

namespace pikorem {
namespace {

// One line of the text: [begin, end) its content, [end, next) its line end.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

enum class Kind { kOther, kSection, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32 && c != '\0'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    const std::size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) {
      line.end = line.next = text.size();
    } else {
      line.end = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
      line.next = lf + 1;
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

Parsed Parse(std::string_view content) {
  Parsed parsed;
  const std::string_view line = Trim(content);
  if (line.empty() || line.front() == ';') return parsed;
  if (line.front() == '[') {
    const std::size_t close = line.rfind(']');
    if (close != std::string_view::npos) {
      parsed.kind = Kind::kSection;
      parsed.name = Trim(line.substr(1, close - 1));
      return parsed;
    }
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = Kind::kKey;
  parsed.name = Trim(line.substr(0, equals));
  parsed.value = Trim(line.substr(equals + 1));
  return parsed;
}

// Names compare without regard to the case of ASCII letters; the trail byte of a
// double-byte character must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const CodePage code_page = ActiveCodePage();
  for (std::size_t i = 0, next = 0; i < a.size(); i = next) {
    next = NextChar(code_page, a, i);
    if (next - i > 1) {
      if (a.substr(i, next - i) != b.substr(i, next - i)) return false;
      continue;
    }
    const auto upper = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
    if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view LineEndOf(std::string_view text) {
  const std::size_t lf = text.find('\n');
  if (lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r')) return "\n";
  return "\r\n";
}

// The value as a Win32 caller sees it: a C string, without enclosing quotes.
std::string Unquote(std::string_view value) {
  const std::size_t nul = value.find('\0');
  if (nul != std::string_view::npos) value = Trim(value.substr(0, nul));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (value.size() > kMaxProfileValue) {
    // Never keep the lead byte of a character whose trail byte is cut off.
    const CodePage code_page = ActiveCodePage();
    std::size_t keep = 0;
    while (keep < kMaxProfileValue) {
      const std::size_t next = NextChar(code_page, value, keep);
      if (next > kMaxProfileValue) break;
      keep = next;
    }
    value = value.substr(0, keep);
  }
  return std::string(value);
}

}  // namespace

std::optional<std::string> ReadProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  // Only the first section of the name counts, as for the Win32 functions.
  bool inside = false;
  for (const Line& line : SplitLines(text)) {
    const Parsed parsed = Parse(text.substr(line.begin, line.end - line.begin));
    if (parsed.kind == Kind::kSection) {
      if (inside) break;
      inside = SameName(parsed.name, section);
    } else if (inside && parsed.kind == Kind::kKey && SameName(parsed.name, key)) {
      return Unquote(parsed.value);
    }
  }
  return std::nullopt;
}

bool CanStoreProfileValue(std::string_view section, std::string_view key, std::string_view value) {
  constexpr std::string_view kBreaks("\r\n\0", 3);
  for (std::string_view s : {section, key, value}) {
    if (s.find_first_of(kBreaks) != std::string_view::npos) return false;
  }
  section = Trim(section);
  key = Trim(key);
  return !section.empty() && !key.empty() && key.find('=') == std::string_view::npos &&
         key.front() != ';' && key.front() != '[';
}

std::string WriteProfileValue(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  const std::vector<Line> lines = SplitLines(text);
  const std::string_view eol = LineEndOf(text);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  // Only the first section of the name is written, as the reader reads only it.
  bool in_first = false;  // inside the first section of that name
  bool section_seen = false;
  std::size_t last_line = 0;  // header or last key line of that first section
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Parsed parsed = Parse(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (parsed.kind == Kind::kSection) {
      if (in_first) break;
      in_first = !section_seen && SameName(parsed.name, section);
      if (in_first) {
        section_seen = true;
        last_line = i;
      }
      continue;
    }
    if (!in_first || parsed.kind != Kind::kKey) continue;
    if (SameName(parsed.name, key)) {
      // Replaced where it stands: the indentation and the line end stay.
      out.append(text.substr(0, static_cast<std::size_t>(parsed.name.data() - text.data())));
      out.append(parsed.name);
      out += '=';
      out.append(value);
      out.append(text.substr(lines[i].end));
      return out;
    }
    last_line = i;
  }

  if (section_seen) {
    const Line& after = lines[last_line];
    out.append(text.substr(0, after.next));
    if (after.next == after.end) out.append(eol);  // the last line had no line end
    out.append(key);
    out += '=';
    out.append(value);
    out.append(eol);
    out.append(text.substr(after.next));
    return out;
  }
  out.append(text);
  const bool only_mark = text == kUtf8Mark;
  if (!text.empty() && !only_mark && text.back() != '\n') out.append(eol);
  out += '[';
  out.append(section);
  out += ']';
  out.append(eol);
  out.append(key);
  out += '=';
  out.append(value);
  out.append(eol);
  return out;
}

const std::string& NotAProfileValueReason() {
  return Say("設定ファイルに書けない名前か値です", "a name or value the settings file cannot hold");
}

}  // namespace pikorem
