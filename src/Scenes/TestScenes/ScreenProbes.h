#pragma once
/// The screen probes of the test scenes: once the game has loaded, each pushes
/// its screens on the default layer and leaves the rest to its buttons. The
/// probe screens themselves are templates of their own; their content is
/// whatever a developer needs to look at.

#include "Engine/Scene/Component.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{
class ScreenManager;
}

namespace Scenes
{

/// Pushes "Screen1" and then "Screen2"; its buttons push "Screen2" again and pop the top screen.
class Test_ScreenManager final : public Engine::Component
{
    QUARRIN_COMPONENT(Test_ScreenManager)

public:
    static constexpr const char* FIRST_SCREEN = "Screen1";
    static constexpr const char* SECOND_SCREEN = "Screen2";

    /// "Screen2" once more, whether or not it is already stacked.
    void Push();
    /// The top screen of the default layer.
    void Pop();
    /// Kept for a developer's experiments; does nothing.
    void Test() {}

protected:
    void OnStart() override;

private:
    void OnLoaded();

    Scripts::ScreenManager* m_screenManager = nullptr;
};

/// A screen whose content is authored in its template alone.
class CodexTestScreen final : public Scripts::UIScreen
{
    QUARRIN_COMPONENT(CodexTestScreen)

public:
    void SetupScreen() {}
};

/// Pushes the codex screen, with a set-up that does nothing.
class CodexTestScene final : public Engine::Component
{
    QUARRIN_COMPONENT(CodexTestScene)

public:
    static constexpr const char* SCREEN = "codexScreen";

protected:
    void OnStart() override;
};

/// Pushes the monster information screen, set up through its `SetupScreen`.
class MonsterInfoTest final : public Engine::Component
{
    QUARRIN_COMPONENT(MonsterInfoTest)

public:
    static constexpr const char* SCREEN = "MonsterInfoScreen";

protected:
    void OnStart() override;
};

/// A screen of two service buttons: a test failure for the crash reports, and a rewarded video whose outcome is
/// ignored.
class PlayerLoadoutScreen final : public Scripts::UIScreen
{
    QUARRIN_COMPONENT(PlayerLoadoutScreen)

public:
    /// Fails with the crash reports' test exception, which the error log reports as any failure.
    void ThrowCrashlyticsException();
    void ShowVideoAd();
};

} // namespace Scenes
