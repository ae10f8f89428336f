/*
 * Runs as a routine that first settles on a scene name, then drops or reuses the arena of the
 * previous fight, loads a new one if no environment manager is held, and finally spawns the room's
 * props. The handle m_environment and the name m_environmentSceneName carry over between runs, and
 * together they decide whether the scene can be kept. Failed loads are logged and not thrown: a
 * failed selection falls back to the default scene, while a failed arena or props load ends the
 * routine.
 */
#include <string>

#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Assets/AssetSelections.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"

// The arena a fight is shown in: drawn from the dungeon's selection of arenas, loaded as a scene of its own, kept
// while the stage sets up fights one after the other in the same arena, and dressed with the room's props.

namespace Scripts
{
namespace
{
// A null look, a missing key and a value that is not text all come back as empty, which the caller
// takes as no props.
std::string AestheticText(const std::shared_ptr<EngineLib::AestheticData>& aesthetic, std::string_view key)
{
    if (aesthetic == nullptr)
    {
        return {};
    }
    std::string text;
    return aesthetic->TryGetValue<std::string>(key, text) ? text : std::string();
}

/// The catalog address that a look's reference names: its own address, or the path as the look wrote it.
std::string LookAddress(const EngineLib::IndirectReference& reference)
{
    return !reference.assetAddress().empty() ? reference.assetAddress()
                                             : reference.assetFilePath().value_or(std::string());
}

} // namespace

Engine::Routine CombatStage::LoadEnvironment(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                                             std::shared_ptr<EngineLib::AestheticData> roomAesthetic)
{
    // The count taken in Setup goes back however this ends, so a failed arena never keeps the cover up.
    const LoadCountRelease release{m_loadCount};
    // The dungeon's look names a selection of arenas; one of them is drawn, and anything else counts as none.
    std::string sceneName;
    std::shared_ptr<EngineLib::IndirectScriptableObject> arenas;
    const auto arenaCatalog = Optional<EngineLib::IAssetCatalogManager>();
    // If any of these conditions fails, sceneName stays empty and the default scene is used
    // further down.
    if (dungeonAesthetic != nullptr && arenaCatalog != nullptr &&
        dungeonAesthetic->TryGetValue("EnvironmentScene", arenas) && arenas != nullptr)
    {
        Core::Task<std::shared_ptr<Engine::Asset>> load = arenaCatalog->LoadAnyAssetAsync(LookAddress(*arenas), {});
        co_yield EngineLib::Coroutines::Await(load);
        // An asset of another type casts to null, which leaves the name empty without an error;
        // only a load that did not succeed is logged.
        const auto selection = load.IsCompletedSuccessfully()
                                   ? std::dynamic_pointer_cast<EngineLib::RandomizeAssetSelection>(load.Get())
                                   : nullptr;
        if (!load.IsCompletedSuccessfully())
        {
            Core::Debug::LogError("The look " + dungeonAesthetic->name + " cannot load its arenas");
        }
        else if (selection != nullptr)
        {
            // The pick can be null or lack an asset name; both end in the default scene as well.
            const EngineLib::AssetReference picked = selection->Pick();
            sceneName = picked != nullptr ? picked->assetName().value_or(std::string()) : std::string();
        }
    }
    if (sceneName.empty())
    {
        sceneName = m_defaultEnvironmentScene;
    }
    Engine::SceneManager& scenes = Manager();
    // The arena changes only when a scene is recorded and its name differs. Drawing the same name
    // twice in a row takes the other branch and keeps the scene.
    if (!m_environmentSceneName.empty() && m_environmentSceneName != sceneName)
    {
        if (Engine::Scene* old = scenes.FindScene(m_environmentSceneName))
        {
            scenes.UnloadScene(*old);
        }
        // The handle and the name are reset together; the empty handle is what makes the load
        // below run for the new arena.
        m_environment = {};
        m_environmentSceneName.clear();
        co_yield Engine::Waits::NextFrame{};
    }
    else if (EngineLib::EnvironmentManager* environment = m_environment.Get())
    {
        // The kept arena is cleared before it is shown again, so the props for this room are
        // spawned into a cleared environment.
        environment->Clear();
        environment->Object().SetActive(true);
    }
    // Also true when the recorded scene has no manager to hold, so the template may be loaded
    // again for a scene that already exists.
    if (m_environment.Get() == nullptr && !sceneName.empty())
    {
        auto catalog = Optional<EngineLib::IAssetCatalogManager>();
        std::shared_ptr<Engine::TemplateAsset> asset;
        if (catalog != nullptr)
        {
            Core::Task<std::shared_ptr<Engine::TemplateAsset>> load = catalog->LoadAssetAsync<Engine::TemplateAsset>(
                EngineLib::AssetAddress::GetValidatedAddress("Scenes/" + sceneName));
            co_yield EngineLib::Coroutines::Await(load);
            asset = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
        }
        if (asset == nullptr)
        {
            Core::Debug::LogError("The arena " + sceneName + " could not be loaded; the fight shows without one");
            // Leaving here skips the props too, as there is no arena to put them in.
            co_return;
        }
        Engine::Scene* scene = scenes.FindScene(sceneName);
        // A scene already open under this name is used as it is; instantiating the template into
        // it again would double its contents.
        if (scene == nullptr)
        {
            scene = &scenes.CreateScene(sceneName, true);
            asset->source.Instantiate(*scene);
        }
        // Recorded before the search for a manager, so that a scene without one is still found and
        // unloaded when the arena changes.
        m_environmentSceneName = sceneName;
        for (size_t i = 0; i < scene->RootCount(); ++i)
        {
            Engine::SceneObject& root = scene->Root(i);
            // Inactive roots are passed over, and the first manager found under an active root
            // wins.
            auto* manager =
                root.ActiveInHierarchy() ? root.GetComponentInChildren<EngineLib::EnvironmentManager>() : nullptr;
            if (manager != nullptr)
            {
                m_environment = manager->HandleAs<EngineLib::EnvironmentManager>();
                break;
            }
        }
    }
    const std::string props = AestheticText(roomAesthetic, "EnvironmentProps");
    EngineLib::EnvironmentManager* environment = m_environment.Get();
    if (props.empty() || environment == nullptr)
    {
        co_return;
    }
    auto catalog = Optional<EngineLib::IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        co_return;
    }
    Core::Task<std::shared_ptr<Engine::TemplateAsset>> load =
        catalog->LoadAssetAsync<Engine::TemplateAsset>(EngineLib::AssetAddress::ToLower(props));
    co_yield EngineLib::Coroutines::Await(load);
    std::shared_ptr<Engine::TemplateAsset> manifestAsset = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    // The handle is resolved again because the arena may have been destroyed during the wait,
    // which would leave the earlier raw pointer dangling.
    environment = m_environment.Get();
    if (manifestAsset == nullptr || environment == nullptr)
    {
        Core::Debug::LogError("The props " + props + " could not be loaded; the arena stays bare");
        co_return;
    }
    environment->Spawn(*manifestAsset);
}

} // namespace Scripts
