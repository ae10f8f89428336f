#pragma once
/// The loader of a test scene that needs the game's data but not its player:
/// the frame scheduler, the game data read from the bundled pack, the
/// conditions and the probability trees over it, the program's content
/// catalog, and the scene's screen manager when it has one, started in the
/// order of their own job file. No connection, no player state and no flow:
/// once loaded, the scene's components take what they need through their
/// post-load callbacks.

#include "Scripts/Boot/GameLoader.h"

namespace Scenes
{

class TestSceneLoader final : public Scripts::GameLoader
{
    QUARRIN_COMPONENT(TestSceneLoader)

public:
    /// The job file every test scene's loader reads, beside the game's own in the pack.
    static constexpr const char* JOB_FILE = "Config/SystemConfigTestScene.xml";

    TestSceneLoader();

protected:
    void CreateSystems() override;
};

} // namespace Scenes
