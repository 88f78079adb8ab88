#pragma once
// "MoveScreenSwitch": slides the screen's transform between a hide point and a show point
// (world positions, linear, game time) while holding the screen's lock, then hands on.
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "screens/ui_core/screen_switcher.h"

namespace mh {

class MoveScreenSwitch : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void Show(int current) override;
  void Hide(int current) override;
  void StopChain() override;
  void ReadFields(engine::content::FieldReader& reader) override;

  [[nodiscard]] bool Moving() const;

 private:
  void Move(int current, bool show);

  engine::Ref<engine::SceneObject> _hidepoint;
  engine::Ref<engine::SceneObject> _showPoint;
  engine::Ref<engine::SceneObject> _screenTransform;
  float _transitionTime = 0.3f;
  engine::RoutineHandle _routine;
};

}  // namespace mh
