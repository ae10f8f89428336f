#pragma once
/// Wakes the game loader of a test scene: the connection is chosen as the boot
/// loader chooses it (offline without a server address), then every system is
/// made and started, with no title screen and no game flow. The probes of the
/// scene then find the systems through the loader's post-load callbacks.
///
/// A scene that asks for the QA tests has the QA test manager registered once
/// the game has loaded, and its tests made.

#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Scripts
{
class GameLoader;
}

namespace Scenes
{

class TestSceneBoot final : public Engine::Component
{
    QUARRIN_COMPONENT(TestSceneBoot)

public:
    Engine::Handle<Scripts::GameLoader> m_gameLoaderInstance;
    bool m_qaTests = false;

protected:
    void OnStart() override;

private:
    Engine::Routine Wake();
    void StartQATests();
};

} // namespace Scenes
