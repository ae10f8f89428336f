#include "Play/PlayClient.h"

#include <fstream>

#include "CoreLib/Systems/GameSystems.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/VillageStage.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Testing
{

PlayClient::PlayClient(const std::filesystem::path& dataFolder)
{
    Scripts::ClientOptions options;
    options.pack = QUARRIN_PACK_DIR;
    options.uiPack = QUARRIN_UI_PACK_DIR;
    options.dataFolder = dataFolder;
    // An empty settings file names no server: the client plays offline, whatever the machine's own settings say.
    options.settingsFile = dataFolder / "settings.json";
    std::filesystem::create_directories(dataFolder);
    std::ofstream(options.settingsFile) << "{}";
    options.window = false;
    options.width = 270;
    options.height = 480;
    m_client = std::make_unique<Scripts::Client>(options);
}

PlayClient::~PlayClient() = default;

void PlayClient::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        App().Frame(1.0F / 60.0F);
    }
}

bool PlayClient::RunUntil(const std::function<bool()>& done, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        if (done())
        {
            return true;
        }
        App().Frame(1.0F / 60.0F);
    }
    return done();
}

bool PlayClient::InVillage() const
{
    auto stages = Core::Systems::GameSystems::Get<Scripts::IStageManager>();
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    if (stages == nullptr || screens == nullptr)
    {
        return false;
    }
    Scripts::IScreenStack* overlay = screens->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    return dynamic_cast<Scripts::VillageStage*>(stages->GetCurrentStage()) != nullptr && overlay != nullptr &&
           overlay->GetStackCount() == 0 && !screens->AnyScreenTransitioning();
}

} // namespace Testing
