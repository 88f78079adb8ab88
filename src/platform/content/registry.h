#pragma once
// The one place where every scene component type and configuration asset type is named for
// content. A type registers its content name and a factory; its fields are read by its own
// ReadFields. Lookups by name fail with null, so the caller can report the file and path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/content/asset.h"
#include "platform/scene/component.h"

namespace engine::content {

class ContentRegistry {
 public:
  template <class T>
  void RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    Add(_components, std::move(name), typeid(T), [] { return std::unique_ptr<Object>(new T()); });
  }
  template <class T>
  void RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>);
    Add(_assets, std::move(name), typeid(T), [] { return std::unique_ptr<Object>(new T()); });
  }

  [[nodiscard]] std::unique_ptr<Component> CreateComponent(std::string_view name) const;
  [[nodiscard]] std::unique_ptr<Asset> CreateAsset(std::string_view name) const;
  [[nodiscard]] bool HasComponent(std::string_view name) const { return _components.count(std::string(name)) > 0; }
  // The content name of an object's type, or empty when it is not registered.
  [[nodiscard]] std::string_view NameOf(const Object& object) const;

 private:
  using Factory = std::function<std::unique_ptr<Object>()>;
  void Add(std::map<std::string, Factory, std::less<>>& table, std::string name, const std::type_info& type,
           Factory factory);

  std::map<std::string, Factory, std::less<>> _components;
  std::map<std::string, Factory, std::less<>> _assets;
  std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace engine::content
