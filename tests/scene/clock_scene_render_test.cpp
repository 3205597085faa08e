// The scene's passes in order with the states each relies on, recorded at chosen hours, and
// the loading of the fifteen numerals.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scene_fixture.h"

namespace {

// The pass markers of the last frame, and per pass the render states it set.
struct Frame {
  std::vector<std::string> passes;
  std::map<std::string, std::map<DWORD, DWORD>> states;  // pass -> state -> last value
  std::map<std::string, int> draws;
};

Frame Record(RecordingDevice& dev, const std::function<void()>& render) {
  dev.rec.Clear();
  render();
  Frame frame;
  std::string pass = "before";
  for (const RecordedCall& call : dev.rec.calls) {
    if (call.name == "Marker") {
      pass = call.label;
      frame.passes.push_back(pass);
    } else if (call.name == "SetRenderState" && call.args.size() >= 2) {
      frame.states[pass][call.args[0]] = call.args[1];
    } else if (call.name.rfind("DrawPrimitive", 0) == 0 || call.name == "DrawIndexedPrimitive") {
      ++frame.draws[pass];
    }
  }
  return frame;
}

using Passes = std::vector<std::string>;

TEST_F(SceneFixture, passes_follow_the_hour) {
  LoadAt("2009-03-05 13:30:00");
  struct Case {
    const char* when;
    Passes passes;
  };
  const Passes day = {"clear", "sky", "sun", "object map", "clock", "clock reset", "terrain", "grass", "flare", "end"};
  const Case cases[] = {
      {"2009-03-05 13:30:00", day},
      {"2009-03-05 18:59:00", day},
      {"2009-03-05 19:00:00", {"clear", "sky", "sun", "object map", "clock", "clock reset", "terrain", "grass", "end"}},
      {"2009-03-05 22:30:00", {"clear", "sky", "object map", "clock", "clock reset", "terrain", "grass", "end"}},
      {"2009-03-05 05:30:00", {"clear", "sky", "object map", "clock", "clock reset", "terrain", "grass", "end"}},
      {"2009-03-05 23:30:00", {"clear", "sky", "moon", "object map", "clock", "clock reset", "terrain", "grass", "end"}},
  };
  for (const Case& c : cases) {
    At(c.when);
    const Frame frame = Record(dev, [&] { Render(); });
    EXPECT_EQ(frame.passes, c.passes) << c.when;
  }
}

TEST_F(SceneFixture, each_pass_sets_the_states_it_relies_on) {
  LoadAt("2009-03-05 23:30:00");
  FilmOnly(17);
  At("2009-03-05 23:30:00");
  for (auto& plane : view.frustumPlanes) {  // nothing culled: every model of the clock draws
    plane[0] = plane[1] = plane[2] = 0;
    plane[3] = 1;
  }
  Frame night = Record(dev, [&] { Render(); });
  EXPECT_EQ(night.states["sky"][D3DRS_ZENABLE], FALSE);
  EXPECT_EQ(night.states["sky"][D3DRS_DESTBLEND], D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(night.states["moon"][D3DRS_ALPHAREF], 0u);
  EXPECT_EQ(night.states["moon"][D3DRS_ALPHATESTENABLE], FALSE) << "switched off after the moon";
  EXPECT_EQ(night.states["moon"][D3DRS_DESTBLEND], D3DBLEND_ONE);
  EXPECT_EQ(night.states["object map"][D3DRS_LIGHTING], TRUE);
  EXPECT_EQ(night.states["object map"][D3DRS_AMBIENT], 0xFF191919u);
  EXPECT_EQ(night.states["clock"][D3DRS_SPECULARENABLE], TRUE);
  EXPECT_EQ(night.states["clock reset"][D3DRS_SPECULARENABLE], FALSE);
  EXPECT_EQ(night.states["terrain"][D3DRS_FOGENABLE], FALSE);
  EXPECT_EQ(night.states["grass"][D3DRS_ZWRITEENABLE], TRUE);
  EXPECT_EQ(night.states["end"][D3DRS_ZENABLE], TRUE);
  EXPECT_EQ(night.states["end"][D3DRS_ALPHABLENDENABLE], FALSE);
  EXPECT_GE(night.draws["sky"], 2) << "two sets of the sky";
  // Fifteen numerals, three hands and the rod: every one of them draws.
  EXPECT_GE(night.draws["clock"], 19);
  EXPECT_GE(night.draws["terrain"], 1);

  At("2009-03-05 12:00:00");
  Frame noon = Record(dev, [&] { Render(); });
  EXPECT_EQ(noon.states["sun"][D3DRS_DESTBLEND], D3DBLEND_ONE);
  EXPECT_EQ(noon.states["flare"][D3DRS_AMBIENT], 0xFFFFFFFFu);
  EXPECT_EQ(noon.states["flare"][D3DRS_ZENABLE], FALSE);
  EXPECT_GE(noon.draws["object map"], 1) << "house, cube, dial and butterflies";
}

TEST_F(SceneFixture, fifteen_numerals_stand_around_the_dial) {
  LoadAt("2009-03-05 12:00:00");
  for (int k = 0; k < ClockScene::kNumeralModels; ++k) {
    EXPECT_GT(Inside(*scene).numeralModels[k].meshCount, 0) << "numeral " << k;
    const EmdModel& m = Inside(*scene).numeralModels[k];
    EXPECT_NEAR((m.boundsMax.y - m.boundsMin.y) * m.scale.y, 3.0f, 0.01f) << "numeral " << k;
  }
  for (int i = 0; i < ClockScene::kPlacements; ++i) {
    const NumeralPlacement& p = Inside(*scene).numeralPlacements[i];
    float ground = 0;
    Inside(*scene).terrain.HeightAt(p.x, ground, p.z, 0);
    const bool raised = i == 9 || i == 12 || i == 13;  // entries 10, 13 and 14
    EXPECT_NEAR(p.y - ground, raised ? 4.0f : 2.0f, 1e-4) << "entry " << i + 1;
  }
  // Hours 1..9 once, then 10, 11 and 12 as pairs of digits.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 1, 1, 1, 2};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ClockScene::kPlacementNumeral[i], expected[i]);
  EXPECT_GT(Inside(*scene).secondHand.meshCount, 0);
  EXPECT_GT(Inside(*scene).minuteHand.meshCount, 0);
  EXPECT_GT(Inside(*scene).hourHand.meshCount, 0);
  EXPECT_GT(Inside(*scene).rod.meshCount, 0);
  EXPECT_GE(Inside(*scene).sphereMap.index, 0);
  for (const GrassTexture& g : Inside(*scene).grassField.grassTextures) EXPECT_GE(g.texture.index, 0);
}

}  // namespace
