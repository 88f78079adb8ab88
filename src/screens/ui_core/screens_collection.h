#pragma once
// "ScreensCollection" and "ScreenCollectionLayer": which template each screen of each layer is
// made from. Layers are separate assets referenced with {"asset": path}, so one layer's list can
// be shared between collections; entries are inline records {"ID": int, "Screen": {"asset": ...}}.
// Lookup takes the first matching layer, then its first matching entry.
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/asset_database.h"

namespace mh {

struct ScreenIDEntry {
  int ID = 0;
  engine::Ref<engine::content::Template> Screen;
};

class ScreenCollectionLayer : public engine::content::Asset {
 public:
  int LayerID = 0;
  std::vector<ScreenIDEntry> Screens;

  void ReadFields(engine::content::FieldReader& reader) override;
};

class ScreensCollection : public engine::content::Asset {
 public:
  std::vector<engine::Ref<ScreenCollectionLayer>> Layers;

  // The template of screen `id` of layer `layer`, or null.
  [[nodiscard]] engine::content::Template* GetScreen(int id, int layer) const;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
