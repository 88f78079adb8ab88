// Our navigation against Recast/Detour on the same scene: the default level's ground and the
// obstacles it bakes (gate, turret bases, farm, deposits). A step of the empty level, path
// queries between the same seeded point pairs, and one step of 200 agents walking to seeded
// destinations (each given a new one when it arrives), side by side; also our 200-agent step
// with an obstacle switched in it. The end prints each against its peer. Recast/Detour is used
// here only (desktop, for reference); the game never links it.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "composition/game_content.h"
#include "platform/content/asset.h"
#include "platform/core/random.h"
#include "platform/host/engine_content.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

#include "peer_report.h"  // the main, printing each run against its peer

namespace {

using engine::Vec3;
using engine::navigation::NavGrid;
using engine::navigation::NavObstacle;
using engine::navigation::ObstacleShape;

// Both crowds hold this many agents. The figure is also the capacity given to each Detour crowd,
// and it is subtracted from the retarget counters.
constexpr int kAgents = 200;
constexpr int kQueries = 256;
constexpr float kAgentRadius = 0.4f;
constexpr float kSpeed = 3.5f;
constexpr float kDt = 1.f / 60.f;

// The default level, instantiated in an engine: its surface bakes and its obstacles stand.
struct Level {
  // Content types are registered before the template is loaded and instantiated, so that its
  // components can be made. The obstacles are gathered last, from objects that then exist.
  Level() : engine({MURKHOLD_ASSETS_DIR, 1}) {
    engine::RegisterEngineContent(engine.Registry());
    mh::RegisterGameContent(engine.Registry());
    engine.ReadBuildSettings();
    auto& level = engine.Assets().Load<engine::content::Template>("levels/level_01.json");
    engine.Instantiate(level);
    for (engine::SceneObject* o : engine.AllObjects())
      for (auto* obstacle : o->GetComponents<engine::navigation::NavMeshObstacle>()) {
        NavObstacle shape;
        // Shape fills the local through its argument, and its result decides whether the value
        // counts. An obstacle that is not standing is skipped, so both sides are built from the
        // same list.
        if (obstacle->Standing() && obstacle->Shape(shape)) obstacles.push_back(shape);
      }
  }
  engine::navigation::NavigationWorld& Nav() { return engine.Extension<engine::navigation::NavigationWorld>(); }
  engine::Engine engine;
  std::vector<NavObstacle> obstacles;
};

// Built on the first call and shared by the benchmarks after that. They reach it before their
// timed loops, so loading the level is not measured. Those that step a world make their own from
// its settings and leave this one as it was.
Level& TheLevel() {
  static Level level;
  return level;
}

// Seeded walkable points, the same for both sides.
std::vector<Vec3> Points(int count, unsigned long long seed) {
  const NavGrid& grid = TheLevel().Nav().Grid();
  engine::Random random(seed);
  std::vector<Vec3> points;
  const auto& s = grid.Settings();
  // Draws again until enough points have landed on walkable ground, so the grid must have some
  // inside the inset bounds or the loop would not end. One seed gives one list, which is how the
  // two sides get equal points.
  while (static_cast<int>(points.size()) < count) {
    // The inset of 1 keeps samples off the border. Braces evaluate left to right, so x is drawn
    // before z and the sequence is fixed by the seed.
    Vec3 p{random.Range(s.min.x + 1, s.max.x - 1), s.min.y, random.Range(s.min.z + 1, s.max.z - 1)};
    if (grid.IsWalkable(p)) points.push_back(p);
  }
  return points;
}

// --- Recast/Detour: the same ground and obstacles as triangles, baked the usual way.
struct Detour {
  Detour() {
    const NavGrid& grid = TheLevel().Nav().Grid();
    const auto& s = grid.Settings();
    const float y = s.min.y;
    // The ground, then each obstacle as upright walls 3 m high (no tops: nothing to stand on).
    AddQuad({s.min.x, y, s.min.z}, {s.min.x, y, s.max.z}, {s.max.x, y, s.max.z}, {s.max.x, y, s.min.z});
    for (const NavObstacle& o : TheLevel().obstacles) {
      std::vector<Vec3> ring;
      if (o.shape == ObstacleShape::Circle) {
        for (int i = 0; i < 16; ++i) {
          // Sixteen corners, 22.5 degrees apart, lie on the circle, so the sides cut slightly
          // inside it: with radius 1 the middle of a side is about 0.98 from the centre.
          const float a = static_cast<float>(i) * 6.2831853f / 16.f;
          ring.push_back({o.center.x + o.radius * std::cos(a), y, o.center.z + o.radius * std::sin(a)});
        }
      } else {
        const engine::Quat q = engine::Quat::AngleAxis(o.yawDegrees, Vec3::Up());
        // Half-extent vectors turned by the yaw. The corners are listed going round the box: with
        // half extents x = 2, z = 1 and no yaw they are (2, 1), (2, -1), (-2, -1), (-2, 1).
        // Another order would make walls cross the box.
        const Vec3 r = q * Vec3{o.halfExtents.x, 0, 0}, f = q * Vec3{0, 0, o.halfExtents.z};
        for (Vec3 corner : {r + f, r - f, -r - f, -r + f}) ring.push_back({o.center.x + corner.x, y, o.center.z + corner.z});
      }
      for (std::size_t i = 0; i < ring.size(); ++i) {
        // The modulo joins the last corner to the first, closing the ring.
        const Vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
        AddQuad(a, {a.x, y + 3, a.z}, {b.x, y + 3, b.z}, b);
        AddQuad(b, {b.x, y + 3, b.z}, {a.x, y + 3, a.z}, a);  // both faces
      }
    }
    // Uses our grid's cell size, so both sides work at the same horizontal resolution. The query
    // below needs the mesh this makes.
    Bake(s.cellSize);
    query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    // Accepts a polygon with any flag bit set. Bake gives walkable ones flag 1; a polygon left at
    // 0 is refused.
    filter.setIncludeFlags(0xffff);
  }
  ~Detour() {
    // The crowd and the query refer to the mesh, so the mesh goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Index of the first new vertex, as verts holds three floats for each. The quad becomes
    // triangles 0-1-2 and 0-2-3, so its corners must be given in order round the edge.
    const int base = static_cast<int>(verts.size() / 3);
    for (Vec3 v : {a, b, c, d}) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  void Bake(float cellSize) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = cellSize;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45;
    // Recast takes these limits in voxels, not metres. Height rounds up and climb rounds down, to
    // stay on the strict side: 2.0 / 0.2 gives 10 and 0.4 / 0.2 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(2.0f / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(0.4f / cfg.ch));
    // Rounded up so that the cleared margin is no narrower than the agent: a cell size of 0.25
    // would give 2 cells, or 0.5 m.
    cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Areas start at 0, unwalkable, and the marking call only raises triangles that are flat
    // enough. The upright walls therefore stay 0 and block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // The compact field holds its own copy of the open space, so the solid one can go now.
    rcFreeHeightField(solid);
    // Shrinks the walkable area by the agent's radius before regions are made, so that a path for
    // the agent's centre keeps its body clear of walls.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // The region builder floods outwards by distance from the borders, so this field has to exist
    // first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    for (int i = 0; i < pmesh->npolys; ++i)
      if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these three in metres, unlike the voxel counts in cfg.
    params.walkableHeight = 2;
    params.walkableRadius = kAgentRadius;
    params.walkableClimb = 0.4f;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Packs the polygons and detail meshes into one new buffer. Without it there is nothing to
    // compare against, so a failure ends the program.
    if (!dtCreateNavMeshData(&params, &data, &size)) std::abort();
    mesh = dtAllocNavMesh();
    // The flag hands the buffer to the mesh, which frees it with the tile; freeing it here as well
    // would be a double free.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    polygons = pmesh->npolys;
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }

  dtPolyRef Nearest(Vec3 p, float out[3]) const {
    // The extents are half sizes, so the search box is 4 x 2 x 4 m around the point. The reference
    // stays 0 when no polygon is found in it.
    const float at[3] = {p.x, p.y, p.z}, extents[3] = {2, 1, 2};
    dtPolyRef ref = 0;
    query->findNearestPoly(at, extents, &filter, &ref, out);
    return ref;
  }

  std::vector<float> verts;
  std::vector<int> tris;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
};

Detour& TheDetour() {
  // The constructor calls TheLevel, so the level is finished first and, statics being destroyed in
  // reverse, outlives this.
  static Detour detour;
  return detour;
}

void BM_PathQueries_Ours(benchmark::State& state) {
  const NavGrid& grid = TheLevel().Nav().Grid();
  // Seeds 5 and 6 are used in the Detour twin too, so query i joins the same two points on both
  // sides.
  const std::vector<Vec3> from = Points(kQueries, 5), to = Points(kQueries, 6);
  std::vector<Vec3> corners;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    found += grid.FindPath(from[i], to[i], corners) ? 1 : 0;
    benchmark::DoNotOptimize(corners.data());
    i = (i + 1) % from.size();
  }
  state.counters["cells"] = static_cast<double>(grid.Columns() * grid.Rows());
  state.counters["exact"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_PathQueries_Detour(benchmark::State& state) {
  Detour& d = TheDetour();
  const std::vector<Vec3> from = Points(kQueries, 5), to = Points(kQueries, 6);
  dtPolyRef path[512];
  float straight[3 * 256];
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    float a[3], b[3];
    // Detour searches between polygons, so finding the ones under both ends is part of answering a
    // query and is timed with it.
    const dtPolyRef start = d.Nearest(from[i], a), end = d.Nearest(to[i], b);
    int count = 0, straightCount = 0;
    d.query->findPath(start, end, a, b, &d.filter, path, &count, 512);
    d.query->findStraightPath(a, b, path, count, straight, nullptr, nullptr, &straightCount, 256);
    // When the end cannot be reached, findPath still returns a path towards it. Only one whose
    // last polygon is the end's counts as exact.
    found += count > 0 && path[count - 1] == end ? 1 : 0;
    benchmark::DoNotOptimize(straight);
    i = (i + 1) % from.size();
  }
  state.counters["polygons"] = d.polygons;
  state.counters["exact"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Our world on the level's ground and obstacles, with kAgents walking to seeded destinations
// (each given the next one when it arrives).
struct OurCrowd {
  OurCrowd() : nav(TheLevel().Nav().Grid().Settings()), goals(Points(1024, 8)) {
    // Ids are stored in the order of the level's list, so one index serves both; the switching
    // benchmark relies on that.
    for (const NavObstacle& o : TheLevel().obstacles) obstacles.push_back(nav.Grid().AddObstacle(o));
    engine::navigation::NavAgentParams params;
    params.speed = kSpeed;
    params.radius = kAgentRadius;
    for (Vec3 p : Points(kAgents, 7)) {
      agents.push_back(&nav.CreateAgent(p, params));
      // Goals are dealt from one running counter: the agents take 0 to 199 here, the first to
      // arrive gets 200, and after 1023 the list starts again.
      agents.back()->SetDestination(goals[next++ % goals.size()]);
    }
  }
  void Step() {
    nav.Step(kDt);
    for (auto* a : agents)
      if (a->Arrived()) a->SetDestination(goals[next++ % goals.size()]);
  }
  engine::navigation::NavigationWorld nav;
  std::vector<engine::navigation::ObstacleId> obstacles;  // in the level's order
  std::vector<Vec3> goals;
  std::vector<engine::navigation::NavAgent*> agents;
  std::size_t next = 0;
};

void BM_CrowdStep200_Ours(benchmark::State& state) {
  OurCrowd crowd;
  for (auto _ : state) crowd.Step();
  // The counter includes the first goal of each agent, so those are taken off: 230 goals dealt
  // means 30 retargets.
  state.counters["retargets"] = static_cast<double>(crowd.next) - kAgents;
}

// The same step, each one after a deposit in the middle of the level was mined out or came
// back (the round deposit nearest the ground's centre switched off and on in turn).
void BM_CrowdStep200Switch_Ours(benchmark::State& state) {
  OurCrowd crowd;
  const auto& level = TheLevel().obstacles;
  std::size_t middle = 0;
  // The first circle replaces a starting entry of another shape; after that only a circle nearer
  // the origin does. Circles at distances 9, 4 and 6 leave the one at 4. With no circle, entry 0
  // stays chosen.
  for (std::size_t i = 0; i < level.size(); ++i)
    if (level[i].shape == ObstacleShape::Circle &&
        (level[middle].shape != ObstacleShape::Circle || level[i].center.FlatLength() < level[middle].center.FlatLength()))
      middle = i;
  // Matches the obstacle's state as added, so the first timed step switches it off, the second on,
  // and so on.
  bool on = true;
  const std::uint64_t before = crowd.nav.ReplanCount();
  for (auto _ : state) {
    on = !on;
    crowd.nav.Grid().SetObstacleEnabled(crowd.obstacles[middle], on);
    crowd.Step();
  }
  state.counters["replans/step"] = static_cast<double>(crowd.nav.ReplanCount() - before) / static_cast<double>(state.iterations());
  // What is still waiting after the last step, not an average: a backlog here means replans are
  // put off rather than finished.
  state.counters["pending"] = static_cast<double>(crowd.nav.PendingReplans());
}

// A step of the level with nobody on it.
void BM_EmptyStep_Ours(benchmark::State& state) {
  engine::navigation::NavigationWorld nav(TheLevel().Nav().Grid().Settings());
  for (const NavObstacle& o : TheLevel().obstacles) nav.Grid().AddObstacle(o);
  // One step outside the timing, so work done only on a first step is not counted.
  nav.Step(kDt);
  for (auto _ : state) nav.Step(kDt);
}

void BM_EmptyStep_Detour(benchmark::State& state) {
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(kAgents, kAgentRadius, TheDetour().mesh);
  for (auto _ : state) crowd->update(kDt, nullptr);
  dtFreeCrowd(crowd);
}

void BM_CrowdStep200_Detour(benchmark::State& state) {
  Detour& d = TheDetour();
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(kAgents, kAgentRadius, d.mesh);
  // The same seeds as OurCrowd, so agents start from the same points and draw from the same list
  // of goals.
  const std::vector<Vec3> starts = Points(kAgents, 7), goals = Points(1024, 8);
  dtCrowdAgentParams params{};
  params.radius = kAgentRadius;
  params.height = 2;
  params.maxAcceleration = 8;
  params.maxSpeed = kSpeed;
  params.collisionQueryRange = kAgentRadius * 12;
  params.pathOptimizationRange = kAgentRadius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  std::vector<Vec3> target(kAgents);
  std::size_t next = 0;
  // The crowd is sent to the nearest point on the mesh, while target keeps the goal as drawn;
  // arrival is measured against the latter.
  auto send = [&](int idx) {
    float p[3];
    target[static_cast<std::size_t>(idx)] = goals[next++ % goals.size()];
    const dtPolyRef ref = d.Nearest(target[static_cast<std::size_t>(idx)], p);
    crowd->requestMoveTarget(idx, ref, p);
  };
  for (int i = 0; i < kAgents; ++i) {
    float p[3];
    d.Nearest(starts[static_cast<std::size_t>(i)], p);
    const int idx = crowd->addAgent(p, &params);
    // A negative index means the agent was not added, and it must not be used to index target.
    if (idx >= 0) send(idx);
  }
  for (auto _ : state) {
    crowd->update(kDt, nullptr);
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
      const dtCrowdAgent* a = crowd->getAgent(i);
      // getAgentCount gives the number of slots, not of agents in use, so empty ones are passed
      // over.
      if (!a->active) continue;
      const Vec3 at{a->npos[0], a->npos[1], a->npos[2]}, goal = target[static_cast<std::size_t>(i)];
      // Squared flat distance against 0.5 m squared, height left out: an offset of (0.3, 0.3)
      // gives 0.18 and has arrived, (0.4, 0.4) gives 0.32 and has not.
      if ((at.x - goal.x) * (at.x - goal.x) + (at.z - goal.z) * (at.z - goal.z) < 0.25f) send(i);
    }
  }
  state.counters["retargets"] = static_cast<double>(next) - kAgents;
  dtFreeCrowd(crowd);
}

BENCHMARK(BM_EmptyStep_Ours);
BENCHMARK(BM_EmptyStep_Detour);
BENCHMARK(BM_PathQueries_Ours);
BENCHMARK(BM_PathQueries_Detour);
BENCHMARK(BM_CrowdStep200_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStep200_Detour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStep200Switch_Ours)->Unit(benchmark::kMicrosecond);

}  // namespace

// Each against its peer: "_Ours" against its "_Detour" twin, and the step with an obstacle
// switch against the same step without one.
int main(int argc, char** argv) {
  // The names must match the registered ones exactly, since times are looked up by name and a pair
  // without both is not printed. A ratio below 1 means the first of the pair was faster.
  return bench::RunWithPeers(argc, argv,
                             {{"BM_EmptyStep_Ours", "BM_EmptyStep_Detour"},
                              {"BM_PathQueries_Ours", "BM_PathQueries_Detour"},
                              {"BM_CrowdStep200_Ours", "BM_CrowdStep200_Detour"},
                              {"BM_CrowdStep200Switch_Ours", "BM_CrowdStep200_Ours"}});
}
