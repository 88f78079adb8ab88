/*
 * Runs one screen's visibility: a show or hide first stops the step holding the lock, then starts
 * the first switcher of a chain at position 0, and the switchers pass control along among
 * themselves. Init must come before Show, because switchers reach the next step and the lock only
 * through the screen it gives them. ShowSelf changes nothing directly; it queues a ShowScreenTag
 * entity for ScreenSwitchSystem.
 */
#include "screens/ui_core/ecs_ui_screen.h"

#include "platform/content/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_core/screen_components.h"

namespace mh {

ECSUIScreen::ECSUIScreen() {
  ExposeMethod("ShowSelf", [this] { ShowSelf(); });
}

void ECSUIScreen::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("ID", ID);
  reader.Int("Layer", Layer);
  reader.ReferenceList("_extensions", _extensions);
  reader.ReferenceList("_showSwitchersChain", _showSwitchersChain);
  reader.ReferenceList("_hideSwitchersChain", _hideSwitchersChain);
  _onShow.Read(reader, "_onShow");
  _onHide.Read(reader, "_onHide");
}

ECSUIScreen& ECSUIScreen::Init(engine::ecs::World& world, engine::ecs::Entity entity, int id, int layer) {
  for (const auto& s : _showSwitchersChain)
    if (AScreenSwitcher* switcher = s.Get()) switcher->Init(*this);
  for (const auto& s : _hideSwitchersChain)
    if (AScreenSwitcher* switcher = s.Get()) switcher->Init(*this);
  _world = &world;
  ID = id;
  Layer = layer;
  auto* rect = Owner().GetComponent<engine::ui::RectTransform>();
  if (!rect) rect = &Owner().AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  // Stretching means covering the parent exactly: an authored or default size would grow it past
  // the screen's edges.
  rect->sizeDelta = {0, 0};
  for (const auto& e : _extensions)
    if (AUIEntity* widget = e.Get()) widget->Init(world, entity);
  return *this;
}

// With instant switchers the chain has finished by the time _onShow fires; with a timed one it is
// still running.
void ECSUIScreen::Show() {
  Enable();
  _onShow.Invoke();
}

void ECSUIScreen::Hide() {
  _onHide.Invoke();
  Disable();
}

void ECSUIScreen::ShowSelf() {
  if (!_world) return;
  ShowScreenTag& request = _world->Add<ShowScreenTag>(_world->NewEntity());
  request.Layer = Layer;
  request.ID = ID;
}

void ECSUIScreen::LockSwithcer(AScreenSwitcher* switcher) {
  // Forget the holder before stopping it, so a stop that unlocks cannot drop the new holder.
  AScreenSwitcher* previous = _lock.Get();
  _lock = switcher;
  if (previous) previous->StopChain();
  // Restores the new holder in case the stopped one cleared _lock through UnlockSwithcer.
  _lock = switcher;
}

// False is for a step that has ended by itself; true also stops the holder.
void ECSUIScreen::UnlockSwithcer(bool checkLock) {
  AScreenSwitcher* holder = _lock.Get();
  _lock = nullptr;
  if (checkLock && holder) holder->StopChain();
}

void ECSUIScreen::Enable() {
  UnlockSwithcer(true);
  if (_showSwitchersChain.empty()) {
    Owner().SetActive(true);
  } else if (AScreenSwitcher* first = _showSwitchersChain.front().Get()) {
    first->Show(0);
  }
}

void ECSUIScreen::Disable() {
  UnlockSwithcer(true);
  if (!_hideSwitchersChain.empty()) {
    if (AScreenSwitcher* first = _hideSwitchersChain.front().Get()) first->Hide(0);
  } else if (!_showSwitchersChain.empty()) {
    // HideNext walks the hide chain, which is empty here, so only this first switcher hides and
    // the others keep their state.
    if (AScreenSwitcher* first = _showSwitchersChain.front().Get()) first->Hide(0);
  } else {
    Owner().SetActive(false);
  }
}

}  // namespace mh
