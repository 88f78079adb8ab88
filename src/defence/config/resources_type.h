#pragma once
// The three kinds of resource the player mines and pays with. The values are stored in content
// and saves, so they never change.
#include <cstdint>

namespace mh {

enum class ResourcesType : int32_t { Iron = 0, Gold = 1, Crystal = 2 };

// Resource ids are valid in [0, kResourcesTypeCount).
inline constexpr int kResourcesTypeCount = 3;

}  // namespace mh
