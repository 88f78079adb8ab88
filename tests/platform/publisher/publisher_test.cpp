// What the game hands to the publisher's services, as the lines of analytics.jsonl.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/publisher/publisher.h"
#include "platform/scene/engine.h"
#include "support/shell.h"
#include "support/temp_assets.h"

namespace engine::publisher {
namespace {

// Checks the JSON lines the publisher emits for custom events and level progression, and the file
// sink that appends such lines to disk. The fixture builds an engine, takes its Publisher and
// installs a sink that collects lines in a vector. Tests compare whole lines, so field order and
// value types count too.
class PublisherTest : public ::testing::Test {
 protected:
  PublisherTest() {
    publisher.SetSink([this](std::string_view line) {
      lines.emplace_back(line);
      return true;
    });
  }
  testsupport::TempAssets assets;
  // Order matters here: the engine is built from the assets folder and the publisher reference
  // comes from the engine, so each must be declared after what it uses.
  Engine engine{{assets.Root(), 1}};
  Publisher& publisher = engine.Extension<Publisher>();
  std::vector<std::string> lines;
};

TEST_F(PublisherTest, EventsKeepTheirKeysInOrderAndTheirTypes) {
  publisher.CustomEvent("waveComplete", EventData().Add("waveId", 3).Add("isFailed", true));
  publisher.CustomEvent("playerUpgrade", EventData().Add("newUpgradeType", "none").Add("upgradeLevel", 2));
  publisher.CustomEvent("playerDeath", {});
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"event":"waveComplete","data":{"waveId":3,"isFailed":true}})",
                                             R"({"event":"playerUpgrade","data":{"newUpgradeType":"none","upgradeLevel":2}})",
                                             R"({"event":"playerDeath","data":{}})"}));
}

TEST_F(PublisherTest, ALevelHasOneHandleThatReportsItsProgression) {
  LevelHandle& first = publisher.Level(4);
  // Addresses are compared, as asking again for level 4 must give the same handle, not an equal
  // one.
  EXPECT_EQ(&first, &publisher.Level(4));
  first.ProgressionStart();
  first.ProgressionComplete();
  publisher.Level(5).ProgressionFailed();
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"progression":"start","level":4})",
                                             R"({"progression":"complete","level":4})",
                                             R"({"progression":"fail","level":5})"}));
}

TEST_F(PublisherTest, AFailingSinkIsReportedOnceAndTheGameGoesOn) {
  int calls = 0;
  // The count goes 1, 2 and is never below zero here, so this sink records each call and reports
  // failure each time.
  publisher.SetSink([&calls](std::string_view) { return ++calls < 0; });
  log::ScopedLogCapture log;
  publisher.CustomEvent("waveStart", EventData().Add("waveId", 0));
  publisher.CustomEvent("waveStart", EventData().Add("waveId", 1));
  // The sink is tried again after a failure; only the log message is limited to one.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log.Contains("Publisher: an analytics line could not be written"));
  EXPECT_EQ(log.Count("Publisher:"), 1);
}

TEST(PublisherFile, LinesAreAppendedToTheFileAcrossRuns) {
  testsupport::TempAssets folder;
  const std::string path = (folder.Root() / "save" / "analytics.jsonl").string();
  // This sink is a temporary, gone by the end of the statement. The second one opens the same path
  // anew and must append, not truncate.
  JsonLinesFile(path)(R"({"progression":"start","level":1})");
  Sink again = JsonLinesFile(path);
  again(R"({"event":"playerDeath","data":{}})");
  EXPECT_EQ(testsupport::ReadFile(path),
            "{\"progression\":\"start\",\"level\":1}\n{\"event\":\"playerDeath\",\"data\":{}}\n");
}

}  // namespace
}  // namespace engine::publisher
