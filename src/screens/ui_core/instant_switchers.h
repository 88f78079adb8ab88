#pragma once
// Switchers whose step is immediate: they switch something, then hand on at once.
// "ActiveSwitcher" (de)activates an object; "CanvasSwitcher" switches a canvas and a raycaster;
// "RaycasterSwitcher" switches only a raycaster (a Canvas's raycasterEnabled).
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "screens/ui_core/screen_switcher.h"

namespace mh {

class ActiveSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void Show(int current) override;
  void Hide(int current) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  engine::Ref<engine::SceneObject> _screen;
};

class CanvasSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void Show(int current) override;
  void Hide(int current) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  void Switch(bool on);
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Canvas> _raycaster;
};

class RaycasterSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void Show(int current) override;
  void Hide(int current) override;
  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  engine::Ref<engine::ui::Canvas> _raycaster;
};

}  // namespace mh
