#pragma once
// The content types of the whole economy: each of its folders' own, its trigger exits and its system providers.

namespace engine::content {
class ContentRegistry;
}

namespace mh {

void RegisterEconomyContent(engine::content::ContentRegistry& registry);

}  // namespace mh
