// Determinism of a whole run: the same build, content, seed and scripted input on two fresh save
// folders give byte-identical snapshots after a minute of play (a round started, a walk round the
// turret slots, a rock mined in stages, units flown onto the back, a step back while it regrows).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

constexpr const char* kMinute = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":370,"y":800}
{"t":4.35,"type":"move","x":270,"y":700}
{"t":7.6,"type":"move","x":170,"y":800}
{"t":8.5,"type":"move","x":270,"y":700}
{"t":8.8,"type":"up","x":270,"y":700}
{"t":30,"type":"down","x":270,"y":700}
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
  ASSERT_GT(first["player"]["inventory"].value("0", 0), 0) << "the run mined iron: " << snapshots[0];
  EXPECT_EQ(snapshots[0], snapshots[1]);
}

}  // namespace
