/*
 * Counts down two kinds of tag by the frame delta and deletes the entity once its time reaches
 * zero or less. Each system gets its world, filter and clock in Inject, which has to come before
 * Run.
 */
#include "frame/lifetime/timed_destruction_systems.h"

namespace mh {

void TimedDestructorSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _filter = &in.Filter<DestroyTag>().End();
  in.Required(_time);
}

void TimedDestructorSystem::Run() {
  auto& tags = _world->GetPool<DestroyTag>();
  for (engine::ecs::Entity entity : *_filter) {
    if (!tags.Has(entity)) continue;  // destroyed earlier in this loop
    DestroyTag& tag = tags.Get(entity);
    tag.DestroyTime -= _time->DeltaTime;
    // With 0.05 left and frames of 0.02, the time goes 0.03, 0.01, -0.01, and the third frame
    // deletes the entity. A tag that starts at 0 goes on its first run, even with a delta of 0.
    if (tag.DestroyTime <= 0) _world->DelEntity(entity);
  }
}

void TimedDestruction::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _filter = &in.Filter<TimedDestructionTag>().End();
  in.Required(_time);
}

void TimedDestruction::Run() {
  auto& tags = _world->GetPool<TimedDestructionTag>();
  for (engine::ecs::Entity entity : *_filter) {
    if (!tags.Has(entity)) continue;
    TimedDestructionTag& tag = tags.Get(entity);
    tag.DestroyTime -= _time->DeltaTime;
    if (tag.DestroyTime > 0) continue;
    // The tag goes first, and the entity is deleted only if it is still alive after losing it.
    tags.Del(entity);
    if (_world->IsAlive(entity)) _world->DelEntity(entity);
  }
}

}  // namespace mh
