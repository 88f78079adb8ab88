#pragma once
// Compile-time type names and identities, without run-time reflection.
// - TypeName<T>() is the qualified C++ name ("mh::Fade"), the same on g++ and clang.
// - TypeId<T>() is a process-unique key for T, usable in maps; TypeId is ordered and hashable.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
#if defined(__clang__) || defined(__GNUC__)
  return __PRETTY_FUNCTION__;
#else
#error "unsupported compiler"
#endif
}

constexpr std::string_view ExtractTypeName(std::string_view raw) {
  // g++: "... [with T = ns::Name; std::string_view = ...]"   clang: "... [T = ns::Name]"
  std::size_t start = raw.find("T = ");
  if (start == std::string_view::npos) return raw;
  start += 4;
  std::size_t end = raw.find_first_of(";]", start);
  return raw.substr(start, end - start);
}
}  // namespace detail

template <class T>
constexpr std::string_view TypeName() {
  return detail::ExtractTypeName(detail::RawTypeName<T>());
}

// The name without its namespaces ("Fade" for "mh::Fade"); template arguments are kept.
std::string_view ShortTypeName(std::string_view qualified);

// Demangled name of a run-time type (typeid(x).name()).
std::string DemangledName(const char* mangled);

class TypeId {
 public:
  constexpr TypeId() = default;
  [[nodiscard]] std::string_view Name() const { return _info ? _info->name : std::string_view("<none>"); }
  [[nodiscard]] bool Valid() const { return _info != nullptr; }
  friend bool operator==(TypeId a, TypeId b) { return a._info == b._info; }
  friend bool operator<(TypeId a, TypeId b) { return std::less<const void*>{}(a._info, b._info); }
  [[nodiscard]] std::size_t Hash() const { return std::hash<const void*>{}(_info); }

  template <class T>
  static TypeId Of();

 private:
  struct Info {
    std::string_view name;
  };
  explicit constexpr TypeId(const Info* info) : _info(info) {}
  const Info* _info = nullptr;
};

template <class T>
TypeId TypeId::Of() {
  static constexpr Info info{TypeName<T>()};
  return TypeId(&info);
}

template <class T>
TypeId TypeIdOf() {
  return TypeId::Of<std::remove_cv_t<std::remove_reference_t<T>>>();
}

}  // namespace engine

template <>
struct std::hash<engine::TypeId> {
  std::size_t operator()(engine::TypeId id) const noexcept { return id.Hash(); }
};
