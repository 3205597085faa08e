// The local time and date as the scene reads them each frame: "HH:MM:SS" (24-hour),
// "MM/DD/YY" and the four-digit year, all from the platform clock (which tests and
// snapshots can pin).
#pragma once

struct ClockText {
  char time[9];  // HH:MM:SS
  char date[9];  // MM/DD/YY
  char year[5];  // YYYY
};

ClockText ReadClockText();

// Two decimal characters as a number (the fields of the texts above).
inline int TwoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }
