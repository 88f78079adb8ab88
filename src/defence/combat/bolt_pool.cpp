#include "defence/combat/bolt_pool.h"

#include "frame/lifetime/destroy_tag.h"
#include "frame/states/level_components.h"
#include "frame/views/scene_view.h"
#include "platform/content/asset_database.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace mh {

using engine::ecs::Entity;

namespace {

// A parked bolt of the template, taken out of the pool (its entity gone), or null.
BoltViews* TakeParked(engine::ecs::World& world, engine::ecs::Filter& parked, const engine::content::Template& wanted) {
  for (Entity e : parked) {
    if (!world.IsAlive(e)) continue;
    const ParkedBolt& bolt = world.Get<ParkedBolt>(e);
    if (bolt.Template.Get() != &wanted) continue;
    BoltViews* views = bolt.Views.Get();
    SceneView& view = world.Get<SceneView>(e);
    engine::SceneObject* object = view.SceneObject.Get();
    if (views && object && !object->IsDestroyed() && &views->Owner() == object) {
      view.SceneObject = nullptr;  // the object flies on; only the parking entity goes
      view.SceneTransform = nullptr;
      world.DelEntity(e);
      return views;
    }
    world.DelEntity(e);  // its object went with its scene: nothing to fly
  }
  return nullptr;
}

// A new instance of the template at the muzzle, its view element spawned on `entity`; the
// element's list is kept for the later flights. Null when it has no element.
BoltViews* MakeBolt(engine::ecs::World& world, const engine::content::Template& projectileTemplate, engine::Vec3 muzzle,
                    Entity entity) {
  engine::Engine& engine = engine::Engine::Instance();
  ViewElement* element = nullptr;
  const std::vector<engine::SceneObject*> roots = engine.Instantiate(projectileTemplate);
  for (engine::SceneObject* root : roots) {
    root->GetTransform().SetPosition(muzzle);
    root->GetTransform().SetRotation(engine::Quat::Identity());
    if (!element) element = root->GetComponentInChildren<ViewElement>();
  }
  if (!element) {
    engine::log::Error("Shooting: the projectile template " + projectileTemplate.Path() + " has no ViewElement");
    for (engine::SceneObject* root : roots) engine.Destroy(*root);
    return nullptr;
  }
  BoltViews& views = element->Owner().AddComponent<BoltViews>();
  for (const engine::Ref<ViewComponent>& component : element->Components()) views.Components.push_back(component);
  element->Spawn(entity, world);
  return &views;
}

// What the view element did on the first flight, for a later one on a fresh entity.
void Refly(BoltViews& views, engine::ecs::World& world, Entity entity) {
  engine::SceneObject& object = views.Owner();
  if (EntityRef* ref = object.GetComponent<EntityRef>()) {
    ref->Entity = entity;
    ref->World = &world;
  }
  SceneView& view = world.GetOrAdd<SceneView>(entity);
  view.SceneObject = &object;
  view.SceneTransform = &object.GetTransform();
  for (const engine::Ref<ViewComponent>& component : views.Components)
    if (ViewComponent* live = component.Get()) live->EntityInit(entity, world, true);
}

}  // namespace

Entity LaunchBolt(engine::ecs::World& world, engine::ecs::Filter& parked, engine::content::Template& projectileTemplate,
                  engine::Vec3 muzzle) {
  const Entity entity = world.NewEntity();
  world.Add<LevelEntityTag>(entity);
  BoltViews* views = TakeParked(world, parked, projectileTemplate);
  if (views) {
    engine::SceneObject& object = views->Owner();
    object.GetTransform().SetPosition(muzzle);
    object.GetTransform().SetRotation(engine::Quat::Identity());
    object.SetActive(true);
    Refly(*views, world, entity);
  } else {
    views = MakeBolt(world, projectileTemplate, muzzle, entity);
    if (!views) {
      world.DelEntity(entity);
      return Entity::Null();
    }
  }
  world.Add<PooledBolt>(entity) = {&projectileTemplate, views};
  return entity;
}

void RemoveProjectile(engine::ecs::World& world, Entity projectile) {
  const PooledBolt* pooled = world.TryGet<PooledBolt>(projectile);
  SceneView* view = world.TryGet<SceneView>(projectile);
  BoltViews* views = pooled ? pooled->Views.Get() : nullptr;
  engine::SceneObject* object = view ? view->SceneObject.Get() : nullptr;
  if (!views || !object || object->IsDestroyed() || &views->Owner() != object ||
      world.Has<CleanEntityTag>(projectile)) {
    world.GetOrAdd<DestroyTag>(projectile).DestroyTime = 0;
    return;
  }
  const ParkedBolt bolt{pooled->Template, pooled->Views};
  view->SceneObject = nullptr;  // the object stays, parked; the flight's entity goes
  view->SceneTransform = nullptr;
  object->SetActive(false);
  const Entity parked = world.NewEntity();
  world.Add<LevelEntityTag>(parked);
  SceneView& parkedView = world.Add<SceneView>(parked);
  parkedView.SceneObject = object;
  parkedView.SceneTransform = &object->GetTransform();
  world.Add<ParkedBolt>(parked) = bolt;
  world.DelEntity(projectile);
}

}  // namespace mh
