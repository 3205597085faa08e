// Captions of the configuration dialog and the About box: resource "CustomData" 487, a list
// of lines where a key line ("#key#") is followed by the text shown for it.
//
//   UiTextTable captions;
//   captions.Load();                          // once, at start-up
//   captions.Find("Fullscreen_Antialiasing")  // -> "Fullscreen Antialiasing"; "" if absent
//   captions.AboutLine(0)                     // -> "Lunavale 3D Screensaver"
#pragma once
#include <cstddef>
#include <string>

class UiTextTable {
 public:
  static constexpr int kCapacity = 200;   // lines kept; the rest are refused
  static constexpr int kAboutLines = 7;   // parts of about_window_text kept

  // Finds resource 487 and reads it; a missing resource gives an empty table.
  void Load();
  // Reads the table from bytes (replacing what was there) and prepares the About lines.
  void Parse(const char* data, std::size_t size);

  // The line after the first key line matching the key (ASCII case folded); "" if none.
  std::string Find(const char* key) const;
  const std::string& AboutLine(int i) const { return about_[i]; }

  int LineCount() const { return count_; }
  const std::string& Line(int i) const { return lines_[i]; }

 private:
  std::string lines_[kCapacity];
  int count_ = 0;
  std::string about_[kAboutLines];
};
