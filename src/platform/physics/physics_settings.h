#pragma once
// The physics settings of a game: gravity, the broad-phase cell size, contact friction, and which
// layers never interact (the collision matrix).
// Read from assets/physics_settings.json when it exists:
//   {"gravity": [0, -9.81, 0], "cellSize": 4, "friction": 0.5,
//    "ignore": [["Player", "Zone"], ["Debris", "Debris"]]}
// Every field is optional; unknown fields and layer names not in the build settings are content
// errors naming the file and the JSON path.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace engine::physics {

// One bit per layer index.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
[[nodiscard]] constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  float cellSize = 4;
  float friction = 0.5f;  // Coulomb coefficient of every solid contact
  // collidesWith[i] has bit j set when layers i and j interact (all do by default).
  std::array<LayerMask, 32> collidesWith;

  PhysicsSettings() { collidesWith.fill(kAllLayers); }

  [[nodiscard]] bool LayersInteract(int a, int b) const {
    return a >= 0 && a < 32 && (collidesWith[a] & LayerBit(b)) != 0;
  }
  void SetLayersInteract(int a, int b, bool interact);
};

// Settings from the JSON of `file`; `layerNames` are the engine's. Throws content::ContentError.
[[nodiscard]] PhysicsSettings ReadPhysicsSettings(const nlohmann::json& document, const std::string& file,
                                                  const std::vector<std::string>& layerNames);

}  // namespace engine::physics
