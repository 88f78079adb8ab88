/*
 * Keeps the remaining price of one zone and derives from it the lock state, the fill, the label
 * and the saved value. EntityInit loads that price and picks Lock or Unlock; while the zone is
 * locked, UnlockProgress on its entity points back at this component, which is how the payment
 * system reaches it. AddMoney then lowers the price, animates the view and stores the new value,
 * and on reaching 0 starts the delayed Unlock, which removes UnlockProgress again.
 */
#include "economy/paying/unlock_progress_component.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/save_load/idle_game_save_loader.h"
#include "economy/progress/save_idle_game_tag.h"
#include "economy/zones/zone_components.h"
#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mh {

void UnlockProgressComponent::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("unlockableId", unlockableId);
  reader.Reference("unlockablesConfig", unlockablesConfig);
  if (!unlockablesConfig) reader.Fail("unlockablesConfig", "must name the unlockables configuration");
  if (!unlockablesConfig->Find(unlockableId))
    reader.Fail("unlockableId", "unlockable " + std::to_string(unlockableId) + " has no record in " +
                                    unlockablesConfig->Path());
  reader.ReferenceList("objectsToUnlock", objectsToUnlock);
  reader.Reference("remainingCostText", remainingCostText);
  reader.Reference("progressFill", progressFill);
}

void UnlockProgressComponent::EntityInit(engine::ecs::Entity entity, engine::ecs::World& world, bool) {
  // Entity and world are stored first because Lock and Unlock change UnlockProgress through them.
  _entity = entity;
  _world = &world;
  world.GetOrAdd<UnlockableZoneTag>(entity);
  LoadProgress();
  if (_remainingCost != 0)
    Lock();
  else
    Unlock();
}

void UnlockProgressComponent::LoadProgress() {
  const UnlockableParameters* parameters = unlockablesConfig ? unlockablesConfig->Find(unlockableId) : nullptr;
  // With no record the cost falls back to 0, so the fill shows full and, with nothing saved, the
  // zone starts unlocked.
  const int cost = parameters ? parameters->unlockCost : 0;
  // The slice derived from the steps is rounded up: a cost of 100 in 3 steps gives 34, paid as 34,
  // 34 and 32.
  const int steps = parameters ? parameters->numberOfStepsToUnlock : 1;
  const int saved = IdleGameSaveLoader::GetRemainingCost(unlockableId);
  _totalCost = cost;
  // A saved value of -1 means nothing was saved. A saved amount above the configured cost is cut
  // to it: 120 saved against a cost of 100 leaves 100.
  _remainingCost = saved == -1 ? cost : std::min(saved, cost);
  // No steps is one slice: the whole price at once, never a division by zero.
  _maxMoneySpendAtATime =
      steps > 0 ? static_cast<int>(std::ceil(static_cast<double>(cost) / static_cast<double>(steps))) : cost;
  UpdateView(false);
}

void UnlockProgressComponent::Lock() {
  for (const engine::Ref<engine::SceneObject>& object : objectsToUnlock)
    if (object) object->SetActive(false);
  if (_world && _world->IsAlive(_entity)) _world->GetOrAdd<UnlockProgress>(_entity).Progress = this;
}

void UnlockProgressComponent::Unlock() {
  for (const engine::Ref<engine::SceneObject>& object : objectsToUnlock)
    if (object) object->SetActive(true);
  Owner().SetActive(false);
  // Without UnlockProgress the zone drops out of the payment system's filter. A zone that starts
  // as paid gets here without a preceding Lock, hence the Has check.
  if (_world && _world->IsAlive(_entity) && _world->Has<UnlockProgress>(_entity)) _world->Del<UnlockProgress>(_entity);
}

void UnlockProgressComponent::AddMoney(int amount) {
  // A paid zone keeps UnlockProgress until its delayed unlock, so calls can still arrive;
  // returning here keeps a second unlock routine from starting.
  if (Unlocked()) return;
  // Negative amounts count as 0, and the result stops at 0: paying 30 against 20 left gives 0. The
  // surplus is not reported, so the caller limits the amount beforehand.
  _remainingCost = std::max(0, _remainingCost - std::max(0, amount));
  UpdateView(true);
  if (Unlocked()) UnlockAfterDelay();
  // The new value is stored before the save is requested. At 0 this happens while the unlock delay
  // is still running, so a zone loaded from it starts unlocked.
  IdleGameSaveLoader::SetRemainingCost(unlockableId, _remainingCost);
  if (_world) RequestIdleGameSave(*_world);
}

void UnlockProgressComponent::UnlockAfterDelay() {
  const float delay = unlockablesConfig ? unlockablesConfig->unlockStepDurationInSeconds : 0.f;
  bool waited = false;
  // Owned by this component: a zone destroyed during the wait takes its routine with it.
  StartRoutine(std::make_unique<engine::FunctionRoutine>([this, delay, waited]() mutable {
    // The first call asks for the delay and the second does the unlock; the mutable lambda keeps
    // waited between them.
    if (!waited) {
      waited = true;
      return engine::Yield::Seconds(delay);
    }
    if (!_world || !_world->IsAlive(_entity)) return engine::Yield::Finished();
    Unlock();
    // Unlock has already removed UnlockProgress, so whoever sees the signal finds a zone that no
    // longer takes money.
    _world->GetOrAdd<UnlockedSignal>(_entity);
    return engine::Yield::Finished();
  }));
}

float UnlockProgressComponent::TargetFill() const {
  // A zone without a price counts as full, which also avoids dividing by zero. Otherwise a total
  // of 200 with 50 remaining gives 0.75.
  if (_totalCost <= 0) return 1.f;
  return static_cast<float>(_totalCost - _remainingCost) / static_cast<float>(_totalCost);
}

void UnlockProgressComponent::ShowCost(int cost) {
  // The number is kept even without a label, because the next cost animation starts from it.
  _currentCostInAnimation = cost;
  if (engine::ui::Text* label = remainingCostText.Get()) label->text = std::to_string(cost);
}

void UnlockProgressComponent::UpdateView(bool animated) {
  engine::ui::Image* fill = progressFill.Get();
  if (!animated) {
    // Running tweens are stopped first, or they would overwrite the values set here.
    _fillTween.Kill();
    _costTween.Kill();
    if (fill) fill->SetFillAmount(TargetFill());
    ShowCost(_remainingCost);
    return;
  }
  // The same duration as the wait in UnlockAfterDelay, so the zone unlocks about when its last
  // animation ends.
  const float duration = unlockablesConfig ? unlockablesConfig->unlockStepDurationInSeconds : 0.f;
  auto& runner = GetEngine().Extension<engine::tween::TweenRunner>();
  const engine::Ref<engine::Object> owner(this);
  _fillTween.Kill();
  if (fill) {
    _fillTween = runner.To([fill] { return fill->FillAmount(); }, [fill](float v) { fill->SetFillAmount(v); },
                           TargetFill(), duration);
    // The owner is the object the tween's lambdas point to: the image here, this component for the
    // cost.
    _fillTween.SetEase(engine::tween::Ease::Linear).SetOwner(engine::Ref<engine::Object>(fill));
  }
  _costTween.Kill();
  _costTween = runner.To([this] { return _currentCostInAnimation; }, [this](int v) { ShowCost(v); }, _remainingCost,
                         duration);
  _costTween.SetEase(engine::tween::Ease::Linear).SetOwner(owner);
}

}  // namespace mh
