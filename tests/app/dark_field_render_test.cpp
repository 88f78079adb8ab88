// Out in the field, rendered offscreen from the real game content at the phone's 540 x 960: the
// player walks through the gate to the gold rocks beyond the camp's light, and there the shapes
// still read in the dark (the rocks and the player stand out from the ground around them, the
// enemies' track is lighter than the field beside it), while
// the camp, seen from its middle, stays far brighter than the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/camera/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/render_check.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_root.h"
#include "support/game_scene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using testsupport::Image;

constexpr int kWidth = 540, kHeight = 960;

// Start the round, walk right round the turret slots, up past the gate and on north into the
// field, and stop there.
constexpr const char* kWalkIntoTheField = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":370,"y":800}
{"t":4.35,"type":"move","x":270,"y":700}
{"t":8.8,"type":"move","x":370,"y":700}
{"t":9.3,"type":"move","x":270,"y":600}
{"t":13,"type":"up","x":270,"y":600}
)";

class DarkFieldRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = std::make_unique<engine::render::OffscreenContext>(kWidth, kHeight);
    if (!context->ok) GTEST_SKIP() << "no offscreen GL context: " << context->error;
    game.engine.Extension<engine::ui::UiRoot>().SetScreenSize({kWidth, kHeight});
    ASSERT_TRUE(game.Run());
    renderer = std::make_unique<engine::render::Renderer>();
  }

  // Frames until `until` seconds from the start, delivering the touches on the way.
  void PlayUntil(double until) {
    for (; time < until; time += 1.0 / 60.0) {
      walk.DeliverUntil(game.engine, time);
      game.Frames(1);
    }
  }

  Image Render() {
    context->MakeCurrent();
    renderer->Render(game.engine, kWidth, kHeight);
    return {kWidth, kHeight, context->ReadPixels()};
  }

  // The median luminance of the ground around a world point: patches at `reach` metres to its
  // four sides, the darkest and the brightest left out.
  float GroundAround(const Image& frame, const engine::camera::Camera& cam, Vec3 at, float reach) {
    std::vector<float> ground;
    for (Vec3 side : {Vec3{reach, 0, 0}, Vec3{-reach, 0, 0}, Vec3{0, 0, reach}, Vec3{0, 0, -reach}}) {
      Vec3 s = cam.WorldToScreenPoint(Vec3{at.x, 0, at.z} + side, kWidth, kHeight);
      ground.push_back(frame.PatchMedian(s.x, s.y, 3));
    }
    return Image::Quantile(ground, 0.5f);
  }

  testsupport::GameScene game;
  std::unique_ptr<engine::render::OffscreenContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
  mh::app::InputScript walk = mh::app::InputScript::FromText(kWalkIntoTheField, "walk into the field");
  double time = 0;
};

TEST_F(DarkFieldRenderTest, RocksAndThePlayerReadInTheDarkAndTheCampStaysTheBrightIsland) {
  PlayUntil(2.5);
  engine::camera::Camera* cam = engine::camera::Camera::Main(game.engine);
  ASSERT_NE(cam, nullptr);
  SceneObject* camp = game.ActiveObject("Camp");
  SceneObject* player = game.ActiveObject("Player");
  ASSERT_NE(camp, nullptr) << "the level is not spawned";
  ASSERT_NE(player, nullptr);
  const Image inCamp = Render();
  testsupport::SaveForInspection(inCamp, "dark_field_camp");
  Vec3 c = cam->WorldToScreenPoint(camp->GetTransform().Position(), kWidth, kHeight);
  const float campLight = inCamp.PatchMedian(c.x, c.y, 12);

  PlayUntil(14);
  const Vec3 standing = player->GetTransform().Position();
  ASSERT_GT(standing.z, camp->GetTransform().Position().z + 25) << "the walk did not reach the field";
  const Image field = Render();
  testsupport::SaveForInspection(field, "dark_field");

  // The player: it reads either as a lit outline on the dark ground (the brighter tenth of its
  // shape on screen, from the knees to the head, above the marker ring at its feet) or, standing in
  // its own light's disc, as a dark figure on the lit ground (the darker tenth), against the ground
  // a little way off (past its blob shadow).
  Vec3 feet = cam->WorldToScreenPoint(standing + Vec3{0, 0.5f, 0}, kWidth, kHeight);
  Vec3 head = cam->WorldToScreenPoint(standing + Vec3{0, 1.8f, 0}, kWidth, kHeight);
  Vec3 side = cam->WorldToScreenPoint(standing + Vec3{0.35f, 0.9f, 0}, kWidth, kHeight);
  const int halfWidth = static_cast<int>(std::fabs(side.x - feet.x));
  const std::vector<float> playerShape =
      field.Luminances(static_cast<int>(feet.x) - halfWidth, kHeight - 1 - static_cast<int>(head.y),
                       static_cast<int>(feet.x) + halfWidth, kHeight - 1 - static_cast<int>(feet.y));
  const float playerLight = Image::Quantile(playerShape, 0.9f);
  const float playerDark = Image::Quantile(playerShape, 0.1f);
  const float aroundPlayer = GroundAround(field, *cam, standing, 1.6f);
  const float playerContrast = std::max(testsupport::ContrastRatio(playerLight, aroundPlayer),
                                        testsupport::ContrastRatio(playerDark, aroundPlayer));
  std::printf("player outline %.3f, figure %.3f on ground %.3f: contrast %.2f\n", playerLight, playerDark,
              aroundPlayer, playerContrast);
  EXPECT_GE(playerContrast, 1.5f) << "player " << playerLight << " / " << playerDark << " on ground " << aroundPlayer;

  // Every whole rock well inside the frame: its middle against the ground beside it.
  int rocks = 0;
  std::vector<float> groundSamples;
  for (auto* r : game.engine.Extension<engine::render::MeshRendererList>().enabled) {
    if (r->Owner().Name() != "RockStage0" || !r->Owner().ActiveInHierarchy()) continue;
    const Vec3 base = r->GetTransform().Position();
    const Vec3 middle = base + Vec3{0, r->size.y * 0.5f, 0};
    Vec3 s = cam->WorldToScreenPoint(middle, kWidth, kHeight);
    if (s.z <= 0 || s.x < 60 || s.x > kWidth - 60 || s.y < 60 || s.y > kHeight - 140) continue;
    const float rock = field.PatchMedian(s.x, s.y, 3);
    const float ground = GroundAround(field, *cam, base, r->size.x * 0.5f + 1.2f);
    groundSamples.push_back(ground);
    std::printf("%s: rock %.3f on ground %.3f: contrast %.2f\n",
                r->Owner().GetTransform().Parent()->Object().Name().c_str(), rock, ground,
                testsupport::ContrastRatio(rock, ground));
    EXPECT_GE(testsupport::ContrastRatio(rock, ground), 1.5f)
        << r->Owner().GetTransform().Parent()->Object().Name() << ": rock " << rock << " on ground " << ground;
    ++rocks;
  }
  ASSERT_GE(rocks, 2) << "no rocks in view at " << standing.x << ", " << standing.z;

  // The enemies' track: along each strip in view, away from rocks and the player, a little
  // lighter than the ground to its sides.
  std::vector<Vec3> standing_things{standing};
  for (auto* r : game.engine.Extension<engine::render::MeshRendererList>().enabled)
    if (r->Owner().Name() == "RockStage0") standing_things.push_back(r->GetTransform().Position());
  int trackSamples = 0;
  float leastRatio = 100;
  for (auto* r : game.engine.Extension<engine::render::MeshRendererList>().enabled) {
    if (r->Owner().Name().rfind("PathMark", 0) != 0) continue;
    const engine::Transform& strip = r->GetTransform();
    const Vec3 along = strip.Rotation() * Vec3{0, 0, 1}, across = strip.Rotation() * Vec3{1, 0, 0};
    for (float t = -0.4f; t <= 0.4f; t += 0.1f) {
      const Vec3 p = strip.Position() + along * (t * r->size.z);
      const Vec3 left = p - across * (r->size.x / 2 + 1.2f), right = p + across * (r->size.x / 2 + 1.2f);
      bool clear = true;
      for (const Vec3& q : standing_things)
        for (const Vec3& at : {p, left, right}) clear = clear && engine::Distance(Vec3{at.x, 0, at.z}, Vec3{q.x, 0, q.z}) > 2.5f;
      const Vec3 s = cam->WorldToScreenPoint(p, kWidth, kHeight), sl = cam->WorldToScreenPoint(left, kWidth, kHeight),
                 sr = cam->WorldToScreenPoint(right, kWidth, kHeight);
      auto onScreen = [](Vec3 v) { return v.z > 0 && v.x > 20 && v.x < kWidth - 20 && v.y > 20 && v.y < kHeight - 120; };
      if (!clear || !onScreen(s) || !onScreen(sl) || !onScreen(sr)) continue;
      const float track = field.PatchMedian(s.x, s.y, 2);
      const float beside = std::min(field.PatchMedian(sl.x, sl.y, 2), field.PatchMedian(sr.x, sr.y, 2));
      leastRatio = std::min(leastRatio, track / std::max(beside, 1e-3f));
      EXPECT_GT(track, beside * 1.25f) << r->Owner().Name() << " at " << t << ": track " << track << " beside " << beside;
      ++trackSamples;
    }
  }
  std::printf("track: %d samples, at least %.2f times as bright as the ground beside\n", trackSamples, leastRatio);
  EXPECT_GE(trackSamples, 4) << "the enemies' track is not in view";

  // The dark stays dark, the camp far brighter than the field's ground.
  const float fieldGround = Image::Quantile(groundSamples, 0.5f);
  std::printf("camp %.3f, field ground %.3f\n", campLight, fieldGround);
  EXPECT_LT(fieldGround, 0.06f) << "the field's ground is no longer dark";
  EXPECT_GT(campLight, 4 * fieldGround + 0.05f) << "camp " << campLight << " against field " << fieldGround;
}

}  // namespace
