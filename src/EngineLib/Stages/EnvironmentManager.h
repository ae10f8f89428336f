#pragma once
/// The dressing of a combat arena: a list of prop templates with tags
/// (`EnvironmentPropsManifest`, a template of its own named by a room's look),
/// and the manager that puts one fitting prop on each spawn marker of its
/// arena, snapped to the grid and turned by a random angle.
///
/// A marker for which no prop fits stays empty. Props live until `Clear`.
/// The choices draw from the presentation's random numbers, never from a
/// combat's generator.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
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

        Engine::TemplateRef prop;
        /// The full size of the prop's occupier, which decides the markers it fits.
        glm::vec3 bounds{1.0F};
        std::vector<std::string> tags;
    };

    std::vector<EnvironmentTemplate> m_templates;

    const std::vector<EnvironmentTemplate>& templates() const { return m_templates; }
};

class EnvironmentManager : public Engine::Component
{
    QUARRIN_COMPONENT(EnvironmentManager)

public:
    Engine::Handle<GridPartition> m_gridPartition;
    /// Only props whose tags hold this, when it is not empty.
    std::string m_tagFilter;
    Engine::Handle<Engine::SceneObject> m_spawnRoot;

    /// One fitting prop on each marker (every `GridOccupier` below the manager), in marker order.
    void Spawn(const EnvironmentPropsManifest& environmentData);
    /// One random prop whose footprint fits `gridSizeToFit` on every axis; null when none fits.
    Engine::SceneObject* CreateObject(const EnvironmentPropsManifest& data, const glm::ivec3& gridSizeToFit);
    /// Destroys every spawned prop, first spawned first.
    void Clear();
    size_t SpawnedCount() const { return m_activeSpawnedInstances.size(); }
    std::vector<GridOccupier*> Spawners();

private:
    std::vector<Engine::Handle<GridOccupier>> m_spawners;
    bool m_spawnersCollected = false;
    std::vector<Engine::Handle<Engine::SceneObject>> m_activeSpawnedInstances;
};

} // namespace EngineLib
