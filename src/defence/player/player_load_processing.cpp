/*
 * Copies configured starting values into the players on a frame that carries LevelSpawnedSignal,
 * and does nothing on other frames.
 */
#include "defence/player/player_load_processing.h"

#include "defence/mining/mining_components.h"
#include "defence/shooting/shooting_components.h"
#include "defence/shooting/shooting_config.h"
#include "economy/resources/interactor_tags.h"
#include "economy/resources/resources_config.h"
#include "frame/states/level_components.h"

namespace mh {

void PlayerLoadProcessing::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_config);
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  in.Required(_shooting);
  _players = &in.Filter<PlayerInteractorTag>().End();
  _shooters = &in.Filter<PlayerInteractorTag, ShootingUnit>().End();
}

void PlayerLoadProcessing::Run() {
  if (_spawned->Empty()) return;
  for (engine::ecs::Entity player : *_players) {
    MiningData& mining = _world->GetOrAdd<MiningData>(player);
    mining.BaseMiningAttack = _config->playerBaseMiningAttack;
    mining.MiningCooldown = _config->playerMiningCooldown;
  }
  // Replaces the whole ShootingData, so Damage falls back to its base value. PlayerDamageUpdating
  // answers the same signal by adding the upgrade, and has to run after this system for that bonus
  // to last.
  for (engine::ecs::Entity player : *_shooters)
    _world->Get<ShootingUnit>(player).ShootingData = _shooting->PlayerShootingData;
}

}  // namespace mh
