/*
 * Declares the carriers' content registration; a forward declaration of the registry is enough.
 */
#pragma once
namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterCarriersContent(engine::content::ContentRegistry& registry);

}  // namespace mh
