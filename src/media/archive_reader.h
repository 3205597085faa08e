// The media archive reader: finds one file by name in a RAR 2.x archive held in a
// ResourceView and returns its exact contents, checked against the archive's CRC-32.
//
//   ResourceView view;
//   OpenMediaResource(view, kSceneArchiveId);
//   unsigned char* data = nullptr;
//   DWORD size = 0;
//   if (ExtractFile(&data, &size, "Models/0.emd", view, password) == 1) {
//     Parse(data, size);
//     free(data);                 // the caller owns the block on success
//   }                             // on failure data is null and size 0: nothing to free
//
// Names: `\` and `/` are both separators, and ASCII letter case does not matter; the first
// matching entry in archive order wins. A directory entry gives a valid block of 0 bytes.
// Entries may be stored, compressed (RAR 2.0, multimedia mode included), encrypted (RAR 2.0
// cipher, needs the password) and in a solid archive. Every call searches from the start of
// the archive and leaves view.offset where the search stopped.
//
// Fails (returns 0) for: an empty view, data without an archive marker, a missing main header,
// a name not in the archive, a sub-block (type 0x77) met before it, a header smaller than
// 7 bytes or not advancing, an unpack version outside 13..20, a CRC mismatch (which also
// catches damaged, truncated or wrongly deciphered data), an allocation failure, a requested
// name longer than 259 characters or a password longer than 255.
// Each call keeps its own working state (window, tables, buffers) and releases it on return.
#pragma once
#include "media/resource_view.h"
#include "platform/os/types.h"

// Returns 1 with a malloc'd block of the entry's unpacked size in *outData (free it), or 0
// with *outData = null and *outSize = 0. password may be null; only encrypted entries use it.
int ExtractFile(unsigned char** outData, DWORD* outSize, const char* name, ResourceView& view,
                const char* password);

// The name rule: separators `\` and `/` both become `_`, ASCII letters upper case, then the
// two must be equal byte for byte (each compared up to 512 characters).
bool ArchiveNamesMatch(const char* entryName, const char* requestedName);
