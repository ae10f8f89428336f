#pragma once
/// The dressing of a combat arena: a list of prop templates with tags
/// (`EnvironmentPropsManifest`, a template of its own named by a room's look),
/// and the manager that puts one fitting prop on each spawn marker of its
/// arena, snapped to the grid and turned by a random angle.
///
/// A prop's footprint is that of its template's own `GridOccupier`, as the
/// template stands. A marker for which no prop fits stays empty. Props live
/// until `Clear`. The choices draw from the presentation's random numbers,
/// never from a combat's generator.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Content/Asset.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Stages/GridPartition.h"

namespace EngineLib
{

class EnvironmentPropsManifest : public Engine::Component
{
    QUARRIN_COMPONENT(EnvironmentPropsManifest)

public:
    struct EnvironmentTemplate final : Core::Record
    {
        QUARRIN_RECORD(EnvironmentTemplate)

        /// A template whose root carries the prop's `GridOccupier`.
        Engine::TemplateRef prop;
        std::vector<std::string> tags;
    };

    std::vector<EnvironmentTemplate> m_templates;

    const std::vector<EnvironmentTemplate>& templates() const { return m_templates; }
};

class EnvironmentManager : public Engine::Component
{
    QUARRIN_COMPONENT(EnvironmentManager)

public:
    /// The look's entry that names a manifest for `Spawn(aestheticData)`.
    static constexpr std::string_view ENVIRONMENT_KEY = "Environment";

    Engine::Handle<GridPartition> m_gridPartition;
    /// Only props whose tags hold this, when it is not empty.
    std::string m_tagFilter;
    Engine::Handle<Engine::SceneObject> m_spawnRoot;
    /// The arena's own camera, made inactive when the manager starts: the combat stage's camera shows the arena.
    Engine::Handle<Engine::SceneObject> m_camera;
    /// The manifest an author tries the arena with (`SpawnWithDebugData`).
    Engine::TemplateRef m_debugEnvironmentData;

    /// One fitting prop on each marker (every `GridOccupier` below the manager), in marker order.
    void Spawn(const EnvironmentPropsManifest& environmentData);
    /// The same with the manifest of a loaded manifest template.
    void Spawn(const Engine::TemplateAsset& manifestTemplate);
    /// The same with the manifest that the look names under "Environment"; a look without one, or a manifest that
    /// cannot be loaded, is logged and leaves the arena bare.
    Core::Task<> Spawn(std::shared_ptr<AestheticData> aestheticData);
    /// For authoring: the same with `m_debugEnvironmentData`.
    void SpawnWithDebugData();
    /// One random prop whose footprint fits `gridSizeToFit` on every axis; null when none fits.
    Engine::SceneObject* CreateObject(const EnvironmentPropsManifest& data, const glm::ivec3& gridSizeToFit);
    /// Destroys every spawned prop, first spawned first.
    void Clear();
    size_t SpawnedCount() const { return m_activeSpawnedInstances.size(); }
    std::vector<GridOccupier*> Spawners();

protected:
    void OnStart() override;

private:
    /// Spawns from a copy of a manifest template made under the manager, and drops the copy.
    void SpawnFromCopy(Engine::SceneObject* manifestObject);

    std::vector<Engine::Handle<GridOccupier>> m_spawners;
    bool m_spawnersCollected = false;
    std::vector<Engine::Handle<Engine::SceneObject>> m_activeSpawnedInstances;
};

} // namespace EngineLib
