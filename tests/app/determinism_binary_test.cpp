// Determinism of a whole run: the same build, content, seed and scripted input on two fresh save
// folders give byte-identical snapshots after a minute of play (a round started, a walk round the
// turret slots, a rock mined in stages, units flown onto the back, a step back while it regrows).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/scripts.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

// The walk to the nearest iron deposit, mining it, and from 30 s a step aside while it regrows.
const std::string kMinute = std::string(testsupport::kWalkToTheNearestIron) + R"({"t":30,"type":"down","x":270,"y":700}
{"t":30.05,"type":"move","x":350,"y":820}
{"t":33,"type":"up","x":350,"y":820}
)";

TEST(DeterminismBinary, AScriptedMinuteGivesByteIdenticalSnapshots) {
  testsupport::TempAssets files;
  files.Write("minute.jsonl", kMinute);
  std::string snapshots[2];
  for (int run = 0; run < 2; ++run) {
    const auto state = files.Root() / ("s" + std::to_string(run) + ".json");
    const testsupport::ShellResult r = testsupport::RunGame(
        "--headless --seconds 60 --seed 7 --input " + (files.Root() / "minute.jsonl").string() + " --save-dir " +
        (files.Root() / ("save" + std::to_string(run))).string() + " --state-out " + state.string());
    ASSERT_EQ(r.status, 0) << r.output;
    snapshots[run] = testsupport::ReadFile(state);
  }
  const nlohmann::json first = nlohmann::json::parse(snapshots[0], nullptr, false);
  ASSERT_TRUE(first.is_object()) << snapshots[0];
  ASSERT_EQ(first["state"], "GamePlay");
  // The walk round the turret slots pays what it carries into them.
  int mined = first["player"]["inventory"].value("0", 0);
  for (const nlohmann::json& storage : first["storages"]) mined += storage["counters"].value("0", 0);
  ASSERT_GT(mined, 0) << "the run mined iron: " << snapshots[0];
  EXPECT_EQ(snapshots[0], snapshots[1]);
}

}  // namespace
