#pragma once
#include <stdexcept>
#include <string>

namespace engine::content {

// Bad content: names the file and the JSON path of the offending value.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string jsonPath, const std::string& message)
      : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message),
        _file(std::move(file)),
        _path(std::move(jsonPath)) {}
  [[nodiscard]] const std::string& File() const { return _file; }
  [[nodiscard]] const std::string& JsonPath() const { return _path; }

 private:
  std::string _file;
  std::string _path;
};

}  // namespace engine::content
