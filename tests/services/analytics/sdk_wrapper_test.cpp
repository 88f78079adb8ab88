// The game's analytics events as the publisher receives them: each entry's name and its data's
// keys in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/publisher/publisher.h"
#include "platform/scene/engine.h"
#include "services/analytics/sdk_wrapper.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// Sends each analytics event through SDKWrapper and compares the text that reaches the publisher's
// sink with the exact line expected. The comparison is on raw text, so key order, number format
// and spacing all count, and an event without data must still carry an empty object.
TEST(SDKWrapper, EachEventCarriesItsKeysInOrder) {
  struct Case {
    std::function<void()> send;
    const char* line;
  };
  // The sends are stored as functions and not called here, so nothing goes out before the sink
  // below is in place.
  const std::vector<Case> cases = {
      {[] { SDKWrapper::WaveStart(2); }, R"({"event":"waveStart","data":{"waveId":2}})"},
      {[] { SDKWrapper::WaveEnd(3, true); }, R"({"event":"waveComplete","data":{"waveId":3,"isFailed":true}})"},
      {[] { SDKWrapper::ZoneExpansion(1); }, R"({"event":"zoneUnlock","data":{"zoneId":1}})"},
      {[] { SDKWrapper::TurretOpened(-1, 2); },
       R"({"event":"turretUnlock","data":{"previousOpenedTurretId":-1,"turretId":2}})"},
      {[] { SDKWrapper::TurretUpgraded(2, 3); }, R"({"event":"turretUpgrade","data":{"turretId":2,"turretLevel":3}})"},
      {[] { SDKWrapper::PlayerUpgraded("none", "PlayerMiningAttackUpgradeId", 1); },
       R"({"event":"playerUpgrade","data":{"lastUpgradeType":"none","newUpgradeType":"PlayerMiningAttackUpgradeId","upgradeLevel":1}})"},
      {[] { SDKWrapper::PlayerDeath(); }, R"({"event":"playerDeath","data":{}})"},
  };
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  std::vector<std::string> lines;
  engine.Extension<engine::publisher::Publisher>().SetSink([&lines](std::string_view line) {
    // Copies the viewed text into a string of its own, so the line can be compared after the sink
    // has returned.
    lines.emplace_back(line);
    return true;
  });
  for (const Case& c : cases) {
    lines.clear();
    c.send();
    // Comparing the whole list also fails when a call sends nothing or sends more than one line.
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace mh
