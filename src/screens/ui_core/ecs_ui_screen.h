#pragma once
// "ECSUIScreen": the root component of a screen template. Showing runs the show chain of
// switchers (or just activates the object when there is none); hiding runs the hide chain, else
// the first show switcher's hide, else deactivates the object. At most one switcher step of the
// screen runs at a time: the lock holder, stopped when another step takes the lock or a new
// show/hide starts.
// - _onShow runs after the show has begun, _onHide before the hide; both are authored in content
//   (and code may add listeners). ShowSelf is exposed by name, so content can bind it.
#include <vector>

#include "platform/ecs/world.h"
#include "platform/scene/component.h"
#include "screens/ui_core/authored_callbacks.h"
#include "screens/ui_core/screen_switcher.h"
#include "screens/ui_core/ui_entity.h"

namespace mh {

class ECSUIScreen : public engine::Component {
 public:
  int ID = 0;
  int Layer = 0;

  ECSUIScreen();
  // Gives the switchers this screen, stretches it over its parent and initialises its widgets.
  virtual ECSUIScreen& Init(engine::ecs::World& world, engine::ecs::Entity entity, int id, int layer);
  void Show();
  void Hide();
  // Asks the switcher for this screen (nothing before Init gave the world).
  void ShowSelf();

  void LockSwithcer(AScreenSwitcher* switcher);
  void UnlockSwithcer(bool checkLock);

  [[nodiscard]] const std::vector<engine::Ref<AScreenSwitcher>>& ShowChain() const { return _showSwitchersChain; }
  [[nodiscard]] const std::vector<engine::Ref<AScreenSwitcher>>& HideChain() const { return _hideSwitchersChain; }
  [[nodiscard]] AScreenSwitcher* Lock() const { return _lock.Get(); }
  [[nodiscard]] engine::ecs::World* World() const { return _world; }

  [[nodiscard]] AuthoredCallbacks& OnShow() { return _onShow; }
  [[nodiscard]] AuthoredCallbacks& OnHide() { return _onHide; }

  void ReadFields(engine::content::FieldReader& reader) override;

 protected:
  void Enable();
  void Disable();

  std::vector<engine::Ref<AUIEntity>> _extensions;
  std::vector<engine::Ref<AScreenSwitcher>> _showSwitchersChain;
  std::vector<engine::Ref<AScreenSwitcher>> _hideSwitchersChain;
  AuthoredCallbacks _onShow;
  AuthoredCallbacks _onHide;
  engine::Ref<AScreenSwitcher> _lock;
  engine::ecs::World* _world = nullptr;
};

}  // namespace mh
