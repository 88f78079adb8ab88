#pragma once
// Struck things briefly wear another material: the renderers whose material can be swapped, and
// the time until their own materials come back.
#include "platform/core/object.h"

namespace mh::MaterialChanging {

class VisualPartsComponent;

struct VisualParts {
  engine::Ref<VisualPartsComponent> Component;
};

struct ChangeMaterialTimer {
  float RemainingTime = 0.f;
};

}  // namespace mh::MaterialChanging
