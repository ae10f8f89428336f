/*
 * Pushes test screens onto the screen manager's default layer once the game has loaded. Each scene
 * component registers a post-load callback in `OnStart` through `WhenLoaded`, since screens cannot
 * be counted on before then. `Test_ScreenManager` keeps the manager it finds for its later button
 * presses, while the other scenes look the layer up once, when their callback runs. Where no
 * manager or layer is found, nothing is pushed.
 */
#include "Scenes/TestScenes/ScreenProbes.h"

#include "ClientLib/Adverts/AdsManager.h"
#include "ClientLib/CrashReports/CrashlyticsManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scenes/TestScenes/ProbeSystems.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(Test_ScreenManager, "Scenes.Test_ScreenManager", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&Test_ScreenManager::Push>("Push"),
                                            Operation<&Test_ScreenManager::Pop>("Pop"),
                                            Operation<&Test_ScreenManager::Test>("Test")))
QUARRIN_DEFINE_COMPONENT(CodexTestScreen, "Scenes.CodexTestScreen", Scripts::UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&CodexTestScreen::SetupScreen>("SetupScreen")))
QUARRIN_DEFINE_COMPONENT(CodexTestScene, "Scenes.CodexTestScene", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(MonsterInfoTest, "Scenes.MonsterInfoTest", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(
    PlayerLoadoutScreen, "Scenes.PlayerLoadoutScreen", Scripts::UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&PlayerLoadoutScreen::ThrowCrashlyticsException>("ThrowCrashlyticsException"),
                       Operation<&PlayerLoadoutScreen::ShowVideoAd>("ShowVideoAd")))

namespace
{

/// Runs `loaded` on the component once the game has loaded, unless the component has gone by then.
template <typename T>
void WhenLoaded(T& component, void (*loaded)(T&))
{
    // The callback holds a handle and not the reference, because the scene may be closed before
    // loading ends. `loaded` is a plain function pointer, so only lambdas without captures fit.
    // Callers name T themselves, as it cannot be deduced from a lambda.
    Scripts::GameLoader::RegisterPostLoadCallback(
        [probe = component.template HandleAs<T>(), loaded]
        {
            if (T* alive = probe.Get())
            {
                loaded(*alive);
            }
        });
}

} // namespace

void Test_ScreenManager::OnStart()
{
    WhenLoaded<Test_ScreenManager>(*this, [](Test_ScreenManager& probe) { probe.OnLoaded(); });
}

void Test_ScreenManager::OnLoaded()
{
    // The cast gives null both when no manager is registered and when the registered one is of
    // another class. The pointer kept here does not own the manager or prolong its life.
    m_screenManager = dynamic_cast<Scripts::ScreenManager*>(Registered<Scripts::IScreenManager>().get());
    if (Scripts::IScreenStack* layer = m_screenManager != nullptr ? m_screenManager->GetLayer({}) : nullptr)
    {
        // The order matters: the second screen ends up on top, so the first `Pop` removes it and
        // uncovers the first.
        layer->PushScreen(FIRST_SCREEN);
        layer->PushScreen(SECOND_SCREEN);
    }
}

void Test_ScreenManager::Push()
{
    // `m_screenManager` is null until `OnLoaded` has run, so a press before that does nothing.
    if (Scripts::IScreenStack* layer = m_screenManager != nullptr ? m_screenManager->GetLayer({}) : nullptr)
    {
        layer->PushScreen(SECOND_SCREEN);
    }
}

void Test_ScreenManager::Pop()
{
    if (Scripts::IScreenStack* layer = m_screenManager != nullptr ? m_screenManager->GetLayer({}) : nullptr)
    {
        layer->PopScreen();
    }
}

void CodexTestScene::OnStart()
{
    WhenLoaded<CodexTestScene>(*this,
                               [](CodexTestScene&)
                               {
                                   if (Scripts::IScreenStack* layer = DefaultLayer())
                                   {
                                       layer->PushScreen<CodexTestScreen>(SCREEN, [](CodexTestScreen&) {});
                                   }
                               });
}

void MonsterInfoTest::OnStart()
{
    WhenLoaded<MonsterInfoTest>(*this,
                                [](MonsterInfoTest&)
                                {
                                    if (Scripts::IScreenStack* layer = DefaultLayer())
                                    {
                                        // The same screen class as in `CodexTestScene` serves here
                                        // under another screen name. Only the set-up callback
                                        // differs, and it runs on the pushed screen.
                                        layer->PushScreen<CodexTestScreen>(SCREEN, [](CodexTestScreen& screen)
                                                                           { screen.SetupScreen(); });
                                    }
                                });
}

void PlayerLoadoutScreen::ThrowCrashlyticsException()
{
    // Looked up at each press, so the button does nothing while no crash-report service is
    // registered.
    if (const auto crashReports = Registered<Core::ICrashlyticsManager>())
    {
        crashReports->CreateTestException();
    }
}

void PlayerLoadoutScreen::ShowVideoAd()
{
    if (const auto adverts = Registered<Core::IAdsManager>())
    {
        adverts->ShowVideoAd([](bool) {});
    }
}

} // namespace Scenes
