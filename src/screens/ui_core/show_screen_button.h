#pragma once
// "ShowScreenButton": a click asks for screen _targetID of layer _targetLayer, once its screen
// has given it the world.
#include "screens/ui_core/ui_entity.h"

namespace mh {

class ShowScreenButton : public WordEventButton {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

 protected:
  void Do() override;

 private:
  int _targetID = 0;
  int _targetLayer = 0;
};

}  // namespace mh
