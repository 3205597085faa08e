// A read-only view of one embedded resource, and how the media archives are opened.
//
//   ResourceView view;
//   OpenMediaResource(view, 453);           // "MediaData" 453: the scene archive
//   unsigned char* bytes; DWORD size;
//   if (ExtractFile(&bytes, &size, "Data/Land.eld", view, kPassword)) { ...; free(bytes); }
//
// The view does not own the bytes: they belong to the executable and stay valid for the life
// of the process. A missing resource gives a cleared view (null, 0, 0); the first extraction
// from it then fails.
#pragma once
#include <cstdint>

#include "platform/os/types.h"

struct ResourceView {
  const std::uint8_t* data = nullptr;  // null when the resource was not found
  std::uint32_t size = 0;              // bytes in the resource
  std::uint32_t offset = 0;            // read position; ExtractFile restarts it at 0 each call
};

// Resource type of the two media archives.
inline constexpr const char* kMediaDataType = "MediaData";
inline constexpr int kDigitsArchiveId = 452;  // clock read-out digit images
inline constexpr int kSceneArchiveId = 453;   // everything else the scene loads

// Fills the view from resource (id, "MediaData") of this executable; clears it when absent.
void OpenMediaResource(ResourceView& view, int id);
