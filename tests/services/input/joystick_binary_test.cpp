// The joystick through the game binary at several screen sizes: the same scripted drag (in pixels
// of the 540 x 960 reference screen, as --input takes them) walks the player the same distance on
// a small, the reference and a large screen. The drag is shorter than the ring's radius, so the
// walk's speed depends on how far the drag reaches in the ring's units.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// Tap to start; at 3 s touch the lower half and drag 60 reference pixels down and 30 right (about
// half of the ring's radius) for two seconds, then let go.
constexpr const char* kHalfDrag = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":640}
{"t":3.05,"type":"move","x":300,"y":700}
{"t":5.05,"type":"up","x":300,"y":700}
)";

struct Walk {
  double x = 0, z = 0;
  bool ok = false;
};

Walk Play(testsupport::TempAssets& files, const std::string& size, const std::string& script) {
  files.Write("drag.jsonl", script);
  const auto state = files.Root() / ("s" + size + ".json");
  const auto save = files.Root() / ("save" + size);
  std::filesystem::remove_all(save);
  const auto r = testsupport::RunGame("--headless --seconds 6 --size " + size + " --input " +
                                      (files.Root() / "drag.jsonl").string() + " --state-out " + state.string() +
                                      " --save-dir " + save.string());
  EXPECT_EQ(r.status, 0) << r.output;
  const auto snapshot = nlohmann::json::parse(testsupport::ReadFile(state), nullptr, false);
  Walk walk;
  if (!snapshot.is_object() || !snapshot.contains("player")) return walk;
  const auto& position = snapshot["player"]["position"];
  walk = {position[0].get<double>(), position[2].get<double>(), true};
  return walk;
}

TEST(JoystickBinary, TheSameDragWalksTheSameDistanceAtEveryScreenSize) {
  testsupport::TempAssets files;
  const std::string noDrag = std::string(kHalfDrag).substr(0, std::string(kHalfDrag).find("{\"t\":3,"));
  const Walk start = Play(files, "540x960", noDrag);
  ASSERT_TRUE(start.ok);
  double reference = 0;
  for (const std::string size : {"540x960", "360x640", "1080x1920"}) {
    const Walk walk = Play(files, size, kHalfDrag);
    ASSERT_TRUE(walk.ok) << size;
    const double distance = std::hypot(walk.x - start.x, walk.z - start.z);
    std::printf("drag at %s: %.3f m\n", size.c_str(), distance);
    if (reference == 0) {
      reference = distance;
      EXPECT_GT(distance, 1.0) << "the drag walks the player";
      EXPECT_LT(walk.z, start.z) << "a drag down walks towards the camera";
      EXPECT_GT(walk.x, start.x) << "and to the right";
      continue;
    }
    EXPECT_NEAR(distance, reference, 0.05 * reference) << size << " against 540x960";
  }
}

}  // namespace
