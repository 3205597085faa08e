// Lists the file headers of an archive in order, for tools and diagnostics (the scene only
// ever extracts by name).
//
//   std::vector<ArchiveFileHeader> entries;
//   bool solid = false;
//   if (ListArchiveEntries(view, entries, solid)) for (auto& e : entries) puts(e.name);
#pragma once
#include <vector>

#include "media/archive_blocks.h"

// False when the view holds no archive or a header is broken (entries then holds those read
// before it). A sub-block ends the listing like the end of the data.
bool ListArchiveEntries(ResourceView& view, std::vector<ArchiveFileHeader>& entries, bool& solid);
