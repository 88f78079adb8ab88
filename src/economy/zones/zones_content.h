#pragma once

namespace engine::content {
class ContentRegistry;
}

namespace mh {

// Names the content types of interactive zones: the zones' configuration and their view element.
void RegisterZonesContent(engine::content::ContentRegistry& registry);

}  // namespace mh
