#pragma once
// The game's fixed identifiers with their display names, for menus, debug tools and content
// checks. Each list is built once, on first use, and keeps its order (menus show it as is). The
// values come from the enumerations (ResourcesType, UpgradeType, InteractiveZoneType).
#include <string_view>
#include <vector>

namespace mh {

struct NamedId {
  std::string_view Name;
  int Value;
};

class DataHelpers {
 public:
  [[nodiscard]] static const std::vector<NamedId>& ResourceTypes();
  [[nodiscard]] static const std::vector<NamedId>& UpgradeTypes();
  [[nodiscard]] static const std::vector<NamedId>& InteractiveZoneTypes();
};

}  // namespace mh
