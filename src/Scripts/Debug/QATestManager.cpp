/*
 * Builds the QA test objects from a manifest template that is loaded by address. The system's own
 * start finishes at once and loads nothing; the work is in the routine InitializeAsync, which its
 * owner runs afterwards. That routine waits for the manifest, makes a parent object in the
 * persistent scene, reads the test list from a temporary copy and instantiates each entry under
 * the parent. The callback comes last on both the loaded and the failed path, so a caller waiting
 * for it is not left hanging by a missing manifest.
 */
#include "Scripts/Debug/QATestManager.h"

#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Coroutines/Coroutines.h"

namespace Scripts
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TestStatus)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"Unknown", 0}, {"InProgress", 1}, {"Success", 2}, {"Failure", 3}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(QATest, "Scripts.QATest", Engine::Component,
                         QUARRIN_FIELDS(Field<&QATest::Status>("Status", 0)), QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(QATestManifest, "Scripts.QATestManifest", Engine::Component,
                         QUARRIN_FIELDS(Field<&QATestManifest::tests>("tests", 0)), QUARRIN_OPERATIONS())

void QATestManager::Describe(Core::Systems::SystemDescription& description)
{
    // The catalog is optional, so it may still be null when InitializeAsync runs; that case ends
    // in the same logged error as a failed load.
    description.InjectOptional(&QATestManager::m_catalog);
    description.Start("StartSystem", &QATestManager::StartSystem);
    description.Stop("StopSystem", &QATestManager::StopSystem);
}

std::shared_ptr<Core::Dependency::JobExecutionState> QATestManager::StartSystem()
{
    return Core::Dependency::JobExecutionState::Completed();
}

Engine::Routine QATestManager::InitializeAsync(std::function<void()> callback)
{
    std::shared_ptr<Engine::TemplateAsset> manifestAsset;
    if (m_catalog != nullptr)
    {
        Core::Task<std::shared_ptr<Engine::TemplateAsset>> load =
            m_catalog->LoadAssetAsync<Engine::TemplateAsset>(TEST_MANIFEST_ADDRESS);
        co_yield EngineLib::Coroutines::Await(load);
        // Success is tested before the result is taken, so a failed load turns into a null asset
        // and shares the error branch below.
        manifestAsset = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    }
    if (manifestAsset == nullptr)
    {
        Core::Debug::LogError(std::string("The QA test manifest could not be loaded from ") + TEST_MANIFEST_ADDRESS);
    }
    else
    {
        Engine::SceneObject& parent = m_scenes.PersistentScene().CreateObject(TESTS_OBJECT_NAME);
        m_testsParent = parent.GetHandle();
        // The manifest is a template of its own; a copy is made, read and dropped.
        Engine::SceneObject& copy = manifestAsset->source.Instantiate(parent);
        // The copy serves only to read the list, so it is switched off while the tests are made.
        copy.SetActive(false);
        if (const auto* manifest = copy.GetComponent<QATestManifest>())
        {
            for (const Engine::TemplateRef& test : manifest->tests)
            {
                if (Engine::SceneObject* made = test.Instantiate(parent))
                {
                    made->SetActive(true);
                }
            }
        }
        // The tests hang under the parent and not under this copy, so they outlast it. The list
        // belongs to the copy's component, so the copy must not go before the loop has finished.
        m_scenes.Destroy(copy);
    }
    if (callback)
    {
        callback();
    }
}

} // namespace Scripts
