/*
 * Fills an arena with randomly chosen props, one for each marker that something fits. The public
 * ways in all end in Spawn over a manifest component: the asset and debug variants instantiate a
 * manifest template and pass the copy to SpawnFromCopy, and the asynchronous one loads the
 * template first. For each marker, CreateObject measures the candidates from their templates,
 * without instantiating them, and creates one of those that fit. Spawned props are remembered by
 * handle until Clear, and a second Spawn without a Clear adds another set to the first.
 */
#include "EngineLib/Stages/EnvironmentManager.h"

#include <algorithm>
#include <optional>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "EngineLib/Assets/IndirectAsset.h"

namespace EngineLib
{

// The member prop is registered as "template", a C++ keyword that no member could be named.
QUARRIN_DEFINE_RECORD(EnvironmentPropsManifest::EnvironmentTemplate, "EngineLib.EnvironmentTemplate", void,
                      {Field<&EnvironmentPropsManifest::EnvironmentTemplate::prop>("template", 0),
                       Field<&EnvironmentPropsManifest::EnvironmentTemplate::tags>("tags", 0)})

QUARRIN_DEFINE_COMPONENT(EnvironmentPropsManifest, "EngineLib.EnvironmentPropsManifest", Engine::Component,
                         QUARRIN_FIELDS(Field<&EnvironmentPropsManifest::m_templates>("m_templates", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(EnvironmentManager, "EngineLib.EnvironmentManager", Engine::Component,
                         QUARRIN_FIELDS(Field<&EnvironmentManager::m_gridPartition>("m_gridPartition", 0),
                                        Field<&EnvironmentManager::m_tagFilter>("m_tagFilter", 0),
                                        Field<&EnvironmentManager::m_spawnRoot>("m_spawnRoot", 0),
                                        Field<&EnvironmentManager::m_camera>("m_camera", 0),
                                        Field<&EnvironmentManager::m_debugEnvironmentData>("m_debugEnvironmentData",
                                                                                           0)),
                         QUARRIN_OPERATIONS(Operation<&EnvironmentManager::Clear>("Clear"),
                                            Operation<&EnvironmentManager::SpawnWithDebugData>("SpawnWithDebugData")))

namespace
{
/// A prop's box, measured where a marker stands, before the prop exists.
class FootprintProbe final : public IGridPartitionObject
{
public:
    // Takes full bounds and keeps half of them: bounds of (2, 1, 2) are held as (1, 0.5, 1).
    FootprintProbe(const glm::vec3& position, const glm::vec3& bounds) : m_position(position), m_half(bounds * 0.5F) {}
    glm::vec3 worldPosition() const override { return m_position; }
    // Half-extents, which is why CreateObject doubles them when it measures without a grid.
    glm::vec3 worldBounds() const override { return m_half; }
    // Does nothing: a probe is only measured and stays where it was made.
    void SetPosition(const glm::vec3& /*worldPosition*/) override {}

private:
    glm::vec3 m_position;
    glm::vec3 m_half;
};

/// The footprint a prop's template gives it: its root's `GridOccupier` as the template stands (where the template
/// puts its root, scaled as it scales it); none, logged, for a template without one.
std::optional<FootprintProbe> TemplateFootprint(const Engine::TemplateRef& prop)
{
    const std::shared_ptr<const Engine::TemplateDefinition> definition = prop.Get();
    if (definition == nullptr)
    {
        return std::nullopt;
    }
    const Engine::TemplateDefinition::ObjectSpec& root = definition->Root();
    for (const auto& component : root.components)
    {
        // Only the root's own components are searched, and the first occupier among them decides;
        // one on a child object does not count.
        if (const auto* occupier = dynamic_cast<const GridOccupier*>(component.prototype.get()))
        {
            // A position the template leaves out counts as zero and a scale as one. Bounds of (2,
            // 1, 1) under a scale of (1.5, 1, 1) give a footprint of (3, 1, 1).
            return FootprintProbe(root.position.value_or(glm::vec3(0.0F)),
                                  occupier->m_bounds * root.scale.value_or(glm::vec3(1.0F)));
        }
    }
    Core::Debug::LogError(Core::Format("{0} does not have a GridOccupier", prop.Address()));
    return std::nullopt;
}
} // namespace

void EnvironmentManager::OnStart()
{
    if (Engine::SceneObject* camera = m_camera.Get())
    {
        camera->SetActive(false);
    }
}

std::vector<GridOccupier*> EnvironmentManager::Spawners()
{
    // Taken once, before the first prop exists: props carry occupiers of their own and are no markers.
    if (!m_spawnersCollected)
    {
        std::vector<GridOccupier*> found;
        Object().GetComponentsInChildren<GridOccupier>(found, true);
        for (GridOccupier* marker : found)
        {
            // Kept as handles, so a marker destroyed later drops out of the result while the
            // others keep their order.
            m_spawners.push_back(marker->HandleAs<GridOccupier>());
        }
        // Set even when no marker was found, so markers added after the first call are not picked
        // up.
        m_spawnersCollected = true;
    }
    std::vector<GridOccupier*> markers;
    for (const auto& marker : m_spawners)
    {
        if (GridOccupier* each = marker.Get())
        {
            markers.push_back(each);
        }
    }
    return markers;
}

// Collects every entry that passes the tag filter and fits, then draws one with equal chance for
// each entry; a template listed twice is therefore twice as likely. Entries without a measurable
// footprint are passed over.
Engine::SceneObject* EnvironmentManager::CreateObject(const EnvironmentPropsManifest& data,
                                                      const glm::ivec3& gridSizeToFit)
{
    const GridPartition* grid = m_gridPartition.Get();
    std::vector<const EnvironmentPropsManifest::EnvironmentTemplate*> candidates;
    for (const auto& entry : data.templates())
    {
        if (!m_tagFilter.empty() && std::find(entry.tags.begin(), entry.tags.end(), m_tagFilter) == entry.tags.end())
        {
            continue;
        }
        const std::optional<FootprintProbe> footprint = TemplateFootprint(entry.prop);
        if (!footprint.has_value())
        {
            continue;
        }
        // Without a grid the size is counted in whole units, rounded up: a width of 1.2 is held as
        // 0.6, doubled to 1.2 and takes 2. Spawn rounds the marker's bounds the same way, so both
        // sides compare alike.
        const glm::ivec3 size =
            grid != nullptr ? grid->GetSize(*footprint) : glm::ivec3(glm::ceil(footprint->worldBounds() * 2.0F));
        // Axes are compared one by one, without trying a turned prop: a marker of (2, 1, 2) takes
        // a prop of (2, 1, 1) but not one of (1, 2, 1).
        if (size.x <= gridSizeToFit.x && size.y <= gridSizeToFit.y && size.z <= gridSizeToFit.z)
        {
            // Points into the manifest's own list, so the manifest has to stay alive and unchanged
            // until the choice is made.
            candidates.push_back(&entry);
        }
    }
    // Returns before the draw, which would have no valid index to give.
    if (candidates.empty())
    {
        return nullptr;
    }
    // Relies on the integer Range leaving out its upper bound: with three candidates the index
    // must be 0, 1 or 2.
    const auto* chosen =
        candidates[static_cast<size_t>(Engine::PresentationRandom::Range(0, static_cast<int>(candidates.size())))];
    Engine::SceneObject* parent = m_spawnRoot.Get();
    return chosen->prop.Instantiate(parent != nullptr ? *parent : Object());
}

void EnvironmentManager::Spawn(const EnvironmentPropsManifest& environmentData)
{
    const GridPartition* grid = m_gridPartition.Get();
    for (GridOccupier* marker : Spawners())
    {
        const glm::ivec3 footprint = grid != nullptr ? grid->GetSize(*marker) : glm::ivec3(glm::ceil(marker->m_bounds));
        Engine::SceneObject* prop = CreateObject(environmentData, footprint);
        if (prop == nullptr)
        {
            continue;
        }
        // Has to come before the snap below, which works on the occupier where it stands.
        prop->GetTransform().SetWorldPosition(marker->worldPosition());
        // Recorded for every prop, also those without an occupier to snap, so that Clear reaches
        // them all.
        m_activeSpawnedInstances.push_back(prop->GetHandle());
        if (grid != nullptr)
        {
            if (auto* occupier = prop->GetComponent<GridOccupier>())
            {
                grid->SnapToGrid(*occupier);
            }
        }
        // The arena is drawn from the side, where a turn about the up axis would show a prop edge-on: the turn
        // is kept as a draw, and the half of the turns that would show its back mirror it instead.
        const int degrees = Engine::PresentationRandom::Range(0, 360);
        // Only which half the draw falls in matters: 0 to 179 leaves the prop as it is, 180 to 359
        // mirrors it.
        if (degrees >= 180)
        {
            glm::vec3 scale = prop->GetTransform().LocalScale();
            // Flipping the sign keeps the size the template gave: 1.5 becomes -1.5.
            scale.x = -scale.x;
            prop->GetTransform().SetLocalScale(scale);
        }
    }
}

// Takes over the copy and destroys it on both paths, with or without a manifest on it. A null copy
// is ignored.
void EnvironmentManager::SpawnFromCopy(Engine::SceneObject* manifestObject)
{
    if (manifestObject == nullptr)
    {
        return;
    }
    manifestObject->SetActive(false);
    if (const auto* manifest = manifestObject->GetComponent<EnvironmentPropsManifest>())
    {
        Spawn(*manifest);
    }
    else
    {
        Core::Debug::LogError(manifestObject->Name() + " is no EnvironmentPropsManifest");
    }
    // Comes last because Spawn reads the entries straight from the copy's manifest component.
    Manager().Destroy(*manifestObject);
}

void EnvironmentManager::Spawn(const Engine::TemplateAsset& manifestTemplate)
{
    SpawnFromCopy(&manifestTemplate.source.Instantiate(Object()));
}

Core::Task<> EnvironmentManager::Spawn(std::shared_ptr<AestheticData> aestheticData)
{
    // The manager may be destroyed while the load is awaited, so after the wait it is reached
    // through this handle and not through `this`.
    const Engine::Handle<EnvironmentManager> self = HandleAs<EnvironmentManager>();
    std::shared_ptr<IndirectTemplate> manifest;
    if (aestheticData == nullptr || !aestheticData->TryGetValue(ENVIRONMENT_KEY, manifest) || manifest == nullptr)
    {
        Core::Debug::LogError("The look names no props under \"Environment\"; the arena stays bare");
        co_return;
    }
    std::shared_ptr<Engine::TemplateAsset> loaded;
    try
    {
        loaded = co_await manifest->LoadAsync();
    }
    catch (const Core::TaskCanceled&)
    {
        // Cancellation is passed on to whoever awaits the task and not logged as a failed load.
        // This handler has to stand before the general one.
        throw;
    }
    catch (const std::exception& error)
    {
        // Execution goes on with nothing loaded, so the check below also logs which look is
        // affected.
        Core::Debug::LogException(error);
    }
    EnvironmentManager* alive = self.Get();
    if (loaded == nullptr || alive == nullptr)
    {
        Core::Debug::LogError("The props of " + aestheticData->name + " could not be loaded; the arena stays bare");
        co_return;
    }
    alive->Spawn(*loaded);
}

void EnvironmentManager::SpawnWithDebugData()
{
    // Instantiating may give null here, which SpawnFromCopy accepts.
    SpawnFromCopy(m_debugEnvironmentData.Instantiate(Object()));
}

void EnvironmentManager::Clear()
{
    for (const auto& spawned : m_activeSpawnedInstances)
    {
        // Props already destroyed elsewhere, or on their way out, are skipped so that none is
        // destroyed twice.
        if (Engine::SceneObject* prop = spawned.Get(); prop != nullptr && !prop->IsDestroying())
        {
            Manager().Destroy(*prop);
        }
    }
    // Brings SpawnedCount back to zero. The collected markers are kept, so the arena can be filled
    // again at the same places.
    m_activeSpawnedInstances.clear();
}

} // namespace EngineLib
