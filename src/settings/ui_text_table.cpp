#include "settings/ui_text_table.h"

#include "platform/os/resources.h"

namespace {
constexpr int kCaptionResourceId = 487;

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void UiTextTable::Load() {
  HRSRC resource = FindResourceA(0, kCaptionResourceId, "CustomData");
  const void* data = LockResource(LoadResource(0, resource));
  Parse(static_cast<const char*>(data), data ? SizeofResource(0, resource) : 0);
}

void UiTextTable::Parse(const char* data, std::size_t size) {
  count_ = 0;
  std::size_t pos = 0;
  while (data != nullptr && pos < size) {
    std::string line;
    while (pos < size) {
      const char c = data[pos++];
      if (c == '\n') break;
      if (c != '\r' && c != '\0') line += c;
    }
    if (!line.empty() && line[0] == '#') {
      // Keys are stored folded: every character but the first and the last.
      for (std::size_t i = 1; i + 1 < line.size(); ++i) line[i] = FoldAscii(line[i]);
    }
    if (count_ < kCapacity) lines_[count_++] = std::move(line);
  }

  for (std::string& part : about_) part.clear();
  const std::string about = Find("about_window_text");
  int part = 0;
  for (char c : about) {
    if (c == '%') {
      if (++part == kAboutLines) break;  // an eighth part and beyond are dropped
    } else {
      about_[part] += c;
    }
  }
}

std::string UiTextTable::Find(const char* key) const {
  std::string folded = key ? key : "";
  for (char& c : folded) c = FoldAscii(c);
  const std::size_t n = folded.size();
  for (int i = 0; i + 1 < count_; ++i) {
    const std::string& line = lines_[i];
    if (line.empty() || line[0] != '#') continue;
    if (line.size() < n + 1 || line.compare(1, n, folded) != 0) continue;
    const std::size_t diff = line.size() > n ? line.size() - n : n - line.size();
    if (diff <= 2) return lines_[i + 1];
  }
  return {};
}
