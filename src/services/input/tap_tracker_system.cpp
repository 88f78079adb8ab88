/*
 * Turns the primary pointer's press, release and held state into marker entities that other
 * systems test through filters.
 */
#include "services/input/tap_tracker_system.h"

#include "platform/input/pointer_input.h"
#include "services/input/input_components.h"

namespace mh {

void TapTrackerSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _tapDowns = &in.Filter<OnScreenTapDown>().End();
  _tapUps = &in.Filter<OnScreenTapUp>().End();
  _holds = &in.Filter<OnScreenHold>().End();
}

void TapTrackerSystem::Run() {
  // The old release marker goes first, so that the Empty check below can let a new release
  // through.
  for (engine::ecs::Entity e : *_tapUps) _world->Del<OnScreenTapUp>(e);
  if (_pointer->ReleasedThisFrame() && _tapUps->Empty()) _world->Add<OnScreenTapUp>(_world->NewEntity());

  if (_pointer->PressedThisFrame() && _tapDowns->Empty()) {
    _world->Add<OnScreenTapDown>(_world->NewEntity());
  } else {
    for (engine::ecs::Entity e : *_tapDowns) _world->Del<OnScreenTapDown>(e);
  }

  if (_pointer->Held()) {
    // One entity serves the whole touch; it is not made anew each frame.
    if (_holds->Empty()) _world->Add<OnScreenHold>(_world->NewEntity());
  } else {
    for (engine::ecs::Entity e : *_holds) _world->DelEntity(e);
  }
}

}  // namespace mh
