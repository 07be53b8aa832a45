/*
 * Keeps a navigation mesh, the obstacles cut into it and the crowd walking on it in step with the
 * scene's objects. Build makes the world from a cache file or from source geometry, then sets up a
 * crowd on the world's mesh. Navigate brings obstacles up to date, places or refreshes agents,
 * steps the crowd and has MoveObjects write the results to the transforms. The entry lists outlive
 * a mesh: Clear forgets slots and handles but keeps the entries, so the next Build or Navigate can
 * hand the objects over again.
 */
#include "platform/navigation/NavigationSubsystem.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorld.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace mm {
namespace {

// Tiles re-cut per frame at most when obstacles change (a building falling touches a handful).
constexpr int kObstacleTilesPerFrame = 64;
// How far around a destination the mesh is searched, metres (half extents).
constexpr float kDestinationSearch[3] = {4, 6, 4};

// What the crowd works out for an agent that moves. An agent held still (stopped, or arrived) has no
// speed to steer, avoid or separate with, so the crowd would only sample zero velocities for it and
// straighten a corridor that no longer changes: it keeps the collision push between agents and the
// topology upkeep of its path, and drops the rest until it moves again.
constexpr unsigned char kMovingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
constexpr unsigned char kHeldFlags = DT_CROWD_OPTIMIZE_TOPO;

// How far round itself an agent looks for other agents and for the mesh's edges: a moving one sees far
// enough to steer round them; one held still uses its neighbours only for the push between agents that
// overlap, so it looks no further than it and the widest agent could reach.
float NeighbourRange(float radius, bool moving, float widest) {
    // With radius 0.5 a moving agent looks 6 m round itself; held still, with a widest radius of
    // 2, it looks 2.5 m, the distance at which the two could just touch.
    return moving ? radius * 12 : radius + widest;
}

Vector3 V(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

/// World shape of an obstacle: box {cx, cy, cz, hx, hy, hz, yaw} packed as centre/half extents and yaw,
/// or cylinder {bx, by, bz, radius, height}.
void ObstacleShape(const NavMeshObstacle& o, float out[6], float& yaw) {
    const Transform& t = *o.transform();
    const Vector3 scale = t.lossyScale();
    const Vector3 c = t.TransformPoint(o.center);
    if (o.shape == NavMeshObstacleShape::Box) {
        // The absolute value keeps mirrored scales from giving negative extents: a size of 4 at
        // scale -0.5 gives a half extent of 1.
        const Vector3 h(std::fabs(o.size.x * scale.x) * 0.5f, std::fabs(o.size.y * scale.y) * 0.5f,
                        std::fabs(o.size.z * scale.z) * 0.5f);
        out[0] = c.x, out[1] = c.y, out[2] = c.z, out[3] = h.x, out[4] = h.y, out[5] = h.z;
        // Only the turn about Y is passed on, so a tilted box is carved as an upright one.
        yaw = t.eulerAngles().y * Mathf::Deg2Rad;
    } else {
        // The larger of the X and Z scales is used, so the cylinder stays round under uneven
        // scaling.
        const float r = std::fabs(o.radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
        const float h = std::fabs(o.height * scale.y);
        // The cylinder is given by its base, not its centre: a height of 2 at Y scale 1.5 becomes
        // 3, which puts the base 1.5 below the centre. The unused sixth value is set to 0 because
        // SyncObstacles compares all six.
        out[0] = c.x, out[1] = c.y - h * 0.5f, out[2] = c.z, out[3] = r, out[4] = h, out[5] = 0;
        yaw = 0;
    }
}

}  // namespace

// The listener captures this, so it has to be removed in the destructor, or a later scene load
// would call into a dead object.
NavigationSubsystem::NavigationSubsystem(Engine& engine) : engine_(engine) {
    listener_ = engine_.sceneLoaded.Add([this](Scene&) {
        if (buildOnLoad_) Build();
    });
}

NavigationSubsystem::~NavigationSubsystem() {
    engine_.sceneLoaded.Remove(listener_);
    // The destructor body runs before members are destroyed, so the crowd goes while the world and
    // its mesh still exist.
    dtFreeCrowd(crowd_);
}

NavigationSubsystem* NavigationSubsystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<NavigationSubsystem>() : nullptr;
}

// An explicitly set folder wins over the one under the persistent data path. An empty result means
// there is nowhere to cache, and Build then neither reads nor writes a cache file.
std::string NavigationSubsystem::cacheFolder() const {
    if (!cacheFolder_.empty()) return cacheFolder_;
    if (App().persistentDataPath().empty()) return {};
    return PathJoin(App().persistentDataPath(), "navcache");
}

const NavigationConfig& NavigationSubsystem::config() {
    // Read on first use and kept, so later calls do not go back to the file.
    if (!config_) config_ = NavigationConfig::LoadFromContent();
    return *config_;
}

// ---------------------------------------------------------------- building

NavMeshBuildReport NavigationSubsystem::Build() {
    std::vector<NavMeshSource*> sources;
    // Disabled sources are filtered out here only; the overload below takes its list as given.
    for (NavMeshSource* s : engine_.FindObjectsOfType<NavMeshSource>())
        if (s->enabled()) sources.push_back(s);
    return Build(sources);
}

NavMeshBuildReport NavigationSubsystem::Build(const std::vector<NavMeshSource*>& sources) {
    const auto start = std::chrono::steady_clock::now();
    NavMeshBuildReport report;
    report.sources = static_cast<int>(sources.size());
    const NavigationConfig& cfg = config();
    // The old mesh goes before the input is looked at, so a build with no input leaves no mesh
    // behind.
    Clear();
    const NavMeshInput input = CollectNavMeshInput(sources, cfg);
    if (input.empty()) return report;

    // The hash of input and settings names the cache file and is checked again on decoding, so
    // changed geometry or settings lead to another file instead of an outdated mesh.
    report.hash = NavMeshInputHash(input, cfg);
    const std::string folder = cacheFolder();
    if (!folder.empty()) report.cacheFile = PathJoin(folder, report.hash + ".navmesh");
    // The sweep runs once for a folder and is repeated only when the folder changes.
    if (!folder.empty() && folder != sweptFolder_) {
        RemoveStaleTemporaries(folder);  // left by a run killed while it wrote the cache
        sweptFolder_ = folder;
    }

    if (!report.cacheFile.empty()) {
        if (const std::optional<std::string> bytes = ReadWholeFile(report.cacheFile)) {
            std::string why;
            // A cached mesh has to pass three steps: decoding against the hash, the grid check
            // against this input, and Create. Whichever fails leaves its reason in why and world_
            // null, which leads to a fresh build below.
            if (std::optional<NavMeshData> data = DecodeNavMeshData(*bytes, report.hash, &why)) {
                why = CheckNavMeshGrid(*data, input, cfg);
                if (why.empty()) world_ = nav::NavMeshWorld::Create(*data, &why);
            }
            if (world_)
                report.fromCache = true;
            else
                LogWarning("Navigation cache " + report.hash + ".navmesh is ignored (" + why + "); building again");
        }
    }
    // Reached without a world when caching is off, the file is absent or the cached data was
    // refused.
    if (!world_) {
        NavMeshData data = BuildNavMeshData(input, cfg);
        std::string error;
        world_ = nav::NavMeshWorld::Create(data, &error);
        if (!world_) {
            LogError("The navigation mesh cannot be built: " + error);
            return report;
        }
        if (!report.cacheFile.empty()) {
            // The tiles are copied before SyncObstacles adds anything, so the cache holds the
            // ground without obstacles and stays valid wherever they stand later.
            data.meshTiles = world_->MeshTiles();
            // A failed write costs only the cache file; the mesh just built is still used.
            if (!WriteFileAtomic(report.cacheFile, EncodeNavMeshData(data, report.hash), &error))
                LogWarning("The navigation mesh cannot be cached: " + error);
        }
    }

    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(cfg.maxAgents, cfg.maxAgentRadius, world_->mesh())) {
        LogError("The navigation crowd cannot be set up");
        // Drops the world too, which keeps the rule that Navigate relies on: a world exists only
        // together with a working crowd.
        Clear();
        return report;
    }
    // Works on a copy of the crowd's own settings, so values not set here keep what init gave
    // them. PlaceAgent points its agents at this same index 0.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    // The index in filterMasks_ is the crowd's filter number, so both must be filled together.
    // Slot 0 accepts all areas and is the fallback in FilterSlot.
    filterMasks_ = {NavMesh::AllAreas};
    *crowd_->getEditableFilter(0) = nav::FilterFor(NavMesh::AllAreas);

    SyncObstacles();
    // The large limit, about a million tiles, takes the place of the per-frame one so that
    // obstacles are already cut when the polygons are counted below.
    world_->UpdateObstacles(1 << 20);
    report.built = true;
    report.polygons = world_->PolygonCount();
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

// Entries and the agents' own destinations survive. With slot -1 and destinationSent_ false, the
// next Navigate on a new mesh places the agents again and sends their destinations again.
void NavigationSubsystem::Clear() {
    for (AgentEntry& e : agents_) {
        e.slot = -1;
        if (NavMeshAgent* a = e.agent.Get()) {
            a->slot_ = -1;
            a->destinationSent_ = false;
            a->parked_ = false;
        }
    }
    // These handles belong to the tile cache that is about to go; kept, they would be taken for
    // obstacles of the next world.
    for (ObstacleEntry& o : obstacles_) o.ref = 0;
    // The crowd works on the world's mesh, so it is freed first. Freeing a null crowd does
    // nothing.
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    world_.reset();
    filterMasks_.clear();
}

std::optional<NavMeshHit> NavigationSubsystem::SamplePosition(const Vector3& point, float maxDistance,
                                                              int areaMask) const {
    if (!world_) return std::nullopt;
    return world_->SamplePosition(point, maxDistance, areaMask);
}

// ---------------------------------------------------------------- obstacles

void NavigationSubsystem::Track(NavMeshObstacle* obstacle) {
    for (const ObstacleEntry& e : obstacles_)
        if (e.obstacle == obstacle) return;
    ObstacleEntry e;
    // Only records the obstacle; SyncObstacles adds it to the mesh.
    e.obstacle = Ref<NavMeshObstacle>(obstacle);
    obstacles_.push_back(e);
}

void NavigationSubsystem::Untrack(NavMeshObstacle* obstacle) {
    for (ObstacleEntry& e : obstacles_)
        if (e.obstacle == obstacle) {
            // Takes the obstacle out of the mesh while its handle is still known, since the entry
            // is dropped below.
            if (world_ && e.ref) world_->RemoveObstacle(e.ref);
            e.ref = 0;
            e.obstacle = Ref<NavMeshObstacle>();
        }
    std::erase_if(obstacles_, [](const ObstacleEntry& e) { return !e.obstacle.Alive() && e.ref == 0; });
}

// Compares each obstacle with what was last carved and replaces those that differ, by removing the
// old shape and adding a new one. The tiles themselves change only when UpdateObstacles runs
// afterwards.
void NavigationSubsystem::SyncObstacles() {
    for (ObstacleEntry& e : obstacles_) {
        NavMeshObstacle* o = e.obstacle.Get();
        const bool wanted = o && o->isActiveAndEnabled();
        if (!world_) {
            e.ref = 0;
            continue;
        }
        // Covers both destroyed and disabled obstacles. The entry of a disabled one stays in the
        // list, so it is carved again once enabled; that of a destroyed one is erased at the end.
        if (!wanted) {
            if (e.ref) world_->RemoveObstacle(e.ref);
            e.ref = 0;
            continue;
        }
        const uint64_t version = o->transform()->version();
        const bool sameSettings = e.kind == static_cast<int>(o->shape) && e.center == o->center && e.size == o->size &&
                                  e.radius == o->radius && e.height == o->height;
        // The cheap exit for obstacles at rest: neither the transform's version nor a setting
        // changed, so the world shape need not be worked out.
        if (e.ref && version == e.version && sameSettings) continue;
        e.kind = static_cast<int>(o->shape);
        e.center = o->center;
        e.size = o->size;
        e.radius = o->radius;
        e.height = o->height;
        float shape[6];
        float yaw = 0;
        ObstacleShape(*o, shape, yaw);
        // A setting can change without changing the world shape, for example a size going from -2
        // to 2, and then the existing obstacle stays. The yaw is not among the six values, but an
        // equal transform version covers it.
        const bool same = e.ref && version == e.version && std::equal(shape, shape + 6, e.shape);
        if (same) continue;
        if (e.ref) world_->RemoveObstacle(e.ref);
        // A failed add leaves the handle at 0, which defeats the early exit above, so the next
        // sync tries again.
        e.ref = o->shape == NavMeshObstacleShape::Box
                    ? world_->AddBox(Vector3(shape[0], shape[1], shape[2]), Vector3(shape[3], shape[4], shape[5]), yaw)
                    : world_->AddCylinder(Vector3(shape[0], shape[1], shape[2]), shape[3], shape[4]);
        if (!e.ref)
            LogWarning("NavMeshObstacle on '" + o->gameObject()->name + "' cannot be added (too many obstacles)");
        e.version = version;
        std::copy(shape, shape + 6, e.shape);
    }
    std::erase_if(obstacles_, [](const ObstacleEntry& e) { return !e.obstacle.Alive() && e.ref == 0; });
}

// ---------------------------------------------------------------- agents

void NavigationSubsystem::Track(NavMeshAgent* agent) {
    // Starts with slot -1, which makes Navigate place the agent in the crowd.
    if (!EntryOf(*agent)) agents_.push_back({Ref<NavMeshAgent>(agent), -1});
}

void NavigationSubsystem::Untrack(NavMeshAgent* agent) {
    if (AgentEntry* e = EntryOf(*agent)) {
        RemoveFromCrowd(*e);
        e->agent = Ref<NavMeshAgent>();
    }
    std::erase_if(agents_, [](const AgentEntry& e) { return !e.agent.Alive(); });
}

// The pointer goes into agents_ and is valid only until that vector grows or shrinks.
NavigationSubsystem::AgentEntry* NavigationSubsystem::EntryOf(const NavMeshAgent& agent) {
    for (AgentEntry& e : agents_)
        if (e.agent.Get() == &agent) return &e;
    return nullptr;
}

// Leaves the entry and the agent's wish to go somewhere in place; only the crowd's share is
// forgotten, so a later PlaceAgent can send the destination again.
void NavigationSubsystem::RemoveFromCrowd(AgentEntry& e) {
    if (crowd_ && e.slot >= 0) crowd_->removeAgent(e.slot);
    e.slot = -1;
    if (NavMeshAgent* a = e.agent.Get()) {
        a->slot_ = -1;
        a->destinationSent_ = false;
        a->parked_ = false;
    }
}

// Gives agents with the same area mask one shared crowd filter. Slots are handed out in order and
// freed only by Clear, and once the crowd's limit is reached a new mask gets slot 0. Needs a
// crowd.
int NavigationSubsystem::FilterSlot(int areaMask) {
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == areaMask) return static_cast<int>(i);
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    filterMasks_.push_back(areaMask);
    const int slot = static_cast<int>(filterMasks_.size()) - 1;
    *crowd_->getEditableFilter(slot) = nav::FilterFor(areaMask);
    return slot;
}

// Puts the agent in the crowd at a point on the ground, without its base offset. An agent already
// there is taken out first, so this also serves to teleport it; its old path is lost and planned
// again from the new spot.
bool NavigationSubsystem::PlaceAgent(NavMeshAgent& agent, const Vector3& position) {
    AgentEntry* e = EntryOf(agent);
    if (!e || !crowd_) return false;
    RemoveFromCrowd(*e);
    dtCrowdAgentParams params{};
    params.radius = std::clamp(agent.radius, 0.01f, config().maxAgentRadius);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    // Stands in until UpdateAgentParams sets the real speed further down.
    params.maxSpeed = 0;
    params.collisionQueryRange = NeighbourRange(params.radius, true, config().maxAgentRadius);
    params.pathOptimizationRange = params.radius * 30;
    params.updateFlags = kMovingFlags;
    params.separationWeight = 2;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = static_cast<unsigned char>(FilterSlot(agent.areaMask));
    const float pos[3] = {position.x, position.y, position.z};
    const int slot = crowd_->addAgent(pos, &params);
    if (slot < 0) {
        if (!crowdFullWarned_)
            LogWarning("NavMeshAgent on '" + agent.gameObject()->name + "' cannot join the crowd (maxAgents reached)");
        crowdFullWarned_ = true;
        return false;
    }
    // The crowd accepts an agent even when it finds no polygon near the position, and marks it
    // invalid. The slot is given back at once so that it does not count against maxAgents.
    if (crowd_->getAgent(slot)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(slot);
        return false;
    }
    e->slot = slot;
    agent.slot_ = slot;
    agent.warned_ = false;
    agent.wasStopped_ = false;
    // Must follow the slot assignment above, because SendDestination does nothing for an agent
    // with slot -1.
    if (agent.hasDestination_) SendDestination(agent);
    UpdateAgentParams(agent, 0);
    const Vector3 on = V(crowd_->getAgent(slot)->npos) + Vector3(0, agent.baseOffset, 0);
    if (agent.updatePosition) agent.transform()->SetPosition(on);
    // Read back from the transform, because Navigate takes a later difference from this value as a
    // move made by something else.
    agent.written_ = agent.transform()->position();
    return true;
}

// Snaps the destination to the nearest polygon the agent's filter allows and asks the crowd for a
// path there. On failure destinationSent_ is left as it was, so a destination not yet sent is
// tried again by the next Navigate.
bool NavigationSubsystem::SendDestination(NavMeshAgent& agent) {
    if (!crowd_ || agent.slot_ < 0) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.slot_);
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    const float target[3] = {agent.destination_.x, agent.destination_.y, agent.destination_.z};
    dtPolyRef ref = 0;
    float nearest[3];
    crowd_->getNavMeshQuery()->findNearestPoly(target, kDestinationSearch, filter, &ref, nearest);
    if (!ref) return false;
    if (!crowd_->requestMoveTarget(agent.slot_, ref, nearest)) return false;
    // From here on the agent's destination is the point on the mesh, not the one asked for.
    agent.destination_ = V(nearest);
    agent.destinationSent_ = true;
    agent.parked_ = false;
    return true;
}

// Brings the crowd's parameters in line with the component, and handles parking, arrival and
// braking. The agent must have a valid slot.
void NavigationSubsystem::UpdateAgentParams(NavMeshAgent& agent, float /*dt*/) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.slot_);
    // A stopped agent keeps its path, but the crowd need not look ahead along it every frame (corners,
    // corridor checks) while it stands: the path is parked, and taken up again when the agent goes on.
    if (agent.isStopped) {
        if (!agent.parked_ && agent.destinationSent_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            agent.parkedRemaining_ = RemainingDistance(agent);  // the crowd shortens a path nobody follows
            // The distance is taken before this reset and before parked_ is set, since
            // RemainingDistance needs a valid target and afterwards returns only the stored value.
            crowd_->resetMoveTarget(agent.slot_);
            agent.parked_ = true;
        }
    } else if (agent.parked_) {
        agent.parked_ = false;
        SendDestination(agent);
    }
    dtCrowdAgentParams p = ag->params;
    float top = std::max(agent.speed, 0.0f);
    bool halt = agent.isStopped;
    // The end flag on the last corner means the goal is among the corners the crowd sees ahead.
    // Further away than that, the agent neither arrives nor brakes.
    if (!halt && agent.destinationSent_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // Measured to the edge of the stopping distance. Braking caps the speed at the square root
        // of 2 * acceleration * distance, from which the agent can just stop: acceleration 8 with
        // 1 m left allows 4 m/s, and 0.25 m allows 2 m/s.
        const float left = RemainingDistance(agent) - std::max(agent.stoppingDistance, 0.0f);
        if (agent.stoppingDistance > 0 && left <= 0)
            halt = true;
        else if (agent.autoBraking)
            top = std::min(top, std::sqrt(2 * std::max(agent.acceleration, 0.0f) * std::max(left, 0.0f)));
    }
    // Done once, on the change to halted. The crowd limits how fast velocity changes by the
    // acceleration, so without this the agent would slide on for a while.
    if (halt && !agent.wasStopped_) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
    agent.wasStopped_ = halt;
    p.maxSpeed = halt ? 0 : top;
    // An agent whose own speed is 0 counts as held too, not just a stopped or arrived one.
    const bool moving = p.maxSpeed > 0;
    p.updateFlags = moving ? kMovingFlags : kHeldFlags;
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.radius = std::clamp(agent.radius, 0.01f, config().maxAgentRadius);
    p.height = std::max(agent.height, 0.01f);
    p.collisionQueryRange = NeighbourRange(p.radius, moving, config().maxAgentRadius);
    p.pathOptimizationRange = p.radius * 30;
    p.queryFilterType = static_cast<unsigned char>(FilterSlot(agent.areaMask));
    // Refers to the crowd's live parameters, so the flag test below must come before the update
    // call overwrites them. The path optimization range is not compared because it follows from
    // the radius.
    const dtCrowdAgentParams& q = ag->params;
    if (p.maxSpeed != q.maxSpeed || p.maxAcceleration != q.maxAcceleration || p.radius != q.radius ||
        p.height != q.height || p.queryFilterType != q.queryFilterType || p.updateFlags != q.updateFlags ||
        p.collisionQueryRange != q.collisionQueryRange) {
        // Setting off again, the agent gathers the mesh's edges round it afresh, at its full range.
        if (moving && !(q.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) ag->boundary.reset();
        crowd_->updateAgentParameters(agent.slot_, &p);
    }
}

// Length of the path still ahead, along its corners. It is 0 without a slot or a valid target, so
// 0 alone does not mean arrival.
float NavigationSubsystem::RemainingDistance(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.slot_ < 0) return 0;
    if (agent.parked_) return agent.parkedRemaining_;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.slot_);
    if (!agent.destinationSent_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
    float from[3];
    dtVcopy(from, ag->npos);
    float sum = 0;
    // When the visible corners reach the goal, adding up their legs is enough: 3 m to the first
    // and 4 m on to the last gives 7.
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        for (int i = 0; i < ag->ncorners; ++i) {
            sum += dtVdist(from, &ag->cornerVerts[i * 3]);
            dtVcopy(from, &ag->cornerVerts[i * 3]);
        }
        return sum;
    }
    constexpr int kMax = 256;
    float points[kMax * 3];
    int count = 0;
    // Otherwise the whole corridor is straightened. The first point returned is the start itself
    // and adds practically nothing to the sum.
    crowd_->getNavMeshQuery()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                ag->corridor.getPathCount(), points, nullptr, nullptr, &count, kMax);
    for (int i = 0; i < count; ++i) {
        sum += dtVdist(from, &points[i * 3]);
        dtVcopy(from, &points[i * 3]);
    }
    return sum;
}

void NavigationSubsystem::Navigate(float dt) {
    std::erase_if(agents_, [this](AgentEntry& e) {
        if (e.agent.Alive()) return false;
        // The agent object is gone, so its place in the crowd is given back through the slot kept
        // in the entry.
        if (crowd_ && e.slot >= 0) crowd_->removeAgent(e.slot);
        return true;
    });
    // A world implies a crowd, since Build clears both when the crowd fails; the code below
    // therefore uses crowd_ without testing it.
    if (!world_) return;
    SyncObstacles();
    // Tiles beyond the limit are left for later calls, which spreads a large change over several
    // frames.
    world_->UpdateObstacles(kObstacleTilesPerFrame);

    for (AgentEntry& e : agents_) {
        NavMeshAgent& a = *e.agent.Get();
        if (!a.isActiveAndEnabled()) {
            RemoveFromCrowd(e);
            continue;
        }
        const Vector3 at = a.transform()->position();
        // More than 1 mm away from the position last written means that something else moved the
        // object, so the agent is placed anew there instead of being pulled back.
        const bool moved = e.slot >= 0 && Vector3::Distance(at, a.written_) > 1e-3f;
        if (e.slot < 0 || moved) {
            // The transform sits baseOffset above the ground: with an offset of 1, a height of 3
            // is looked up on the mesh at 2.
            if (!PlaceAgent(a, at - Vector3(0, a.baseOffset, 0))) {
                if (!a.warned_)
                    LogWarning("NavMeshAgent on '" + a.gameObject()->name + "' is not close to the navigation mesh");
                a.warned_ = true;
                continue;
            }
        }
        // Covers destinations set since the last call and those that found no polygon before.
        if (a.hasDestination_ && !a.destinationSent_) SendDestination(a);
        UpdateAgentParams(a, dt);
    }
    // With no time passing, agents are still placed and their settings refreshed, but nobody
    // moves.
    if (dt > 0) {
        crowd_->update(dt, nullptr);
        MoveObjects(dt);
    }
}

void NavigationSubsystem::MoveObjects(float dt) {
    for (AgentEntry& e : agents_) {
        NavMeshAgent* a = e.agent.Get();
        if (!a || e.slot < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(e.slot);
        Transform& t = *a->transform();
        // An agent standing still keeps its exact spot: its transform is left alone, so the physics
        // world and everything watching the object see no move that did not happen.
        if (a->updatePosition) {
            const Vector3 at = V(ag->npos) + Vector3(0, a->baseOffset, 0);
            if (t.position() != at) t.SetPosition(at);
        }
        const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
        // Below 0.1 m/s, whose square is 0.01, the direction says little, so the agent keeps its
        // facing.
        if (a->updateRotation && flat.sqrMagnitude() > 0.01f) {
            const Quaternion want = Quaternion::LookRotation(flat);
            // Turns by at most angularSpeed degrees per second: 120 at a step of 0.02 s allows 2.4
            // degrees.
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), want, std::max(a->angularSpeed, 0.0f) * dt));
        }
        // Recorded even if the position was not changed here, as the reference for the next move
        // check in Navigate.
        a->written_ = t.position();
    }
}

}  // namespace mm
