/*
 * Runs the screen that lies over a walk: the dungeon's name and difficulty, short notices, the
 * list of found rewards and the sprites that fly into it. Setup resets what the last walk left,
 * and OnPush subscribes to the messages that feed the list and the notices. Granted treasure moves
 * to the main thread, is merged into m_found, and then flies from the player's marker to its place
 * in the list. Conversions finish later, so they carry handles and, for the list, a version
 * number. Back presses arrive through the shared button or by polling and lead to withdrawing or
 * quitting.
 */
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"

#include <optional>
#include <string>

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Frame/Display.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Widgets/UICamera.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Screens/Expedition/ExpeditionWithdrawScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Rewards/RewardMessages.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/UITypes.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Data/ItemPolicies.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(ExpeditionScreen, "Scripts.ExpeditionScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&ExpeditionScreen::m_backButtonPressed>("m_backButtonPressed", 0),
                                        Field<&ExpeditionScreen::m_rewardCollection>("m_rewardCollection", 0),
                                        Field<&ExpeditionScreen::m_rewardEmitterTemplate>("m_rewardEmitterTemplate",
                                                                                          0)),
                         QUARRIN_OPERATIONS(Operation<&ExpeditionScreen::QuitGame>("QuitGame"),
                                            Operation<&ExpeditionScreen::LeaveWalk>("LeaveWalk")))

namespace
{
using Core::Systems::GameSystems;

// Compared with a reward's type in SpriteCount to find the rewards that fly one sprite per unit.
constexpr std::int32_t RESOURCE = Core::GetID("Resource");

std::shared_ptr<const Core::Data::DungeonDefinition> DefinitionOf(const Core::IDungeon& dungeon)
{
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    return gameData != nullptr ? gameData->GetData<Core::Data::DungeonDefinition>(dungeon.dungeonDefinitionName())
                               : nullptr;
}

/// The text id of the name that the display package of that name gives; none without one.
std::optional<std::string> NameIdOf(const Core::Data::IGameData* gameData, const std::string& packageName)
{
    const auto package =
        gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(packageName, false) : nullptr;
    const std::string* nameId =
        package != nullptr && package->contents.has_value() ? package->contents->Find("locNameId") : nullptr;
    // The id is copied because the pointer leads into the package, which this function may be the
    // last to hold.
    return nameId != nullptr ? std::optional<std::string>(*nameId) : std::nullopt;
}

// Started without being waited for, so it owns its arguments and resolves the model only once the
// values are ready.
Core::Task<> WriteDifficulty(Engine::Handle<EngineLib::ModelContext> model,
                             std::shared_ptr<const Core::Data::DifficultyData> difficulty)
{
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(difficulty);
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(ExpeditionScreen::DIFFICULTY_KEY, Core::Value(values));
    }
}

// Asked again inside button callbacks, because the layer found when a question was pushed need not
// be there when it is answered.
IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer({}) : nullptr;
}
} // namespace

void ExpeditionScreen::Initialize()
{
    UIScreen::Initialize();
    UIRewardEmitter* emitterTemplate = m_rewardEmitterTemplate.Get();
    // Without a template the pool's handles stay empty: treasure still joins the list but no
    // sprites fly.
    if (emitterTemplate == nullptr)
    {
        return;
    }
    Engine::SceneObject& source = emitterTemplate->Object();
    // One clone per slot, placed beside the template, lets several treasures fly at once without
    // sharing an emitter's position and values. A clone that has no emitter leaves its slot empty,
    // which AnimateTreasure checks for.
    for (auto& slot : m_rewardEmitterPool)
    {
        Engine::SceneObject& clone = Engine::CloneObject(source, source.Parent(), GameComponentRegistry());
        if (auto* emitter = clone.GetComponent<UIRewardEmitter>())
        {
            slot = emitter->HandleAs<UIRewardEmitter>();
            emitter->GenerateBuffer();
        }
    }
}

void ExpeditionScreen::Setup(SetupParameters parameters)
{
    m_setup = std::move(parameters);
    m_found.clear();
    // Makes list conversions of the previous walk stale. One started as version 3 finds 4 here
    // when it ends and is not written into the new walk's list.
    ++m_foundVersion;
    // The notices' timers end together with the notices; a leftover one would later hide a notice
    // of the new walk too early.
    StopRoutine(m_noWayThere);
    StopRoutine(m_boxTaken);
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(REWARDS_KEY, Core::Value(std::make_shared<Core::ValueList>()));
        model->SetValue(NO_WAY_THERE_KEY, Core::Value(false));
        model->SetValue(BOX_TAKEN_KEY, Core::Value(false));
    }
    ShowDungeonValues();
}

void ExpeditionScreen::Setup(Dungeons::ExpeditionScreenSetup setup)
{
    SetupParameters parameters;
    // Without a session the dungeon stays null, and ShowDungeonValues then writes nothing.
    if (setup.session != nullptr)
    {
        // A plain pointer to the session's own dungeon instance, usable only as long as that
        // instance lives.
        parameters.dungeon = &setup.session->dungeonInstance();
        parameters.session = setup.session;
    }
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>())
    {
        parameters.playerLoadout = data->playerLoadout.Value();
    }
    parameters.level = setup.level;
    Setup(std::move(parameters));
}

void ExpeditionScreen::ShowDungeonValues()
{
    // Called from both Setup and OnPush, so it must cope with a screen that has no dungeon yet.
    if (m_setup.dungeon == nullptr)
    {
        return;
    }
    const auto definition = DefinitionOf(*m_setup.dungeon);
    // A missing definition or an unset flag counts as optional. The member is set before the model
    // is checked, because the back button depends on it even when there is nothing to write to.
    m_optionalContent = definition == nullptr || definition->optionalContent.value_or(true);
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    model->SetValue(OPTIONAL_CONTENT_KEY, Core::Value(m_optionalContent));

    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    // The screen is kept from walk to walk: a dungeon without a name shows none, not the last walk's.
    model->SetValue(DUNGEON_NAME_KEY,
                    Core::Value(NameIdOf(gameData.get(), m_setup.dungeon->dungeonDefinitionName()).value_or("")));
    const auto entities = GameSystems::Get<Core::IEntityManager>();
    if (gameData == nullptr || entities == nullptr || m_setup.playerLoadout == nullptr)
    {
        return;
    }
    const auto global = gameData->GetGlobalTuning();
    // The average over the units in the player's loadout. Zero is turned away below because it is
    // the divisor of the ratio.
    const std::int32_t average = entities->GetAverageLevel(*m_setup.playerLoadout, "Unit");
    if (global == nullptr || average == 0)
    {
        return;
    }
    // A level 12 dungeon against an average of 8 gives 1.5. Both sides are cast first, as
    // whole-number division would make that 1.
    const float ratio = static_cast<float>(m_setup.level) / static_cast<float>(average);
    // Points at the difficulty inside the global tuning while sharing ownership of the tuning
    // itself, so the entry stays valid until the conversion has finished with it.
    const auto difficulty = std::shared_ptr<const Core::Data::DifficultyData>(global, &global->GetDifficulty(ratio));
    static_cast<void>(WriteDifficulty(model->HandleAs<EngineLib::ModelContext>(), difficulty));
}

void ExpeditionScreen::ShowNoWayThere()
{
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(NO_WAY_THERE_KEY, Core::Value(true));
        // A repeated call restarts the time; otherwise the first timer would cut the second notice
        // short.
        StopRoutine(m_noWayThere);
        m_noWayThere = StartRoutine(HideNoWayThere());
    }
}

Engine::Routine ExpeditionScreen::HideNoWayThere()
{
    // The routine sleeps here, and the model is fetched only after waking instead of being held
    // across the wait.
    co_yield Engine::Waits::Seconds{NO_WAY_THERE_SECONDS};
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(NO_WAY_THERE_KEY, Core::Value(false));
    }
}

void ExpeditionScreen::ShowBoxTaken(const Core::Data::Obtainable& taken)
{
    EngineLib::ModelContext* model = modelContext();
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    const auto package =
        gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(taken.subType, false) : nullptr;
    // A reward without a package or without a name id shows no notice, and one already on display
    // keeps its text and its time.
    const std::optional<std::string> nameId =
        package != nullptr ? NameIdOf(gameData.get(), package->name.str()) : std::nullopt;
    if (model == nullptr || !nameId.has_value())
    {
        return;
    }
    // The name goes in before the notice is switched on, so it does not come up with the previous
    // reward's name. What is written is the text id, not the localised text.
    model->SetValue(BOX_TAKEN_NAME_KEY, Core::Value(*nameId));
    model->SetValue(BOX_TAKEN_KEY, Core::Value(true));
    StopRoutine(m_boxTaken);
    m_boxTaken = StartRoutine(HideBoxTaken());
}

Engine::Routine ExpeditionScreen::HideBoxTaken()
{
    // Only the switch is turned off afterwards; the name stays in the model until the next notice
    // overwrites it.
    co_yield Engine::Waits::Seconds{BOX_TAKEN_SECONDS};
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(BOX_TAKEN_KEY, Core::Value(false));
    }
}

void ExpeditionScreen::ListenToBackButton(bool listen)
{
    // The title bar's shared back button: it tells this screen only while the screen is on top, so a back press
    // that closes a question over the walk is not read again as the walk's own.
    m_backListener.Listen(m_backButtonPressed, listen);
}

void ExpeditionScreen::OnPush()
{
    UIScreen::OnPush();
    ListenToBackButton(true);
    if (ScreenManager* manager = ScreenManager::Instance().Get(); manager != nullptr && manager->messageHub != nullptr)
    {
        // The subscriptions capture a handle, not this, and a message that finds the screen gone
        // is dropped.
        Engine::Handle<ExpeditionScreen> self = HandleAs<ExpeditionScreen>();
        // This message can arrive on a room's worker, so its handler only passes the rewards on to
        // the main thread.
        m_dungeonTreasaureGrantedSubscription = manager->messageHub->Subscribe<Core::RoomTreasureGrantedMessage>(
            [self](const Core::RoomTreasureGrantedMessage& message)
            {
                if (ExpeditionScreen* screen = self.Get())
                {
                    screen->HandleDungeonTreasureGrantedMessage(message);
                }
            });
        m_boxTakenSubscription = manager->messageHub->Subscribe<BoxOptionTakenMessage>(
            [self](const BoxOptionTakenMessage& message)
            {
                if (ExpeditionScreen* screen = self.Get())
                {
                    screen->ShowBoxTaken(message.taken);
                }
            });
    }
    // Writes the values of the last set-up again at the push, together with the flag that decides
    // what the back button does.
    ShowDungeonValues();
}

void ExpeditionScreen::OnPop()
{
    // Assigning empty subscriptions ends the old ones, so a popped screen no longer reacts to
    // treasure or boxes; OnPush makes new ones.
    m_dungeonTreasaureGrantedSubscription = {};
    m_boxTakenSubscription = {};
    ListenToBackButton(false);
    UIScreen::OnPop();
}

void ExpeditionScreen::OnReturn(UIScreen* fromScreen)
{
    UIScreen::OnReturn(fromScreen);
    // Pairs with OnLeave: listening stops when another screen covers this one and resumes on the
    // way back, just as push and pop start and end it.
    ListenToBackButton(true);
}

void ExpeditionScreen::OnLeave(UIScreen* toScreen)
{
    ListenToBackButton(false);
    UIScreen::OnLeave(toScreen);
}

void ExpeditionScreen::OnUpdate()
{
    UIScreen::OnUpdate();
    // The polled back key is for a screen without the shared button variable. With one set, the
    // listener reports the press, and reading the key as well would answer it twice.
    if (m_backButtonPressed || !isTop() || !Manager().Services().Get<Engine::Input>().BackPressed())
    {
        return;
    }
    // A press during a screen transition is dropped, not queued, so no question is pushed onto a
    // stack that is still changing.
    if (ScreenManager* manager = ScreenManager::Instance().Get();
        manager != nullptr && !manager->AnyScreenTransitioning())
    {
        OnBackButtonPressed(true);
    }
}

void ExpeditionScreen::OnBackButtonPressed(bool /*pressed*/)
{
    // A dungeon that is not optional cannot be withdrawn from, so back offers to quit the
    // application instead.
    if (!m_optionalContent)
    {
        QuitGame();
        return;
    }
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr || m_setup.dungeon == nullptr)
    {
        return;
    }
    const auto definition = DefinitionOf(*m_setup.dungeon);
    const auto session = GameSystems::Get<ModelBinding::SessionData>();
    // May be null when there is no session data or no current walk; it is handed to the withdraw
    // screen as it is.
    std::shared_ptr<Core::IDungeonSession> walk = session != nullptr ? session->currentDungeonSession.Value() : nullptr;
    // The walk and its definition are captured as shared pointers, which keeps both alive until
    // the set-up has run.
    layer->PushScreen<ExpeditionWithdrawScreen>([walk, definition](ExpeditionWithdrawScreen& screen)
                                                { screen.Setup(walk, definition); });
}

void ExpeditionScreen::QuitGame()
{
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr)
    {
        return;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get("ExitApplicationExpeditionTitle"),
                                       Core::Data::GameText::Get("ExitApplicationExpeditionDesc"));
    setup.AddButton("NO",
                    []
                    {
                        // The alert is the top screen when its button is pressed, so popping the
                        // layer once closes just the question.
                        if (IScreenStack* alive = DefaultLayer())
                        {
                            alive->PopScreen();
                        }
                    });
    // The scene manager is captured in place of this, so the button does not depend on the
    // expedition screen still being there.
    Engine::SceneManager* scenes = &Manager();
    setup.AddButton("YES",
                    [scenes]
                    {
                        // Where no application service is registered, the button does nothing.
                        if (auto* application = scenes->Services().Find<Engine::Application>())
                        {
                            application->RequestQuit();
                        }
                    });
    layer->PushScreen<AlertScreen>([setup](AlertScreen& alert) { alert.Setup(setup); });
}

void ExpeditionScreen::HandleDungeonTreasureGrantedMessage(const Core::RoomTreasureGrantedMessage& message)
{
    // Rooms announce from their worker; widgets are touched on the main thread only.
    Engine::Handle<ExpeditionScreen> self = HandleAs<ExpeditionScreen>();
    // The rewards are copied into the task, because the message is only a reference lent for this
    // call and the task runs later.
    EngineLib::BehaviourExtensions::RunOnMainThread(*this,
                                                    [self, rewards = message.obtainables]
                                                    {
                                                        if (ExpeditionScreen* screen = self.Get())
                                                        {
                                                            screen->AnimateTreasure(rewards);
                                                        }
                                                    });
}

glm::vec3 ExpeditionScreen::TargetOf(const UIRewardEmitter& emitter, const Core::Data::Obtainable& reward) const
{
    // Targets are given in the emitter's own space. With an unrotated, unscaled emitter at (100,
    // 0, 0), an item at (130, 20, 0) becomes (30, 20, 0). The emitter therefore has to be in place
    // before this is asked.
    const glm::mat4 toEmitter = glm::inverse(emitter.Object().GetTransform().WorldMatrix());
    const auto local = [&](const Engine::SceneObject& object)
    { return glm::vec3(toEmitter * glm::vec4(object.GetTransform().WorldPosition(), 1.0F)); };
    UICollection* list = m_rewardCollection.Get();
    if (list == nullptr)
    {
        // The emitter's own origin: with no list to fly to, the sprites have no distance to cover.
        return glm::vec3(0.0F);
    }
    // The item that already shows this kind of reward, the last first; else the list itself.
    for (int i = list->Length() - 1; i >= 0; --i)
    {
        Engine::SceneObject* item = (*list)[i];
        auto* model = item != nullptr ? item->GetComponent<EngineLib::ModelContext>() : nullptr;
        std::shared_ptr<Core::Data::Obtainable> shown;
        // Subtype alone decides the match here, whereas AddFound merges by type and subtype. An
        // item without a model or without an "Instance" value is passed over.
        if (model != nullptr && model->SearchWithKey("Instance", shown) && shown != nullptr &&
            shown->subType == reward.subType)
        {
            return local(*item);
        }
    }
    return local(list->Object());
}

/// How many sprites a reward sends: a resource one per unit, a unique item or anything else one.
int ExpeditionScreen::SpriteCount(const Core::Data::Obtainable& reward)
{
    // 25 units of a resource give 25 sprites, while 25 of anything else give one.
    int count = reward.type == RESOURCE ? static_cast<int>(static_cast<std::int32_t>(reward.amount)) : 1;
    if (const auto gameData = GameSystems::Get<Core::Data::IGameData>())
    {
        if (const auto global = gameData->GetGlobalTuning(); global != nullptr)
        {
            const auto& policy = Core::Data::GetItemPolicy(*global, reward.type, reward.subType, *gameData);
            // A value limit of exactly 1 marks something that can be held only once, so it sends a
            // single sprite even if it is a resource.
            if (policy.valueLimit.has_value() && policy.valueLimit->value == 1.0)
            {
                count = 1;
            }
        }
    }
    return count;
}

void ExpeditionScreen::PlaceOverMarker(UIRewardEmitter& emitter) const
{
    // The path runs from the marker's world position to a pixel on the screen, and from there into
    // the space of the UI camera. Outside a dungeon stage there is no marker to start from.
    const auto stages = GameSystems::Get<IStageManager>();
    auto* stage = stages != nullptr ? dynamic_cast<DungeonStage*>(stages->GetCurrentStage()) : nullptr;
    ScreenManager* manager = ScreenManager::Instance().Get();
    Engine::Camera* world = stage != nullptr ? stage->mainCamera() : nullptr;
    Engine::UICamera* uiCamera = manager != nullptr ? manager->m_camera.Get() : nullptr;
    Engine::Camera* ui = uiCamera != nullptr ? uiCamera->Object().GetComponent<Engine::Camera>() : nullptr;
    const glm::ivec2 screen = Engine::PictureSize(Manager().Services());
    // The camera test has to come first: a world camera was only found if there is a stage, which
    // makes the later use of stage valid. If something is missing, the emitter stays where it last
    // was.
    if (world == nullptr || ui == nullptr || screen.x <= 0 || screen.y <= 0 || stage->GetPlayerTransform() == nullptr)
    {
        return;
    }
    // Both conversions must use the same picture size, or the sprites would start beside the
    // marker.
    const glm::vec3 onScreen = world->WorldToScreen(stage->GetPlayerPosition(), screen);
    const glm::vec3 over = ui->ScreenToWorld(glm::vec2(onScreen), screen, 0.0F);
    const glm::vec3 at = emitter.Object().GetTransform().WorldPosition();
    // Only x and y follow the marker; the emitter keeps its own depth among the widgets.
    emitter.Object().GetTransform().SetWorldPosition({over.x, over.y, at.z});
}

void ExpeditionScreen::AddFound(const std::vector<Core::Data::Obtainable>& rewards)
{
    for (const Core::Data::Obtainable& reward : rewards)
    {
        // Finding 10 of a kind and later 5 more leaves one entry of 15, while a new kind is
        // appended, so the list keeps the order of first finds.
        auto same = std::ranges::find_if(m_found, [&reward](const Core::Data::Obtainable& kept)
                                         { return kept.type == reward.type && kept.subType == reward.subType; });
        if (same == m_found.end())
        {
            m_found.push_back(reward);
        }
        else
        {
            same->amount += reward.amount;
        }
    }
    // The whole list is passed as a copy under a fresh number, so later finds can change m_found
    // while this conversion is still running.
    static_cast<void>(ShowFound(m_found, ++m_foundVersion, HandleAs<ExpeditionScreen>()));
}

Core::Task<> ExpeditionScreen::ShowFound(std::vector<Core::Data::Obtainable> found, std::uint64_t version,
                                         Engine::Handle<ExpeditionScreen> self)
{
    ModelBinding::DisplayList shown;
    try
    {
        shown = co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(found));
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
        // The list shown before stays in place. The rewards remain in m_found and appear with the
        // next conversion that succeeds.
        co_return;
    }
    // Conversions may end in any order: only the latest list is written.
    ExpeditionScreen* screen = self.Get();
    EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr;
    // If versions 5 and 6 overlap and 6 ends first, 6 is written and 5 is dropped when it arrives.
    // Nothing is lost, because within a walk each newer list contains the older one.
    if (model != nullptr && shown != nullptr && screen->m_foundVersion == version)
    {
        model->SetValue(REWARDS_KEY, Core::Value(shown));
    }
}

void ExpeditionScreen::AnimateTreasure(std::vector<Core::Data::Obtainable> rewards)
{
    // Comes before the recovery check, so a walk being recovered still fills its list and only the
    // flying is left out.
    AddFound(rewards);
    const auto data = GameSystems::Get<ModelBinding::SessionData>();
    // A missing session or one of another kind makes the cast null, which counts as not
    // recovering.
    if (const auto walk = std::dynamic_pointer_cast<Quarrin::QuarrinDungeonSession>(
            data != nullptr ? data->currentDungeonSession.Value() : nullptr);
        walk != nullptr && walk->isRunningDungeonRecovery())
    {
        return;
    }
    UIRewardEmitter* emitter = m_rewardEmitterPool[m_rewardEmitterIndex].Get();
    // Emitters take turns, and after the last slot the index returns to 0. It moves on even when
    // the slot is empty, so one missing emitter costs only its own turn.
    m_rewardEmitterIndex = (m_rewardEmitterIndex + 1) % EMITTER_POOL_SIZE;
    if (emitter != nullptr)
    {
        static_cast<void>(
            FlyRewards(emitter->HandleAs<UIRewardEmitter>(), std::move(rewards), HandleAs<ExpeditionScreen>()));
    }
}

// Handles one reward after another on the same emitter. Everything it needs comes in by value or
// by handle, because the caller does not wait and the screen may close during each load.
Core::Task<> ExpeditionScreen::FlyRewards(Engine::Handle<UIRewardEmitter> emitter,
                                          std::vector<Core::Data::Obtainable> rewards,
                                          Engine::Handle<ExpeditionScreen> self)
{
    const auto gameData = GameSystems::Get<Core::Data::IGameData>();
    for (const Core::Data::Obtainable& reward : rewards)
    {
        // The reward's looks are loaded before its sprites fly, so that they fly with them.
        const auto package =
            gameData != nullptr ? gameData->GetData<Core::Data::DisplayPackageData>(reward.subType, false) : nullptr;
        const std::string looks = ModelBinding::Conversions::PackageEntry(package.get(), "aesthetic");
        if (!looks.empty())
        {
            // A failed load is logged and the reward still flies; the same goes for the conversion
            // below, which then leaves the values null.
            try
            {
                static_cast<void>(co_await ModelBinding::ToModeContextConversions::GetAestheticData(looks));
            }
            catch (const std::exception& error)
            {
                Core::Debug::LogException(error);
            }
        }
        ModelBinding::DisplayDictionary values;
        try
        {
            values = co_await ModelBinding::ToModeContextConversions::ToModelContext(reward);
        }
        catch (const std::exception& error)
        {
            Core::Debug::LogException(error);
        }
        // Resolved anew for each reward, after its waits, since either object may have disappeared
        // meanwhile. If so, the remaining rewards are not flown; they are already in the found
        // list.
        ExpeditionScreen* screen = self.Get();
        UIRewardEmitter* flying = emitter.Get();
        if (screen == nullptr || flying == nullptr)
        {
            co_return;
        }
        // Repeated for each reward because the player may have moved during the loads, and done
        // before TargetOf, which measures from the emitter's position.
        screen->PlaceOverMarker(*flying);
        auto* model = flying->Object().GetComponent<EngineLib::ModelContext>();
        if (model != nullptr && values != nullptr)
        {
            // The values must be in the emitter's model before EmitTo sends the sprites, or they
            // would fly without this reward's looks.
            model->SetValues(*values);
        }
        flying->EmitTo(screen->TargetOf(*flying, reward), SpriteCount(reward),
                       [emitter]
                       {
                           // Runs at the end of the flight, possibly after the screen is gone,
                           // hence the handle. Clearing the values keeps this reward's data from
                           // lingering on a pooled emitter.
                           if (UIRewardEmitter* done = emitter.Get())
                           {
                               if (auto* arrived = done->Object().GetComponent<EngineLib::ModelContext>())
                               {
                                   arrived->ClearValues(true);
                               }
                           }
                       });
    }
}

} // namespace Scripts
