/*
 * Reads the layer and screen lists from content and finds a template by scanning them in order.
 */
#include "screens/ui_core/screens_collection.h"

#include "platform/content/field_reader.h"

namespace mh {

void ScreenCollectionLayer::ReadFields(engine::content::FieldReader& reader) {
  reader.Int("LayerID", LayerID);
  reader.RecordList("Screens", [this](std::size_t index, engine::content::FieldReader& entry) {
    // Index 2 on an empty list grows it to 3 entries.
    if (Screens.size() <= index) Screens.resize(index + 1);
    entry.Int("ID", Screens[index].ID);
    entry.Reference("Screen", Screens[index].Screen);
  });
}

void ScreensCollection::ReadFields(engine::content::FieldReader& reader) { reader.ReferenceList("Layers", Layers); }

engine::content::Template* ScreensCollection::GetScreen(int id, int layer) const {
  for (const auto& ref : Layers) {
    const ScreenCollectionLayer* entry = ref.Get();
    if (!entry || entry->LayerID != layer) continue;
    for (const ScreenIDEntry& screen : entry->Screens)
      if (screen.ID == id) return screen.Screen.Get();
    // The first layer with this ID settles the lookup: a second layer with the same ID is not
    // searched, even if it has the screen.
    return nullptr;
  }
  return nullptr;
}

}  // namespace mh
