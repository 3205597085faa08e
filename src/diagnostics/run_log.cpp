#include "diagnostics/run_log.h"

#include "platform/os/message_box.h"

RunLog::~RunLog() {
  // A run that ends without Shutdown leaves the file unterminated; just release it.
  if (file_ != nullptr) std::fclose(file_);
}

void RunLog::Open(const char* fileName) {
  if (!enabled_) return;
  open_ = false;
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(fileName, "wb");
  if (file_ == nullptr) {
    MessageBoxA(0, "Cant create log  file", "Warning", MB_OK);
    return;
  }
  open_ = true;
  Write("Log started");
  Write("");
}

void RunLog::Write(const char* text) {
  if (!enabled_ || !open_) return;
  std::fputs(text ? text : "", file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void RunLog::Close() {
  if (!enabled_ || !open_) return;
  Write("");
  Write("Log finished");
  std::fclose(file_);
  file_ = nullptr;
  open_ = false;
}
