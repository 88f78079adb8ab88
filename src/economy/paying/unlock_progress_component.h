#pragma once
// "UnlockProgressComponent": an unlockable floor zone that takes money slice by slice and, once
// paid, shows the objects it guards and hides itself.
// - The remaining cost starts from the saved one (the full price when none is saved) and is saved
//   after every slice, so a half-paid zone stays half-paid across launches. A zone saved as paid
//   starts unlocked, without animation and without UnlockedSignal.
// - A slice is at most the price divided by the number of steps, rounded up; a zone of 0 steps
//   is paid in one slice. Once fully paid, further money is refused.
// - The fill shows the paid fraction and the label the remaining price; with animation both run
//   from what they show now to the new values over unlockStepDurationInSeconds.
// - The unlock comes that long after the last slice, as a routine of this component: a zone
//   destroyed meanwhile (a level change) never unlocks, and a stale entity is not touched.
#include <vector>

#include "economy/unlocking/unlockables_config.h"
#include "frame/views/view_element.h"
#include "platform/core/object.h"
#include "platform/ecs/world.h"
#include "platform/tween/tween_handle.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace mh {

class UnlockProgressComponent : public ViewComponent {
 public:
  int unlockableId = 0;
  engine::Ref<UnlockablesConfig> unlockablesConfig;
  std::vector<engine::Ref<engine::SceneObject>> objectsToUnlock;
  engine::Ref<engine::ui::Text> remainingCostText;
  engine::Ref<engine::ui::Image> progressFill;

  void ReadFields(engine::content::FieldReader& reader) override;
  void EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool parentOnScene) override;

  void AddMoney(int amount);
  [[nodiscard]] int MaxMoneySpendAtATime() const { return _maxMoneySpendAtATime; }
  // Fully paid (its unlock may still be on its way).
  [[nodiscard]] bool Unlocked() const { return _remainingCost == 0; }
  [[nodiscard]] int GetRemainingCost() const { return _remainingCost; }
  [[nodiscard]] int GetTotalCost() const { return _totalCost; }
  // The price the label shows now (it counts down while animating).
  [[nodiscard]] int CurrentCostInAnimation() const { return _currentCostInAnimation; }
  void Unlock();
  void Lock();
  void UpdateView(bool animated);

 private:
  void LoadProgress();
  [[nodiscard]] float TargetFill() const;
  void ShowCost(int cost);
  // The delayed unlock of a fully paid zone; raises UnlockedSignal on its entity.
  void UnlockAfterDelay();

  int _remainingCost = 0;
  int _totalCost = 0;
  int _currentCostInAnimation = 0;
  int _maxMoneySpendAtATime = 0;
  engine::tween::TweenHandle _fillTween;
  engine::tween::TweenHandle _costTween;
  engine::ecs::Entity _entity = engine::ecs::Entity::Null();
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
