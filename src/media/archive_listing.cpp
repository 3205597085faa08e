#include "media/archive_listing.h"

bool ListArchiveEntries(ResourceView& view, std::vector<ArchiveFileHeader>& entries, bool& solid) {
  entries.clear();
  ArchiveCursor cursor(view);
  if (!cursor.Open()) return false;
  solid = cursor.Solid();
  ArchiveFileHeader h;
  for (;;) {
    ArchiveStep step = cursor.Next(h);
    if (step == ArchiveStep::End || step == ArchiveStep::SubBlock) return true;
    if (step == ArchiveStep::Broken) return false;
    entries.push_back(h);
    cursor.SkipData(h);
  }
}
