#include "world/world_media.h"

#include "formats/emd_writer.h"
#include "formats/esa_writer.h"
#include "formats/grass_map_writer.h"
#include "world/models.h"
#include "world/scene_layout.h"
#include "world/world_data.h"

namespace mediagen::world {

std::vector<MediaFile> BuildWorldMedia(const std::string& fontPath) {
  using formats::WriteEmd;
  std::vector<MediaFile> files;
  files.push_back({"453/Data/Land.eld", formats::WriteEld(BuildTerrain())});
  files.push_back({"453/Data/Grass.egr", formats::WriteGrassMap(BuildGrassCells(), layout::kGrid)});
  files.push_back({"453/Data/Map.emp", formats::WriteEmp(BuildObjectMap())});
  files.push_back({"453/Data/Cam_Tracks.evd", formats::WriteEvd(BuildCameraTracks())});
  for (int d = 0; d <= 9; ++d) files.push_back({"453/Models/" + std::to_string(d) + ".EMD", WriteEmd(NumeralModel(d, fontPath))});
  files.push_back({"453/Models/SecArrow.emd", WriteEmd(HandModel(HandKind::Second))});
  files.push_back({"453/Models/MinArrow.emd", WriteEmd(HandModel(HandKind::Minute))});
  files.push_back({"453/Models/HourArrow.emd", WriteEmd(HandModel(HandKind::Hour))});
  files.push_back({"453/Models/Rod.emd", WriteEmd(RodModel())});
  files.push_back({"453/Models/dial.EMD", WriteEmd(DialModel())});
  files.push_back({"453/Models/house.EMD", WriteEmd(HouseModel())});
  files.push_back({"453/Models/kub.EMD", WriteEmd(CubeModel())});
  for (int v = 1; v <= kButterflyVariants; ++v) {
    const std::string name = v == 1 ? "butterfly.EMD" : "butterfly" + std::to_string(v) + ".EMD";
    files.push_back({"453/Models/" + name, WriteEmd(ButterflyModel(v))});
  }
  files.push_back({"453/Models/butterfly.ESA", formats::WriteEsa(ButterflyAnimation())});
  const std::string shader = GrassShaderText();
  files.push_back({"453/shaders/grass.vsh", std::vector<std::uint8_t>(shader.begin(), shader.end())});
  return files;
}

}  // namespace mediagen::world
