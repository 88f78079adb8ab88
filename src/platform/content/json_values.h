#pragma once
// Reading typed values out of JSON that comes from outside (saved records): a value of the wrong
// type or out of a 32-bit int's range throws std::runtime_error naming its path, which the caller
// turns into its own error text.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine::json {

[[noreturn]] inline void Wrong(const std::string& path, const char* expected) {
  throw std::runtime_error((path.empty() ? std::string("the text") : path) + " is not " + expected);
}

inline int ReadInt(const nlohmann::ordered_json& value, const std::string& path) {
  if (!value.is_number_integer()) Wrong(path, "an integer");
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      Wrong(path, "a 32-bit integer");
  } else {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Wrong(path, "a 32-bit integer");
  }
  return value.get<int>();
}

}  // namespace engine::json
