#pragma once
// Forward declarations of the ECS types, for headers that only pass them around.
#include <cstdint>

namespace engine::ecs {

struct Entity;
struct WorldConfig;
class World;
class PoolBase;
template <class T>
class Pool;
class Filter;
template <class... T>
struct TypeList;
template <class Inc, class Exc>
class FilterQuery;
class System;
class SystemCollection;
class InjectMap;
class Injector;

}  // namespace engine::ecs
