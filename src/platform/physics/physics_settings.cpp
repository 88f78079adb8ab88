/*
 * Turns a settings document into a PhysicsSettings, starting from the defaults and overwriting the
 * fields that are present. The first problem found stops the reading with a content error that
 * carries the file and the JSON path. Layer names become indices by their position in the given
 * list, and each ignored pair is then cleared in the collision matrix.
 */
#include "platform/physics/physics_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"

namespace engine::physics {

// Writes both halves of the matrix, so asking about two layers gives the same answer in either
// order. Layers outside 0 to 31 are ignored.
void PhysicsSettings::SetLayersInteract(int a, int b, bool interact) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (interact) {
    collidesWith[a] |= LayerBit(b);
    collidesWith[b] |= LayerBit(a);
  } else {
    collidesWith[a] &= ~LayerBit(b);
    collidesWith[b] &= ~LayerBit(a);
  }
}

PhysicsSettings ReadPhysicsSettings(const nlohmann::json& document, const std::string& file,
                                    const std::vector<std::string>& layerNames) {
  using content::ContentError;
  if (!document.is_object()) throw ContentError(file, "", "expected an object of physics settings");
  PhysicsSettings settings;
  auto number = [&](const nlohmann::json& value, const std::string& path) {
    if (!value.is_number()) throw ContentError(file, path, "expected a number");
    return value.get<float>();
  };
  for (auto it = document.begin(); it != document.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& value = it.value();
    std::string path = "/" + key;
    if (key == "gravity") {
      if (!value.is_array() || value.size() != 3) throw ContentError(file, path, "expected [x, y, z]");
      settings.gravity = {number(value[0], path + "/0"), number(value[1], path + "/1"), number(value[2], path + "/2")};
    } else if (key == "cellSize") {
      settings.cellSize = number(value, path);
      // The negated comparison also turns away NaN, which a plain test for zero or less would let
      // through.
      if (!(settings.cellSize > 0)) throw ContentError(file, path, "expected a positive cell size");
    } else if (key == "friction") {
      settings.friction = number(value, path);
      if (!(settings.friction >= 0)) throw ContentError(file, path, "expected a friction of 0 or more");
    } else if (key == "ignore") {
      if (!value.is_array()) throw ContentError(file, path, "expected a list of layer name pairs");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& pair = value[i];
        std::string pairPath = path + "/" + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2) throw ContentError(file, pairPath, "expected a pair of layer names");
        int layers[2];
        for (std::size_t k = 0; k < 2; ++k) {
          std::string namePath = pairPath + "/" + std::to_string(k);
          if (!pair[k].is_string()) throw ContentError(file, namePath, "expected a layer name");
          const auto& name = pair[k].get_ref<const std::string&>();
          auto found = std::find(layerNames.begin(), layerNames.end(), name);
          if (found == layerNames.end())
            throw ContentError(file, namePath, "unknown layer \"" + name + "\" (not in the build settings)");
          layers[k] = static_cast<int>(found - layerNames.begin());
        }
        // With the names Default, Player and Zone, ignoring Player and Zone clears bit 2 in row 1
        // and bit 1 in row 2. A layer paired with itself clears its own bit.
        settings.SetLayersInteract(layers[0], layers[1], false);
      }
    } else {
      throw ContentError(file, path, "unknown field");
    }
  }
  return settings;
}

}  // namespace engine::physics
