/*
 * Gives the actions null-tolerant access to the screen layer, the session and the connection, and
 * one routine that explains a failed condition. Absent services come back as null or as a finished
 * task, so callers can go on without a check of their own.
 */
#include "Scripts/Actions/ActionSupport.h"

#include "CoreLib/Log/Debug.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/ScreenPushing/ConditionScreenButtons.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "TypeModel/Definitions/ConditionData.h"

namespace Scripts::Actions
{

IScreenStack* DefaultLayer(Core::Systems::IGameSystems& systems)
{
    auto manager = Optional<IScreenManager>(systems);
    if (manager == nullptr)
    {
        // With no manager in the registry, the static instance is tried, so a layer can be found
        // even where the manager was never registered.
        ScreenManager* instance = ScreenManager::Instance().Get();
        return instance != nullptr ? instance->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    }
    return manager->GetLayer(ScreenManager::DEFAULT_LAYER_NAME);
}

std::shared_ptr<ModelBinding::SessionData> Session(Core::Systems::IGameSystems& systems)
{
    return systems.GetSystem<ModelBinding::SessionData>();
}

Core::Task<Core::ResponsePtr> Send(Core::Systems::IGameSystems& systems, Core::RequestPtr request)
{
    auto connection = systems.GetSystem<Core::IConnectionManager>();
    if (connection == nullptr)
    {
        Core::Debug::LogError("There is no connection to send a request through");
        // The task is already finished and holds a null response. Callers can await it as usual,
        // and a dynamic_cast of the null pointer gives null, which they handle as a failed reply.
        return Core::Tasks::FromResult(Core::ResponsePtr());
    }
    return connection->SendRequest(std::move(request));
}

void RefreshInventoryViews(Core::Systems::IGameSystems& systems)
{
    if (auto session = Session(systems))
    {
        static_cast<void>(session->UpdateInventoryScriptables());
    }
}

// The name is taken by value because the routine can outlive the call. `context` is read only
// before the first wait, but `systems` is passed by reference and must stay valid until the end.
Core::Task<> ShowConditionFailed(Core::Systems::IGameSystems& systems, std::string conditionName,
                                 Core::ContextContainer& context, bool logMissing, MissingCondition missing)
{
    std::shared_ptr<const Core::Data::ConditionData> condition;
    if (const auto data = ModelBinding::Conversions::GameData())
    {
        condition = data->GetData<Core::Data::ConditionData>(conditionName, logMissing);
    }
    if (condition == nullptr && missing == MissingCondition::Hidden)
    {
        co_return;
    }
    // The map starts empty, not null: a missing condition with `Shown` skips the conversion and
    // still passes the null check below, so the screen opens without values.
    ModelBinding::DisplayDictionary values = std::make_shared<Core::ValueMap>();
    if (condition != nullptr)
    {
        // The conversion finishes after the caller's context may be gone, so it reads a copy.
        Core::ContextHandle copy = context.CreateChild();
        values = co_await ModelBinding::ToModeContextConversions::ToModelContext(condition, copy.Get());
    }
    IScreenStack* layer = DefaultLayer(systems);
    if (layer == nullptr || values == nullptr)
    {
        co_return;
    }
    // The callback captures the shared pointer by value, which keeps the map alive until the
    // screen is set up.
    layer->PushScreen<UIScreen>(UIPushMenuScreenButton::CONDITION_FAILED_SCREEN,
                                [values](UIScreen& screen)
                                {
                                    if (EngineLib::ModelContext* model = screen.modelContext())
                                    {
                                        model->SetValues(*values);
                                    }
                                });
}

} // namespace Scripts::Actions
