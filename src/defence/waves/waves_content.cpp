/*
 * Registers the wave panel component under the name content uses for it.
 */
#include "defence/waves/waves_content.h"

#include "defence/waves/wave_panel_ui.h"

namespace mh {

void RegisterWavesContent(engine::content::ContentRegistry& registry) {
  registry.RegisterComponent<WavePanelUI>("WavePanelUI");
}

}  // namespace mh
