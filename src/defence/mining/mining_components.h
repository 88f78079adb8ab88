#pragma once
// The components of mining: deposits (Mineable, with the shared Health), their visuals and
// regrowth, the miners' target, strength and swing cadence, and the pickup pause.
// - The four timers count down in frame time and are removed at or below zero; other systems
//   react to their absence.
// - MineEventSignal (on a miner: its swing reached the hit) and UpdateMineableSignal (on a
//   deposit: a hit changed its health) live until the end of the frame.
#include "defence/config/resources_type.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"

namespace mh {

class MineableVisualComponent;

// A deposit. Type is its mineable id in the resources configuration; DestructionStage the stage
// it is shown in.
struct Mineable {
  ResourcesType Type = ResourcesType::Iron;
  int DestructionStage = 0;
};

struct MineableVisual {
  engine::Ref<MineableVisualComponent> Component;
};

// The deposit is mined out and waits to grow back.
struct MineableRespawnTag {};

struct MineableRespawnTimer {
  float RemainingTime = 0;
};

// The deposit this miner works on.
struct Mining {
  engine::ecs::Entity Target = engine::ecs::Entity::Null();
};

struct MiningData {
  float BaseMiningAttack = 0;  // health points per hit
  float MiningCooldown = 0;    // seconds between swings
};

// The miner is between swings.
struct MiningCooldownTimer {
  float RemainingTime = 0;
};

// Plays a miner's swing; the swing's animation reports its hit moment with MineEventSignal.
class IMiningAnimations {
 public:
  virtual ~IMiningAnimations() = default;
  virtual void Mining() = 0;
};

struct MiningAnimations {
  engine::Ref<engine::Object> Owner;  // the scene component behind Component
  IMiningAnimations* Component = nullptr;

  [[nodiscard]] IMiningAnimations* Get() const { return Owner ? Component : nullptr; }
};

struct MineEventSignal {};

struct UpdateMineableSignal {
  engine::ecs::Entity UpdatedBy = engine::ecs::Entity::Null();
};

// The player just picked up a ground unit and waits before the next.
struct CollectCooldownTimer {
  float RemainingTime = 0;
};

}  // namespace mh
