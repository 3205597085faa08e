#include "platform/os/xscreensaver_programs.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kEntryEnd = "\\n";  // the two characters '\' 'n'

struct Lines {
  std::vector<std::string> lines;
  bool finalNewline = false;
};

Lines SplitLines(std::string_view text) {
  Lines out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      out.lines.emplace_back(text.substr(start));
      return out;
    }
    out.lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  out.finalNewline = !text.empty();
  return out;
}

std::string JoinLines(const Lines& l) {
  std::string out;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    out += l.lines[i];
    if (i + 1 < l.lines.size() || l.finalNewline) out += '\n';
  }
  return out;
}

// Length of the line without a CR before its LF.
std::size_t BodyEnd(const std::string& line) {
  return !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
}

// A trailing odd run of backslashes continues the resource on the next line.
bool Continues(const std::string& line) {
  std::size_t end = BodyEnd(line);
  std::size_t run = 0;
  while (end > 0 && line[end - 1] == '\\') {
    ++run;
    --end;
  }
  return run % 2 == 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsComment(const std::string& line) {
  const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
  return first != line.end() && (*first == '!' || *first == '#');
}

// Where the value of the resource `name` starts on this line, or npos when the line does not
// set it. Accepts the per-user spelling ("programs:") and the app-defaults one ("*programs:").
std::size_t ValueStart(const std::string& line, std::string_view name) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  for (std::string_view prefix : {"XScreenSaver*", "XScreenSaver.", "*"}) {
    if (line.compare(i, prefix.size(), prefix) == 0) {
      i += prefix.size();
      break;
    }
  }
  if (line.compare(i, name.size(), name) != 0) return std::string::npos;
  i += name.size();
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i < line.size() && line[i] == ':' ? i + 1 : std::string::npos;
}

struct Block {
  bool found = false;
  std::size_t header = 0, last = 0;  // line indexes, both inside the block
  std::size_t valueStart = 0;        // on the header line
};

// The first logical line that sets `name`, with the lines it continues on.
Block FindResource(const std::vector<std::string>& lines, std::string_view name) {
  Block b;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::size_t start = i;
    while (i + 1 < lines.size() && Continues(lines[i])) ++i;
    if (!IsComment(lines[start])) {
      const std::size_t value = ValueStart(lines[start], name);
      if (value != std::string::npos) {
        b = Block{true, start, i, value};
        return b;
      }
    }
    ++i;
  }
  return b;
}

// The part of line `i` of the block that belongs to the list (no header, no continuation).
struct Span {
  std::size_t begin = 0, end = 0;
};
Span ListPart(const Block& b, const std::vector<std::string>& lines, std::size_t i) {
  const std::string& line = lines[i];
  Span s{i == b.header ? b.valueStart : 0, BodyEnd(line)};
  if (Continues(line)) --s.end;
  return s;
}

bool ListIsBlank(const Block& b, const std::vector<std::string>& lines, std::size_t i) {
  const Span s = ListPart(b, lines, i);
  for (std::size_t k = s.begin; k < s.end; ++k) {
    if (!IsBlank(lines[i][k])) return false;
  }
  return true;
}

struct Entry {
  bool blank = true;
  bool off = false;
  std::size_t dash = 0;  // offset of the '-' in the segment when `off`
  std::string program;   // the command's file name
};

// White space inside an entry, a CR among it: a CR before a continuing backslash ends the
// command's name ("hack<CR>\" is hack), as it does once that backslash is gone and the CR
// ends the line; otherwise taking out our entries could uncover one more.
bool IsSpace(char c) { return IsBlank(c) || c == '\r' || c == '\v' || c == '\f'; }

Entry ParseEntry(std::string_view s) {
  Entry e;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && IsSpace(s[i])) ++i;
  };
  skipBlanks();
  if (i == s.size()) return e;
  e.blank = false;
  // Every dash before the command switches it off ("- -hack" as "-hack"), so that the
  // entry runs the same program whether or not its dashes are blanked.
  while (i < s.size() && s[i] == '-') {
    if (!e.off) e.dash = i;
    e.off = true;
    ++i;
    skipBlanks();
  }
  // A visual ("GL:", "default-n:") is one word ending in ':'.
  std::size_t wordEnd = i;
  while (wordEnd < s.size() && !IsSpace(s[wordEnd])) ++wordEnd;
  if (wordEnd > i && s[wordEnd - 1] == ':' && s.substr(i, wordEnd - i).find('/') == std::string_view::npos) {
    i = wordEnd;
    skipBlanks();
  }
  if (i < s.size() && s[i] == '"') {  // the name shown in the settings
    const std::size_t close = s.find('"', i + 1);
    i = close == std::string_view::npos ? s.size() : close + 1;
    skipBlanks();
  }
  std::size_t end = i;
  while (end < s.size() && !IsSpace(s[end])) ++end;
  std::string_view command = s.substr(i, end - i);
  const std::size_t slash = command.rfind('/');
  if (slash != std::string_view::npos) command.remove_prefix(slash + 1);
  e.program = std::string(command);
  return e;
}

// The entries of one line's list part, split at each "\n"; the text after the last "\n" is
// the final (usually empty) segment. A backslash escapes the character after it, as the
// resource syntax has it: "\\n" is a backslash and an n, not the end of an entry.
std::vector<std::string_view> Segments(std::string_view part) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < part.size()) {
    if (part[i] != '\\' || i + 1 == part.size()) {
      ++i;
      continue;
    }
    if (part[i + 1] == 'n') {
      out.push_back(part.substr(start, i - start));
      start = i + kEntryEnd.size();
    }
    i += 2;
  }
  out.push_back(part.substr(start));
  return out;
}

// True when the text ends with an entry's end: an "n" after an odd run of backslashes.
bool EndsWithEntryEnd(std::string_view list) {
  if (list.empty() || list.back() != 'n') return false;
  std::size_t run = 0;
  for (std::size_t i = list.size() - 1; i > 0 && list[i - 1] == '\\'; --i) ++run;
  return run % 2 == 1;
}

std::string EntryLine(std::string_view command) {
  return "  GL: \t\t\t\t" + std::string(command) + "\t\t\t    \\n";
}

// `selected:` counts the entries that are not blank, from 0. One past the list (`entries` or
// more) names no hack and is left as it is, so that taking out an entry added at the end
// gives back the very file.
void MoveSelection(Lines& l, const std::vector<int>& removed, int entries) {
  const Block sel = FindResource(l.lines, "selected");
  if (!sel.found || removed.empty()) return;
  std::string& line = l.lines[sel.header];
  std::size_t i = sel.valueStart;
  while (i < line.size() && IsBlank(line[i])) ++i;
  std::size_t end = i;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  if (end == i || end - i > 6) return;  // negative, absent or absurd: nothing to keep
  const int selected = std::stoi(line.substr(i, end - i));
  if (selected >= entries) return;
  const auto before = std::count_if(removed.begin(), removed.end(), [&](int r) { return r < selected; });
  if (before == 0) return;
  line.replace(i, end - i, std::to_string(selected - static_cast<int>(before)));
}

}  // namespace

XscreensaverEdit AddXscreensaverHack(std::string_view file, std::string_view program,
                                     std::string_view command) {
  XscreensaverEdit result{std::string(file), false, ""};
  Lines l = SplitLines(file);
  const Block b = FindResource(l.lines, "programs");
  if (!b.found) {
    if (!result.text.empty() && result.text.back() != '\n') result.text += '\n';
    // A last line that continues would swallow the new resource line.
    if (!l.lines.empty() && Continues(l.lines.back())) result.text += '\n';
    result.text += "programs:\t\t\\\n" + EntryLine(command) + "\n";
    result.changed = true;
    result.newList = true;
    result.note = "added a programs list with the hack";
    return result;
  }
  for (std::size_t i = b.header; i <= b.last; ++i) {
    const Span part = ListPart(b, l.lines, i);
    std::size_t offset = part.begin;
    for (std::string_view segment :
         Segments(std::string_view(l.lines[i]).substr(part.begin, part.end - part.begin))) {
      const Entry e = ParseEntry(segment);
      if (!e.blank && e.program == program) {
        if (!e.off) {
          result.note = "the hack is in the list already";
          return result;
        }
        // Blank the dash (keeping the columns as they were), and any further dashes that would
        // leave the entry switched off ("--hack").
        for (Entry now = e; now.off;) {
          l.lines[i][offset + now.dash] = ' ';
          now = ParseEntry(std::string_view(l.lines[i]).substr(offset, segment.size()));
        }
        result.text = JoinLines(l);
        result.changed = true;
        result.note = "switched the hack on again";
        return result;
      }
      offset += segment.size() + kEntryEnd.size();
    }
  }
  // Our line goes after the last line that holds entries. XScreenSaver's own programs end
  // the list with "\n\" and a blank line after it: ours then goes before that blank tail
  // and continues onto it. Every change here is one that RemoveXscreensaverHack takes back
  // exactly (a whole line of ours, and one continuation added to the line before), so an
  // install and an uninstall give back the file byte for byte.
  std::size_t at = b.last;
  while (at > b.header && ListIsBlank(b, l.lines, at)) --at;
  std::string entry = EntryLine(command);
  const Span part = ListPart(b, l.lines, at);
  std::string_view list = std::string_view(l.lines[at]).substr(part.begin, part.end - part.begin);
  while (!list.empty() && IsBlank(list.back())) list.remove_suffix(1);
  // The old last entry was not closed: ours closes it first.
  if (!list.empty() && !EndsWithEntryEnd(list)) entry.insert(0, kEntryEnd);
  std::string& last = l.lines[at];
  if (at < b.last || Continues(last)) {
    entry += '\\';  // the list went on after this line: it goes on after ours
  } else {
    const bool cr = BodyEnd(last) != last.size();
    if (cr) last.pop_back();
    last += '\\';
    if (cr) last += '\r';
  }
  l.lines.insert(l.lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, entry);
  result.text = JoinLines(l);
  result.changed = true;
  result.note = "added the hack to the end of the list";
  return result;
}

XscreensaverEdit RemoveXscreensaverHack(std::string_view file, std::string_view program) {
  XscreensaverEdit result{std::string(file), false, ""};
  Lines l = SplitLines(file);
  const Block b = FindResource(l.lines, "programs");
  if (!b.found) {
    result.note = "there is no programs list";
    return result;
  }
  std::vector<int> removed;
  std::vector<bool> drop(l.lines.size(), false);
  int index = 0;
  for (std::size_t i = b.header; i <= b.last; ++i) {
    std::string& line = l.lines[i];
    const Span part = ListPart(b, l.lines, i);
    const std::vector<std::string_view> segments =
        Segments(std::string_view(line).substr(part.begin, part.end - part.begin));
    std::vector<std::string_view> kept;
    bool removedHere = false;
    for (std::string_view segment : segments) {
      const Entry e = ParseEntry(segment);
      if (!e.blank && e.program == program) {
        removed.push_back(index++);
        removedHere = true;
        continue;
      }
      if (!e.blank) ++index;
      kept.push_back(segment);
    }
    if (!removedHere) continue;
    const bool keptSomething = std::any_of(kept.begin(), kept.end(),
                                           [](std::string_view s) { return !ParseEntry(s).blank; });
    if (!keptSomething && i != b.header) {
      drop[i] = true;
      continue;
    }
    std::string list;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (k > 0) list += kEntryEnd;
      list += kept[k];
    }
    // Ours was the line's last, unclosed entry: the one before keeps the "\n" that closed it
    // (without it a backslash there could make the line continue onto the next).
    if (!kept.empty() && ParseEntry(segments.back()).program == program &&
        !ParseEntry(segments.back()).blank) {
      list += kEntryEnd;
    }
    line = line.substr(0, part.begin) + list + line.substr(part.end);
  }
  if (removed.empty()) {
    result.note = "the hack is not in the list";
    return result;
  }
  // When the list's last line went, the line before it now ends the resource (unless that
  // line went on, at the end of the file, and so the list did).
  if (drop[b.last] && !Continues(l.lines[b.last])) {
    std::size_t last = b.last;
    while (last > b.header && drop[last]) --last;
    std::string& line = l.lines[last];
    if (Continues(line)) line.erase(BodyEnd(line) - 1, 1);
  }
  Lines kept;
  kept.finalNewline = l.finalNewline;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    if (!drop[i]) kept.lines.push_back(std::move(l.lines[i]));
  }
  if (kept.lines.empty()) kept.finalNewline = false;
  MoveSelection(kept, removed, index);
  result.text = JoinLines(kept);
  result.changed = true;
  result.note = removed.size() == 1 ? "removed the hack from the list"
                                    : "removed the hack's entries from the list";
  return result;
}

std::string XscreensaverDefaultPrograms(std::string_view appDefaults) {
  const Lines l = SplitLines(appDefaults);
  const Block b = FindResource(l.lines, "programs");
  if (!b.found) return {};
  std::string out = "programs:" + l.lines[b.header].substr(b.valueStart) + "\n";
  for (std::size_t i = b.header + 1; i <= b.last; ++i) out += l.lines[i] + "\n";
  return out;
}

}  // namespace platform
