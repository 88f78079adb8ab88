#pragma once
// The defence's game tests start the same way: the real game scene run until its level stands
// (the player is made), then the round put into play.
#include "defence/shooting/shooting_components.h"
#include "economy/resources/interactor_tags.h"
#include "frame/states/game_states.h"
#include "frame/views/scene_view.h"
#include "support/game_scene.h"

namespace testsupport {

// The player's entity, or the null entity when the level never stood.
inline engine::ecs::Entity StartPlaying(GameScene& game) {
  if (!game.Run()) return engine::ecs::Entity::Null();
  engine::ecs::World& world = *game.Runner()->World();
  for (int frame = 0; frame < 120; ++frame) {
    for (engine::ecs::Entity e : world.Filter<mh::PlayerInteractorTag, mh::ShootingUnit, mh::SceneView>().End()) {
      game.Frames(2);
      mh::StateFactory::CreateState<mh::GamePlayState>(world);
      game.Frames(1);
      return e;
    }
    game.Frames(1);
  }
  return engine::ecs::Entity::Null();
}

}  // namespace testsupport
