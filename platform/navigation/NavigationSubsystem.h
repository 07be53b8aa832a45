#pragma once
// The engine's navigation step: builds the mesh when a scene has loaded, keeps the obstacles cut into it,
// and moves the agents. Frame order: it runs in the animation step (step 4), so agents move after Update,
// invokes and routines have set their destinations and before the animators and LateUpdate (cameras)
// see the new positions.
#include <DetourCrowd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationConfig.h"

namespace mm {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSource;
namespace nav {
class NavMeshWorld;
}

/// Navigation for one engine; navigation::AddSubsystems adds it.
class NavigationSubsystem : public Subsystem {
public:
    explicit NavigationSubsystem(Engine& engine);
    ~NavigationSubsystem() override;
    NavigationSubsystem(const NavigationSubsystem&) = delete;
    NavigationSubsystem& operator=(const NavigationSubsystem&) = delete;

    /// The current engine's navigation, or null (no engine, or none added).
    static NavigationSubsystem* Current();

    /// Where built meshes are kept between runs; empty (the default) means "navcache" in the data folder,
    /// and no cache at all while the data folder is unset.
    void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    /// The folder in use (empty: no cache).
    std::string cacheFolder() const;
    /// Uses these settings instead of config/navigation.json (tests, tools).
    void SetConfig(const NavigationConfig& config) { config_ = config; }
    /// The settings in use (read from the content on first use).
    const NavigationConfig& config();
    /// False stops the automatic build on scene load (a level that builds itself).
    void SetBuildOnSceneLoad(bool on) { buildOnLoad_ = on; }

    /// Builds from the enabled sources on active objects of the loaded scenes.
    NavMeshBuildReport Build();
    /// Builds from these sources.
    NavMeshBuildReport Build(const std::vector<NavMeshSource*>& sources);
    /// Drops the mesh; agents leave it.
    void Clear();
    /// The live mesh, or null.
    nav::NavMeshWorld* world() const { return world_.get(); }
    /// The crowd that moves the agents, or null without a mesh.
    dtCrowd* crowd() const { return crowd_; }
    /// See NavMesh::SamplePosition.
    std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance, int areaMask) const;

    /// Step 4: obstacles, then agents.
    void Navigate(float dt) override;

    /// Agents and obstacles announce themselves when enabled and leave when disabled.
    void Track(NavMeshAgent* agent);
    void Untrack(NavMeshAgent* agent);
    void Track(NavMeshObstacle* obstacle);
    void Untrack(NavMeshObstacle* obstacle);

    /// Sends an agent's destination to the crowd (when it is in it); false when no mesh is near it.
    bool SendDestination(NavMeshAgent& agent);
    /// Puts an agent in the crowd at the mesh point nearest to `position`; false when none is close.
    bool PlaceAgent(NavMeshAgent& agent, const Vector3& position);
    /// Distance along an agent's path to its destination.
    float RemainingDistance(const NavMeshAgent& agent) const;

private:
    struct AgentEntry {
        Ref<NavMeshAgent> agent;
        int slot = -1;  // crowd slot, kept here too so a destroyed agent's slot is freed
    };
    struct ObstacleEntry {
        Ref<NavMeshObstacle> obstacle;
        unsigned int ref = 0;  // tile-cache obstacle, 0 when none
        uint64_t version = 0;  // transform version it was cut with
        float shape[6] = {0, 0, 0, 0, 0, 0};
        // The obstacle's own settings it was cut with: with these and the transform unchanged, the
        // world shape is too and is not worked out again.
        int kind = -1;
        Vector3 center, size;
        float radius = 0, height = 0;
    };
    void SyncObstacles();
    void RemoveFromCrowd(AgentEntry& entry);
    AgentEntry* EntryOf(const NavMeshAgent& agent);
    void UpdateAgentParams(NavMeshAgent& agent, float dt);
    int FilterSlot(int areaMask);
    void MoveObjects(float dt);

    Engine& engine_;
    int listener_ = 0;
    bool buildOnLoad_ = true;
    std::string cacheFolder_;
    std::string sweptFolder_;  // the cache folder whose unfinished temporaries were removed
    std::optional<NavigationConfig> config_;
    std::unique_ptr<nav::NavMeshWorld> world_;
    dtCrowd* crowd_ = nullptr;
    std::vector<AgentEntry> agents_;
    std::vector<ObstacleEntry> obstacles_;
    std::vector<int> filterMasks_;  // area mask of each crowd filter slot in use
    bool crowdFullWarned_ = false;
};

}  // namespace mm
