/*
 * Flattens the tree of collections under a top-level collection into text, one line for each leaf
 * system.
 */
#include "frame/runner/system_listing.h"

namespace mh {
namespace {

// The prefix is passed down unchanged, so a system nested several collections deep is still listed
// under the outermost provider; an empty collection adds no line.
void ListLeaves(const engine::ecs::SystemCollection& collection, const std::string& prefix, std::string& out) {
  for (const auto& system : collection.Systems()) {
    if (const auto* nested = system->AsCollection())
      ListLeaves(*nested, prefix, out);
    else
      out += prefix + system->Name() + "\n";
  }
}

}  // namespace

std::string ListSystems(const engine::ecs::SystemCollection& topLevel) {
  std::string out;
  for (const auto& system : topLevel.Systems()) {
    if (const auto* provider = system->AsCollection())
      ListLeaves(*provider, topLevel.Name() + "\t" + provider->Name() + "\t", out);
    else
      out += topLevel.Name() + "\t-\t" + system->Name() + "\n";
  }
  return out;
}

}  // namespace mh
