/*
 * Turns an address into one normal-form path or an error text, doing the checks for absolute and
 * climbing paths before it normalizes.
 */
#include "platform/streaming/address.h"

#include <filesystem>

namespace engine::streaming {

ResolvedAddress ResolveAddress(const std::string& address) {
  std::filesystem::path path(address);
  if (address.empty()) return {"", "the address is empty"};
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
    return {"", "addresses are relative to the assets folder"};
  // Checked on the raw parts, since normalizing would fold "a/../b" into "b" and hide the climb.
  for (const auto& part : path)
    if (part == "..") return {"", "addresses may not leave the assets folder"};
  path = path.lexically_normal();
  if (!path.has_filename() || path.filename() == ".") return {"", "the address names no file"};
  if (!path.has_extension()) path += ".json";
  return {path.generic_string(), ""};
}

}  // namespace engine::streaming
