#pragma once
// A configuration asset: a typed record read from one JSON file under assets/.
// One path gives one shared instance per run (assets may hold run-wide state).
#include <string>

#include "platform/core/object.h"

namespace engine::content {

class FieldReader;

class Asset : public Object {
 public:
  // The asset's own name: its "name" field when authored, else the file name without extension.
  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] const std::string& Path() const { return _path; }

  virtual void ReadFields(FieldReader& reader);
  // Called once all fields (and the assets they refer to) are read.
  virtual void OnLoaded() {}

  [[nodiscard]] std::string DebugName() const override { return _path; }

 private:
  friend class AssetDatabase;
  std::string _name;
  std::string _path;
};

}  // namespace engine::content
