/*
 * Fills one content registry with the game's types by passing it through each area's own register
 * function in turn. A new type belongs in its area's function, while a new area needs its own call
 * here, or its types stay out of the registry. The provider asset is registered directly at the
 * end, since it draws on many of the areas at once.
 */
#include "composition/game_content.h"

#include "composition/murkhold_provider.h"
#include "defence/camp/camp_content.h"
#include "defence/combat/combat_content.h"
#include "defence/config/config_content.h"
#include "defence/enemies/enemies_content.h"
#include "defence/health/health_content.h"
#include "defence/materials/material_changing_content.h"
#include "defence/mining/mining_content.h"
#include "defence/player/player_content.h"
#include "defence/turrets/turrets_content.h"
#include "defence/waves/waves_content.h"
#include "economy/providers/economy_content.h"
#include "guidance/farms/farms_content.h"
#include "frame/frame_content.h"
#include "npc/carriers/carriers_content.h"
#include "npc/navigation/npc_navigation_content.h"
#include "platform/content/registry.h"
#include "screens/hud/hud_content.h"
#include "screens/levels/level_list_content.h"
#include "screens/ui_core/screen_content.h"
#include "services/basic/services_content.h"

namespace mh {

// One call per area, in the order the areas stand on each other; each area names its own types.
void RegisterGameContent(engine::content::ContentRegistry& registry) {
  RegisterFrameContent(registry);
  RegisterScreenContent(registry);
  RegisterServicesContent(registry);
  RegisterNpcNavigationContent(registry);
  RegisterCarriersContent(registry);
  RegisterEconomyContent(registry);
  RegisterDefenceConfigContent(registry);
  RegisterHealthContent(registry);
  MaterialChanging::RegisterMaterialChangingContent(registry);
  RegisterMiningContent(registry);
  RegisterCampContent(registry);
  RegisterDefencePlayerContent(registry);
  RegisterEnemiesContent(registry);
  RegisterWavesContent(registry);
  RegisterCombatContent(registry);
  RegisterTurretsContent(registry);
  RegisterFarmsContent(registry);
  RegisterHudContent(registry);
  RegisterLevelListContent(registry);
  // The string is the name under which content knows this asset type, so changing it means
  // changing the content that uses it too.
  registry.RegisterAsset<MurkholdProvider>("MurkholdProvider");
}

}  // namespace mh
