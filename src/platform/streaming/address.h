#pragma once
// Addresses of streamed assets and resources: the path of a file relative to the assets folder
// ("levels/level_01.json").
// - An address without an extension names the ".json" file ("levels/level_01"), so authored
//   lists may leave it out; any other extension is kept as written.
// - Addresses are compared in normal form: "levels/a", "./levels/a.json" and "levels/a.json" are
//   one address, and the normal form is the asset database's key for the file.
// - Empty and absolute addresses, and any that climbs out with "..", are refused.
#include <string>

namespace engine::streaming {

struct ResolvedAddress {
  std::string path;   // normal form, relative to the assets folder; empty when refused
  std::string error;  // why it was refused
  [[nodiscard]] bool Ok() const { return error.empty(); }
};

[[nodiscard]] ResolvedAddress ResolveAddress(const std::string& address);

}  // namespace engine::streaming
