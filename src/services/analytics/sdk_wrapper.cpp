/*
 * Packs gameplay facts into named key-value events and passes them through SendEvent to the
 * engine's Publisher extension. Every other method only picks an event name and fills the data, so
 * delivery is decided in one place.
 */
#include "services/analytics/sdk_wrapper.h"

#include "platform/scene/engine.h"

namespace mh {

using engine::publisher::EventData;

void SDKWrapper::SendEvent(std::string_view eventName, const EventData& data) {
  // With no engine instance the event is dropped: it is neither queued nor reported to the caller.
  if (engine::Engine* running = engine::Engine::TryInstance())
    running->Extension<engine::publisher::Publisher>().CustomEvent(eventName, data);
}

void SDKWrapper::WaveStart(int waveId) { SendEvent(PLACEMENT_WAVE_START, EventData().Add("waveId", waveId)); }

void SDKWrapper::WaveEnd(int waveId, bool isFailed) {
  SendEvent(PLACEMENT_WAVE_END, EventData().Add("waveId", waveId).Add("isFailed", isFailed));
}

void SDKWrapper::ZoneExpansion(int zoneId) { SendEvent(PLACEMENT_ZONE_EXPANSION, EventData().Add("zoneId", zoneId)); }

// Both IDs are ints, so swapped arguments would compile: opening turret 3 after 2 is
// TurretOpened(2, 3).
void SDKWrapper::TurretOpened(int previousOpenedTurretId, int turretId) {
  SendEvent(PLACEMENT_TURRET_UNLOCKED,
            EventData().Add("previousOpenedTurretId", previousOpenedTurretId).Add("turretId", turretId));
}

void SDKWrapper::TurretUpgraded(int turretId, int level) {
  SendEvent(PLACEMENT_TURRET_UPGRADED, EventData().Add("turretId", turretId).Add("turretLevel", level));
}

// Same type twice here too: the earlier upgrade comes first.
void SDKWrapper::PlayerUpgraded(const std::string& lastUpgraded, const std::string& newUpgraded, int level) {
  SendEvent(PLACEMENT_PLAYER_UPGRADED, EventData()
                                           .Add("lastUpgradeType", lastUpgraded)
                                           .Add("newUpgradeType", newUpgraded)
                                           .Add("upgradeLevel", level));
}

void SDKWrapper::PlayerDeath() { SendEvent(PLACEMENT_PLAYER_DEATH, EventData()); }

}  // namespace mh
