// The full-stack label: shown only while its inventory has a capacity and no room for one unit
// more, placed on the screen over the stack's top, hidden behind the camera.
#include <gtest/gtest.h>

#include <string>

#include "economy/resources/inventory.h"
#include "economy/visualisation/pile_storage_visualization.h"
#include "economy/visualisation/stack_full_label.h"
#include "composition/game_content.h"
#include "platform/camera/camera.h"
#include "platform/content/asset_database.h"
#include "platform/host/engine_content.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/temp_assets.h"

namespace mh::stack_label_test {

// Builds a small scene from JSON for each case, runs one frame and checks whether the full-stack
// label is shown and where. The inventory's amount decides whether it is full, while the cells on
// the pile decide how high the label stands, so a test fills the two separately. The label starts
// inactive, so a case that expects it shown depends on the frame to switch it on. Its place on the
// screen is compared with the camera's projection of the label's anchor.
struct LabelCase {
  const char* name;
  // A capacity of -1 stands for no limit, so 50 held units still do not count as full; 0 is a real
  // capacity that is full from the start.
  int capacity;
  int held;
  float holderZ;  // the camera stands at z -10 looking along +z
  bool shown;
  // Compared only when the label is shown, so the hidden cases simply carry 0.
  float anchorY;  // over the top cell, or over the holder without cells
  friend void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }
};

class StackFullLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(StackFullLabels, ShowOverTheStackOnlyWhileTheInventoryIsFull) {
  // Declared before the engine, so the asset directory outlives the engine that reads from it.
  testsupport::TempAssets assets;
  // The inventory in the template refers to this asset, so it has to exist before the template is
  // loaded.
  assets.Write("config/resources.json", R"({"type": "ResourcesConfig", "resourceFlightTime": 0.5})");
  assets.Write("holder.json", R"({"objects": [
    {"id": "camera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
    {"id": "holder", "position": [0, 0, )" +
                                  std::to_string(GetParam().holderZ) + R"(], "components": [
      {"type": "InventoryComponent", "maxInventoryCapacityWithoutUpgrades": )" +
                                  std::to_string(GetParam().capacity) +
                                  R"(, "resourceTypeIdsOfWhatInventoryCanStore": [0],
       "resourcesConfig": {"asset": "config/resources.json"}},
      {"type": "PileResourceStorageVisualizationComponent", "piles": [{"ref": "pile"}], "itemsOnPileYOffset": 0.25},
      {"type": "StackFullLabel", "_inventory": {"ref": "holder/InventoryComponent"},
       "_piles": {"ref": "holder/PileResourceStorageVisualizationComponent"}, "_label": {"ref": "label/Text"},
       "_offset": [0, 0.5, 0]}]},
    {"id": "pile", "parent": "holder", "position": [0, 1, 0]},
    {"id": "canvas", "parent": "holder", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
    {"id": "label", "parent": "canvas", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0]},
      {"type": "Text", "text": "MAX"}]}]})");
  engine::Engine engine{{assets.Root(), 1}};
  // Both registrations come before Load: the template mixes engine components such as Camera and
  // Text with the game's inventory, piles and label.
  engine::RegisterEngineContent(engine.Registry());
  RegisterGameContent(engine.Registry());
  engine.Instantiate(engine.Assets().Load<engine::content::Template>("holder.json"));
  engine::SceneObject* holder = nullptr;
  engine::ui::Text* text = nullptr;
  // The template holds one StackFullLabel and one Text, so searching by component finds exactly
  // the objects meant.
  for (engine::SceneObject* o : engine.AllObjects()) {
    if (o->GetComponent<StackFullLabel>()) holder = o;
    if (auto* t = o->GetComponent<engine::ui::Text>()) text = t;
  }
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(text, nullptr);
  auto& inventory = *holder->GetComponent<InventoryComponent>();
  auto& piles = *holder->GetComponent<PileResourceStorageVisualizationComponent>();
  // At most three cells are made, even for the case with 50 units. They have no scene objects,
  // because the anchor needs just the height of the top cell.
  for (int guid = 1; guid <= GetParam().held && guid <= 3; ++guid) {  // a few visible units
    ResourceUnit unit;
    unit.ResourceGUID = guid;
    unit.ResourceAmount = 1;
    piles.AllocateStorageCell(unit);
  }
  // This amount, not the cells above, is what the label compares with the capacity.
  inventory.AddResource(0, GetParam().held);
  engine.Frame(1.f / 60.f);

  const StackFullLabel& label = *holder->GetComponent<StackFullLabel>();
  EXPECT_EQ(text->Owner().ActiveSelf(), GetParam().shown);
  // A hidden label has no position worth comparing, and behind the camera the projection would
  // mean nothing.
  if (!GetParam().shown) return;
  const engine::Vec3 anchor = label.Anchor();
  // For the full stack this is 1 + 0.5 + 0.5 = 2; without cells the holder's own height of 0 plus
  // the offset gives 0.5.
  EXPECT_NEAR(anchor.y, GetParam().anchorY, 1e-4f);
  // The size given here has to match the screen size the UI lays out with, which this test leaves
  // at its default.
  const engine::Vec3 screen = engine::camera::Camera::Main(engine)->WorldToScreenPoint(anchor, 540, 960);
  const engine::ui::Rect rect = text->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect();
  // The label's pivot is at the middle of its bottom edge, so the centre is compared across and
  // the lower edge upwards.
  EXPECT_NEAR(rect.Center().x, screen.x, 0.5f);
  EXPECT_NEAR(rect.min.y, screen.y, 0.5f);
}

// The third unit's cell is two cells (0.25 m each) above the pile's base at 1 m.
INSTANTIATE_TEST_SUITE_P(Labels, StackFullLabels,
                         ::testing::Values(LabelCase{"Full", 3, 3, 5, true, 1 + 2 * 0.25f + 0.5f},
                                           LabelCase{"RoomForOneMore", 4, 3, 5, false, 0},
                                           LabelCase{"UnlimitedCapacity", -1, 50, 5, false, 0},
                                           LabelCase{"ZeroCapacityWithoutUnits", 0, 0, 5, true, 0.5f},
                                           LabelCase{"BehindTheCamera", 3, 3, -20, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace mh::stack_label_test
