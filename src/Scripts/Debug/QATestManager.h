#pragma once
/// The QA tests of a test build: a manifest of test templates at a fixed
/// content address, each made under one object "[QATests]" that outlives the
/// scenes. What a test does is its template's; the client knows only the
/// status that each test reports.
///
/// No player's run registers the manager; a test scene that asks for the QA
/// tests does, once the game has loaded, and starts `InitializeAsync`.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{
class SceneManager;
class SceneObject;
} // namespace Engine

namespace EngineLib
{
class IAssetCatalogManager;
}

namespace Scripts
{

enum class TestStatus : std::int32_t
{
    Unknown = 0,
    InProgress = 1,
    Success = 2,
    Failure = 3,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(TestStatus);

/// One QA test; read and written by the test itself and by whatever drives it.
class QATest : public Engine::Component
{
    QUARRIN_COMPONENT(QATest)

public:
    TestStatus Status = TestStatus::Unknown;
};

/// The list of QA test templates, on the root of the manifest's template.
class QATestManifest final : public Engine::Component
{
    QUARRIN_COMPONENT(QATestManifest)

public:
    std::vector<Engine::TemplateRef> tests;
};

class IQATestManager
{
    QUARRIN_SYSTEM_NAME(IQATestManager, "Scripts.IQATestManager")

public:
    virtual ~IQATestManager() = default;
};

class QATestManager final : public IQATestManager, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(QATestManager, "Scripts.QATestManager")

    static constexpr const char* TEST_MANIFEST_ADDRESS = "assets/enginelib/tools/qatools/testassets/qatestmanifest";
    static constexpr const char* TESTS_OBJECT_NAME = "[QATests]";

    explicit QATestManager(Engine::SceneManager& scenes) : m_scenes(scenes) {}

    EngineLib::IAssetCatalogManager* m_catalog = nullptr;

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings) {}

    /// Loads the manifest and makes its tests under a new "[QATests]" object, one step a frame; then runs
    /// `callback` (when given), whether or not the manifest loaded. A failed load makes no object. For the owner
    /// to run as one of its routines; each run makes a second set.
    Engine::Routine InitializeAsync(std::function<void()> callback);

    /// The object the tests of the last run are under; null before one made it.
    Engine::SceneObject* TestsParent() const { return m_testsParent.Get(); }

private:
    Engine::SceneManager& m_scenes;
    Engine::Handle<Engine::SceneObject> m_testsParent;
};

} // namespace Scripts
