#pragma once
#include "platform/scene/component.h"

namespace mh {

// What the level spawners show while a level loads.
class LevelLoadingView : public engine::Component {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Progress from 0 to 1.
  virtual void RecordProgress(float progress) = 0;
};

}  // namespace mh
