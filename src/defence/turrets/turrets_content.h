#pragma once
// The content types of the turret slots: the slot, its looks and its level panel.
#include "platform/content/registry.h"

namespace mh {

void RegisterTurretsContent(engine::content::ContentRegistry& registry);

}  // namespace mh
