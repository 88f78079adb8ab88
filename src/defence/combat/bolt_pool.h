#pragma once
// The shooters' bolts are kept for reuse, so a steady fight makes no new scene objects: a bolt
// taken out of play (it struck, or its target went or is dying) is parked, its object inactive,
// and the next shot of the same template flies it again from the muzzle on a fresh entity (no
// handle, target or contact of its last flight reaches the new one). A parked bolt is a level
// entity of its own: clearing the level destroys it with the rest, and one of a level being
// replaced is not flown again.
// - BoltViews (on the bolt's object): the view components that set up each flight's entity, as
//   the template's ViewElement listed them for the first.
// - PooledBolt (on a bolt in flight) and ParkedBolt (on a parked bolt's entity): its template and
//   its BoltViews.
#include <vector>

#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/filter.h"
#include "platform/ecs/world.h"
#include "platform/math/vec.h"

namespace engine::content {
class Template;
}

namespace mh {

class BoltViews : public engine::Component {
 public:
  std::vector<engine::Ref<ViewComponent>> Components;
};

struct PooledBolt {
  engine::Ref<engine::content::Template> Template;
  engine::Ref<BoltViews> Views;
};

struct ParkedBolt {
  engine::Ref<engine::content::Template> Template;
  engine::Ref<BoltViews> Views;
};

// A bolt of `projectileTemplate` at `muzzle`, facing the world's axes, on a new level entity
// with its SceneView and view components' data: a parked one of that template when `parked`
// (ParkedBolt, SceneView, not of a level being replaced) has one, else a new instance. Null when
// the template has no ViewElement (logged).
engine::ecs::Entity LaunchBolt(engine::ecs::World& world, engine::ecs::Filter& parked,
                               engine::content::Template& projectileTemplate, engine::Vec3 muzzle);

// Takes a projectile out of play at once: a pooled bolt is parked; any other projectile (or a
// bolt of a level being replaced) is destroyed by the timed destructor this frame.
void RemoveProjectile(engine::ecs::World& world, engine::ecs::Entity projectile);

}  // namespace mh
