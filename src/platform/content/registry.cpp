/*
 * Maps content names to factories, in separate tables for components and assets, and maps C++
 * types back to names for lookups by object.
 */
#include "platform/content/registry.h"

#include <stdexcept>

namespace engine::content {

void ContentRegistry::Add(std::map<std::string, Factory, std::less<>>& table, std::string name,
                          const std::type_info& type, Factory factory) {
  // A name must be unique across both tables. Checking first leaves all maps unchanged on a throw.
  if (_components.count(name) || _assets.count(name)) throw std::logic_error("content type registered twice: " + name);
  _names[std::type_index(type)] = name;
  table.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ContentRegistry::CreateComponent(std::string_view name) const {
  auto it = _components.find(name);
  if (it == _components.end()) return nullptr;
  // The cast holds because RegisterComponent accepts only types derived from Component.
  return std::unique_ptr<Component>(static_cast<Component*>(it->second().release()));
}

std::unique_ptr<Asset> ContentRegistry::CreateAsset(std::string_view name) const {
  auto it = _assets.find(name);
  if (it == _assets.end()) return nullptr;
  return std::unique_ptr<Asset>(static_cast<Asset*>(it->second().release()));
}

std::string_view ContentRegistry::NameOf(const Object& object) const {
  // Looks up the dynamic type, so an unregistered subclass gets no name from its base.
  auto it = _names.find(std::type_index(typeid(object)));
  return it == _names.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace engine::content
