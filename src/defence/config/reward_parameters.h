#pragma once
// What a beaten wave or enemy pays out: money into the player's wallet, or resource units into
// the player's inventory.
#include <cstdint>

#include "defence/config/resources_type.h"

namespace mh {

enum class RewardType : int32_t { Money = 0, Resources = 1 };

struct RewardParameters {
  mh::RewardType RewardType = mh::RewardType::Money;
  ResourcesType ResourceType = ResourcesType::Iron;
  int Amount = 0;
};

}  // namespace mh
