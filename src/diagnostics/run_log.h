// A plain-text trace of start-up and device events, one line per step, flushed at once so
// the file is complete up to the last step even if the process dies. Switched off in this
// product (the shell copies its log switch, false, into enabled() before Open).
#pragma once
#include <cstdio>

class RunLog {
 public:
  RunLog() = default;
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }
  bool isOpen() const { return open_; }

  // Truncates or creates the file (relative to the current directory) and writes the
  // header; an unopenable file shows a "Warning" box once and the log stays closed.
  void Open(const char* fileName);
  void Write(const char* text);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  bool open_ = false;
  bool enabled_ = true;  // overwritten by the shell's switch before the first Open
};
