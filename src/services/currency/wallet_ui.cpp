/*
 * Connects money counter widgets to the wallets through the world. Each widget's Init adds a view
 * entity that refers back to it, and the system walks these views to rewrite the texts when
 * something has changed.
 */
#include "services/currency/wallet_ui.h"

#include <string>

#include "platform/content/field_reader.h"
#include "platform/ecs/injector.h"
#include "platform/scene/scene_object.h"
#include "screens/ui_core/screen_components.h"

namespace mh {

void WalletUI::ReadFields(engine::content::FieldReader& reader) {
  reader.Enum("Wallet", Wallet, 3);
  reader.Reference("Text", Text);
}

void WalletUI::Awake() {
  if (!Text) Text = Owner().GetComponent<engine::ui::Text>();
}

void WalletUI::Init(engine::ecs::World& world, engine::ecs::Entity) {
  // The view gets its own entity, not the screen's, so it is not tied to that entity's removal and
  // is cleaned up in Run.
  world.Add<WalletUIView>(world.NewEntity()).View = engine::Ref<WalletUI>(this);
}

void WalletUISystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  // Supplied by CurrencyProvider, which injects a facade whether or not there is an application
  // container.
  in.Required(_wallets);
  _changed = &in.Filter<CurrencyChangedSignal>().End();
  _uiUpdate = &in.Filter<UIUpdate>().End();
  _views = &in.Filter<WalletUIView>().End();
}

void WalletUISystem::Run() {
  if (_changed->Empty() && _uiUpdate->Empty()) return;
  for (engine::ecs::Entity entity : *_views) {
    WalletUI* view = _world->Get<WalletUIView>(entity).View.Get();
    if (view == nullptr) {
      _world->DelEntity(entity);
      continue;
    }
    const auto index = static_cast<std::size_t>(view->Wallet);
    // A widget without a text, or naming a wallet the facade does not have, is passed over and its
    // text stays as it was.
    if (view->Text && index < _wallets->Wallets().size())
      view->Text->text = std::to_string(_wallets->Wallets()[index].Amount());
  }
}

}  // namespace mh
