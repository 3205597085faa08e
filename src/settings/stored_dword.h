// One DWORD value of the settings key, beside the settings record (whose layout is fixed):
// the frame-rate limit, the idle daemon's delay.
#pragma once
#include "platform/os/types.h"

enum class StoredDword {
  Missing,     // no settings key, or no such value
  Read,        // a DWORD was read into `value`
  Unreadable,  // there is a value, of another type or size, or the store failed
};
// Never creates the settings file.
StoredDword ReadStoredDword(const char* name, DWORD* value);
// The store's code: the first of setting, flushing and closing that failed.
LONG WriteStoredDword(const char* name, DWORD value);
