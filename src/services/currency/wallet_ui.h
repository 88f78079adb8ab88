#pragma once
// Money counters on screens. A WalletUI widget names a wallet and a text; when its screen is
// created it puts a WalletUIView entity in the world, and WalletUISystem rewrites every such text
// with its wallet's amount (plain decimal) in any frame that has a CurrencyChangedSignal or a
// UIUpdate. Showing a screen raises UIUpdate, so a screen made after a change shows the amount.
// - A widget destroyed with its screen takes its view entity with it at the next refresh.
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"
#include "platform/ui/text.h"
#include "screens/ui_core/ui_entity.h"
#include "services/currency/wallet.h"

namespace mh {

class WalletUI : public AUIEntity {
 public:
  WalletType Wallet = WalletType::Player;
  engine::Ref<engine::ui::Text> Text;

  void ReadFields(engine::content::FieldReader& reader) override;
  void Init(engine::ecs::World& world, engine::ecs::Entity screenEntity) override;

 protected:
  // Without a Text set, the text on the widget's own object.
  void Awake() override;
};

struct WalletUIView {
  engine::Ref<WalletUI> View;
};

class WalletUISystem : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::World* _world = nullptr;
  WalletsFacade* _wallets = nullptr;
  engine::ecs::Filter* _changed = nullptr;
  engine::ecs::Filter* _uiUpdate = nullptr;
  engine::ecs::Filter* _views = nullptr;
};

}  // namespace mh
