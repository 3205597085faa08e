// A model's textures: the first texture of every material, from the scene archive.
#include <cstdio>

#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "world/emd_model.h"

void EmdModel::LoadTextures() {
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  for (EmdMaterial& m : materials) {
    if (m.texture.first[0] == '\0') continue;  // no texture: drawn untextured
    char path[260];
    std::snprintf(path, sizeof path, "%s%s", m.texture.second, m.texture.first);
    MediaFile file(archive, path);
    if (file) {
      m.texture = g_textureTable.LoadFromMemory(file.data(), file.size(), m.texture.first,
                                                "Texture\\");
    }
  }
}
