#pragma once
// The content types of the shared services: wallets, cameras, input, and the providers of routines, vibration and camera switching.

namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterServicesContent(engine::content::ContentRegistry& registry);

}  // namespace mh
