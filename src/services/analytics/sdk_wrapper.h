#pragma once
// The game's analytics events, handed to the publisher's services (engine::publisher::Publisher of
// the running engine): one static entry per event, each building its data with the keys in the
// order the publisher's reports expect. Without a running engine nothing is sent.
// Not sent yet: PlayerUpgraded has no caller (the upgrade store does not report its purchases), and
// the level's progression (start, complete, fail on the publisher's level handle) is sent by no one.
#include <string>
#include <string_view>

#include "platform/publisher/publisher.h"

namespace mh {

class SDKWrapper {
 public:
  static constexpr const char* PLACEMENT_WAVE_START = "waveStart";
  static constexpr const char* PLACEMENT_WAVE_END = "waveComplete";
  static constexpr const char* PLACEMENT_ZONE_EXPANSION = "zoneUnlock";
  static constexpr const char* PLACEMENT_TURRET_UNLOCKED = "turretUnlock";
  static constexpr const char* PLACEMENT_TURRET_UPGRADED = "turretUpgrade";
  static constexpr const char* PLACEMENT_PLAYER_UPGRADED = "playerUpgrade";
  static constexpr const char* PLACEMENT_PLAYER_DEATH = "playerDeath";

  static void SendEvent(std::string_view eventName, const engine::publisher::EventData& data);

  static void WaveStart(int waveId);
  static void WaveEnd(int waveId, bool isFailed);
  static void ZoneExpansion(int zoneId);
  static void TurretOpened(int previousOpenedTurretId, int turretId);
  static void TurretUpgraded(int turretId, int level);
  static void PlayerUpgraded(const std::string& lastUpgraded, const std::string& newUpgraded, int level);
  static void PlayerDeath();
};

}  // namespace mh
