/*
 * Puts the questions of the rules to the player and hands the pick back as a number. A choice
 * object reads what is offered from the asking context, makes an await token, has a screen shown
 * on the main thread once it is safe, and suspends until that token completes. The screen side
 * answers through the token, not through its own task, so a path that shows no screen has to
 * complete it too, with -1. Picks from the list screens also go into the context's Choices queue,
 * before the token wakes the asker. AddPlayerChoices registers the three kinds under the names
 * they are looked up by.
 */
#include "Scripts/Dungeons/PlayerChoices.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameRoutine.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"
#include "Scripts/Screens/Expedition/ChoiceScreen.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Rewards/RewardMessages.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Scripts::Dungeons
{

namespace
{

namespace Keys = Core::Data::Consts;
/// The generic title of a choice; its "{type}" names what is offered.
constexpr std::string_view CHOICE_BOX_TITLE = "CHOICE_BOX_TITLE";
using Core::Systems::IGameSystems;
using Conversions = ModelBinding::ToModeContextConversions;
using Definitions = std::vector<Core::Data::DefinitionPtr<Core::Data::NamedResource>>;

// Asks whether the system exists before getting it, so that callers can treat an absent system as
// null and take their fallback.
template <typename T>
std::shared_ptr<T> Find(IGameSystems& gameSystems)
{
    return gameSystems.SystemExists<T>() ? gameSystems.GetSystem<T>() : nullptr;
}

/// The layer a question shows on: above whatever the overlay shows, else on the default layer.
IScreenStack* QuestionLayer(IGameSystems& gameSystems)
{
    const auto screens = Find<IScreenManager>(gameSystems);
    if (screens == nullptr)
    {
        return nullptr;
    }
    IScreenStack* overlay = screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME);
    return overlay != nullptr && overlay->GetTop() != nullptr ? overlay : screens->GetLayer({});
}

/// Runs `show` on the main thread once the current stage allows it.
void ShowWhenSafe(IGameSystems& gameSystems, std::function<void()> show)
{
    // Without a scheduler the question is shown at once on the calling thread; without a stage
    // manager it still goes to the main thread, but waits for no stage.
    const auto scheduler = Find<Core::IBehaviourUtility>(gameSystems);
    const auto stages = Find<IStageManager>(gameSystems);
    if (scheduler == nullptr)
    {
        show();
        return;
    }
    if (stages == nullptr)
    {
        scheduler->RunOnMainThread(std::move(show), 0);
        return;
    }
    stages->ExecuteWhenSafe(
        [scheduler, show = std::move(show)]() -> std::shared_ptr<const Core::IAwaitToken>
        {
            // The returned token is already complete, so whoever waits on it is held only until
            // the screen has been queued, not until the player has answered.
            scheduler->RunOnMainThread(show, 0);
            Core::AwaitToken<bool> done;
            done.SetResult(true);
            return done.AsAny();
        });
}

/// The list under `key`, or an empty one.
Core::ValueList ListAt(const Core::ContextContainer& context, Core::StringId key)
{
    // Three cases give the empty list: no value under the key, a value that is no list, and a list
    // pointer that is null. The list is returned as a copy, so changing it leaves the context's
    // own list alone.
    const Core::Value* stored = context.Find(key);
    const std::shared_ptr<Core::ValueList>* list = stored != nullptr ? stored->GetList() : nullptr;
    return list != nullptr && *list != nullptr ? **list : Core::ValueList();
}

// Null when the context has no queue under Choices or holds something else there. ShowList then
// just skips the recording, while GetChoices treats it as an error.
std::shared_ptr<Core::RecordedChoices> ChoicesQueue(const Core::ContextContainer& context)
{
    const Core::Value* stored = context.Find(Keys::Choices);
    return stored != nullptr ? stored->GetObject<Core::RecordedChoices>() : nullptr;
}

/// Pushes the list screen `screenName` with `choices`, answering the first pick (or -1) into `answer` and the
/// asking context's `Choices` queue; `onPicked` hears of a pick first.
Core::Task<> ShowList(IGameSystems* gameSystems, std::string screenName, std::string title,
                      ModelBinding::DisplayList choices, std::string description,
                      std::shared_ptr<Core::RecordedChoices> queue, Core::AwaitToken<std::int32_t> answer,
                      std::function<void(std::int32_t)> onPicked = {})
{
    // The layer is looked up when the question is about to be shown, not when it was asked, since
    // the overlay may have filled or emptied in the meantime.
    IScreenStack* layer = QuestionLayer(*gameSystems);
    if (layer == nullptr)
    {
        Core::Debug::LogError("A choice cannot be asked without the screens; it is answered with none");
        answer.SetResult(-1);
        co_return;
    }
    ChoiceScreen::SetupParameters setup;
    setup.headerText = std::move(title);
    setup.choices = std::move(choices);
    setup.availableChoiceCount = 1;
    const auto pushed = layer->PushScreen<ChoiceScreen>(
        screenName,
        [setup, description, queue, answer, onPicked](ChoiceScreen& screen)
        {
            // The screen is set up before the description is written, and the description is
            // skipped when the screen has no model context to hold it.
            screen.Setup(setup);
            if (!description.empty() && screen.modelContext() != nullptr)
            {
                screen.modelContext()->SetValue("ChosenDescription", Core::Value(description));
            }
            screen.AddChoicesAcceptedHandler(
                [queue, answer, onPicked](const std::vector<std::int32_t>& picked) mutable
                {
                    // Accepting with nothing picked answers -1 and leaves the queue untouched, so
                    // only real picks are recorded.
                    if (picked.empty())
                    {
                        answer.SetResult(-1);
                        return;
                    }
                    if (onPicked)
                    {
                        onPicked(picked.front());
                    }
                    if (queue != nullptr)
                    {
                        queue->Enqueue(picked.front());
                    }
                    // The answer comes last because it lets the asking room go on: by then the
                    // pick has been announced and is in the queue.
                    answer.SetResult(picked.front());
                });
        });
    // A screen that could not be made answers none, so the room goes on.
    const Engine::Handle<ChoiceScreen> screen = co_await pushed;
    if (screen.Get() == nullptr)
    {
        answer.SetResult(-1);
    }
}

/// The word for what a choice offers: the text of the last tag that every tagged definition shares and that has a
/// text, else the text of "ITEM". Definitions that are missing or carry no tags do not narrow the shared tags.
std::string TypeWord(const Definitions& definitions)
{
    // Unset means that no tagged definition has been seen yet, which differs from an empty list,
    // where the tagged ones share nothing. For example, tags {a, b, c}, then an untagged
    // definition, then {c, b} leave {b, c}, in the order of the first; c is tried for a text
    // before b. With {a} and {d} nothing is left and the word is that of "ITEM".
    std::optional<std::vector<std::string>> common;
    for (const auto& definition : definitions)
    {
        if (definition == nullptr || definition->tags.empty())
        {
            continue;
        }
        std::vector<std::string> tags(definition->tags.begin(), definition->tags.end());
        if (!common.has_value())
        {
            common = tags;
            continue;
        }
        // Only removes, so the shared tags can shrink but never grow, and they keep the order of
        // the first tagged definition.
        std::erase_if(*common, [&tags](const std::string& tag)
                      { return std::find(tags.begin(), tags.end(), tag) == tags.end(); });
    }
    if (common.has_value())
    {
        for (auto tag = common->rbegin(); tag != common->rend(); ++tag)
        {
            if (Core::Data::GameText::HasID(*tag))
            {
                return Core::Data::GameText::Get(*tag);
            }
        }
    }
    return Core::Data::GameText::Get("ITEM");
}

/// The definitions of what a box offers, null where the game data has none.
Definitions BoxDefinitions(IGameSystems& gameSystems, const Core::ValueList& options)
{
    const auto gameData = Core::SharedGameDataReference(gameSystems)->Ref();
    Definitions definitions;
    for (const Core::Value& option : options)
    {
        // An option that is no obtainable still gets an entry, a null one, which TypeWord passes
        // over when it looks for shared tags.
        const auto obtainable = option.GetObject<Core::Data::Obtainable>();
        definitions.push_back(obtainable != nullptr && gameData != nullptr
                                  ? gameData->GetNamedResource(obtainable->type, obtainable->subType)
                                  : nullptr);
    }
    return definitions;
}

/// The title of a choice: the text of `titleId`, with the generic title's "{type}" filled by the offered kind.
std::string ChoiceTitle(std::string_view titleId, const Definitions& definitions)
{
    // Only the generic title has a "{type}" to fill; another title is shown as its text stands,
    // and the definitions are not looked at.
    if (titleId != CHOICE_BOX_TITLE)
    {
        return Core::Data::GameText::Get(titleId);
    }
    const std::string keys[] = {"{type}"};
    const std::string values[] = {TypeWord(definitions)};
    return Core::Data::GameText::GetSubstitution(CHOICE_BOX_TITLE, keys, values);
}

// Shows the options of a box as a list and leaves the answer to ShowList. The options come in a
// shared pointer because this coroutine runs on after the callback that started it has returned.
Core::Task<> AskBox(IGameSystems* gameSystems, std::shared_ptr<Core::ValueList> options,
                    std::shared_ptr<Core::RecordedChoices> queue, Core::AwaitToken<std::int32_t> answer)
{
    std::vector<Core::Data::Obtainable> offered;
    for (const Core::Value& option : *options)
    {
        if (const auto obtainable = option.GetObject<Core::Data::Obtainable>())
        {
            offered.push_back(*obtainable);
        }
    }
    // The display entries are built from the offered list in its order, so a picked position can
    // be used to look up the same list in the announcement below.
    ModelBinding::DisplayList choices = co_await Conversions::ToModelContext(offered);
    // The box puts what was taken into the inventory at once, outside a walk's finds, so a lost walk keeps it:
    // the screens are told what it is while the player still sees it.
    const auto announce = [offered](std::int32_t picked)
    {
        ScreenManager* screens = ScreenManager::Instance().Get();
        // The position is checked against the list before it is used as an index: with three
        // things offered, 0 to 2 are announced, and -1 or 3 is dropped. Without a screen manager
        // or its message hub the pick still counts, but nobody is told.
        if (picked < 0 || static_cast<std::size_t>(picked) >= offered.size() || screens == nullptr ||
            screens->messageHub == nullptr)
        {
            return;
        }
        screens->messageHub->Publish(BoxOptionTakenMessage{offered[static_cast<std::size_t>(picked)]});
    };
    co_await ShowList(gameSystems, "ChoiceScreen",
                      ChoiceTitle(CHOICE_BOX_TITLE, BoxDefinitions(*gameSystems, *options)), std::move(choices), {},
                      std::move(queue), answer, announce);
}

// Builds one display entry for each status name, in the order of the names, finds a title and
// shows the list. The position picked in that list is the answer, so names and entries must stay
// in step.
Core::Task<> AskStatus(IGameSystems* gameSystems, std::vector<std::string> names, std::string roomName,
                       std::shared_ptr<Core::ContextHandle> describing, std::shared_ptr<Core::RecordedChoices> queue,
                       Core::AwaitToken<std::int32_t> answer)
{
    const auto gameData = Core::SharedGameDataReference(*gameSystems)->Ref();
    ModelBinding::DisplayList choices = std::make_shared<Core::ValueList>();
    Definitions statuses;
    for (const std::string& name : names)
    {
        const auto status = gameData->GetData<Core::Data::StatusDefinition>(name, true);
        statuses.push_back(status);
        // The describing context is a child of the asking one, so a status is described with the
        // values of the room that offers it. The handle is emptied after the loop, before the list
        // is shown: the answer can then end the asking context without a child of it still being
        // held here.
        choices->push_back(Core::Value(co_await Conversions::ToModelContext(status, describing->Get())));
    }
    *describing = {};
    std::string titleId(CHOICE_BOX_TITLE);
    // A room may bring its own title through the "locNameId" of its looks. No room, no aesthetic
    // or no such value keeps the generic title.
    const auto room = gameData->GetData<Core::Data::RoomDefinition>(roomName, false);
    if (room != nullptr && !room->aesthetic.str().empty())
    {
        try
        {
            const auto looks = co_await Conversions::GetAestheticData(room);
            std::string nameId;
            if (looks != nullptr && looks->HasValue("locNameId") && looks->TryGetValue("locNameId", nameId))
            {
                titleId = nameId;
            }
        }
        catch (const std::exception& error)
        {
            // A title is not worth losing the question over: a failure to load the looks is
            // logged, and the choice goes on under the generic title.
            Core::Debug::LogWarningF("The status choice of {} is titled without its looks: {}", roomName, error.what());
        }
    }
    // The generic title names what is offered, as a box's does; shown bare, its "{type}" would reach the player.
    co_await ShowList(gameSystems, ChoiceScreen::STATUS_SCREEN_NAME, ChoiceTitle(titleId, statuses), std::move(choices),
                      Core::Data::GameText::Get("choiceScreenTapToSelectDesc"), std::move(queue), answer);
}

// Offers the statuses listed under ChoiceNames and answers with the position of the picked one, or
// -1 for none. The names and the room's name are copied out of the context before the screen is
// asked for, so the screen side does not read them from there later.
class StatusChoice final : public Core::IPlayerChoice
{
public:
    explicit StatusChoice(IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}

    Core::Task<std::int32_t> GetChoice(Core::ContextContainer& context) override
    {
        Core::AwaitToken<std::int32_t> answer;
        std::vector<std::string> names;
        if (const Core::Value* offered = context.Find(Keys::ChoiceNames))
        {
            if (const std::shared_ptr<Core::ValueList>* list = offered->GetList(); list != nullptr && *list != nullptr)
            {
                for (const Core::Value& name : **list)
                {
                    if (const auto text = name.GetText())
                    {
                        names.push_back(*text);
                    }
                }
            }
        }
        std::string roomName;
        if (const Core::Value* room = context.Find(Keys::Room))
        {
            // The room serves only to find a title, so a context without a saved room leaves the
            // name empty and the question is still asked.
            if (const auto saved = room->GetObject<Core::Data::SavedRoomInstance>())
            {
                roomName = saved->definitionName.str();
            }
        }
        IGameSystems* systems = &m_gameSystems;
        // Held in a shared pointer so that the callback and the coroutine it starts share one
        // handle; when AskStatus empties it, the copy in the callback is emptied as well.
        auto describing = std::make_shared<Core::ContextHandle>(context.CreateChild());
        ShowWhenSafe(m_gameSystems, [systems, names, roomName, describing, queue = ChoicesQueue(context), answer]
                     { static_cast<void>(AskStatus(systems, names, roomName, describing, queue, answer)); });
        co_return co_await answer;
    }

private:
    IGameSystems& m_gameSystems;
};

// Offers the contents of the context's ChoiceBox list and answers with the position of what was
// taken, or -1 for none. It works on a copy of the list, so a later change to the context does not
// alter a question already on its way.
class ChoiceBox final : public Core::IPlayerChoice
{
public:
    explicit ChoiceBox(IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}

    Core::Task<std::int32_t> GetChoice(Core::ContextContainer& context) override
    {
        Core::AwaitToken<std::int32_t> answer;
        auto options = std::make_shared<Core::ValueList>(ListAt(context, Keys::ChoiceBox));
        IGameSystems* systems = &m_gameSystems;
        ShowWhenSafe(m_gameSystems, [systems, options, queue = ChoicesQueue(context), answer]
                     { static_cast<void>(AskBox(systems, options, queue, answer)); });
        co_return co_await answer;
    }

private:
    IGameSystems& m_gameSystems;
};

/// Which ability a unit leaves out: the new one, to keep what it has, or one it has, to take the new one. Asked
/// about a list of new abilities, which of them the unit takes (1) or not (0): each is tried on a copy of the
/// unit, which holds the ones taken so far, and only one that does not fit asks the player, who sees the copies.
class AbilityCustomizationChoice final : public Core::IPlayerChoice, public Core::IPlayerMultiChoice
{
public:
    explicit AbilityCustomizationChoice(IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}

    // Gives one number for each offered ability, in the order offered. Say A and B fit the copied
    // unit and C does not: the numbers stand at {1, 1, 0} when the player is asked. Leaving out C
    // keeps them so; leaving out A takes A's copy off, puts C's on and gives {0, 1, 1}.
    Core::Task<std::vector<std::int32_t>> GetChoices(Core::ContextContainer& context) override
    {
        Core::ContextRead<Core::EntityInstance> unit;
        context.TryGetValueAs<Core::EntityInstance>(Keys::Source, unit);
        const Core::Value* target = context.Find(Keys::Target);
        // Looked at apart from the list itself, because ListAt gives an empty list both for a
        // missing one and for one that is empty, and only the missing one is an error.
        const bool hasOptions = target != nullptr && target->GetList() != nullptr && *target->GetList() != nullptr;
        std::vector<Core::EntityPtr> offered;
        for (const Core::Value& entry : ListAt(context, Keys::Target))
        {
            if (auto ability = entry.GetObject<Core::EntityInstance>())
            {
                offered.push_back(std::move(ability));
            }
        }
        const auto entities = Find<Core::IEntityManager>(m_gameSystems);
        const auto utility = m_gameSystems.GetSystem<Quarrin::UtilityFunctions>();
        // A list that is there but empty asks about nothing, and answers nothing.
        if (unit == nullptr || !hasOptions || entities == nullptr || utility == nullptr)
        {
            throw std::runtime_error("Asked to get Ability Choices but didn't have options to equip from");
        }
        std::vector<std::int32_t> choices(offered.size(), 0);
        const Core::EntityPtr unitCopy = utility->CloneEntity(*unit, m_gameSystems);
        std::vector<Core::EntityPtr> copies;
        for (std::size_t i = 0; i < offered.size(); ++i)
        {
            // A copy is kept for every offered ability, fitting or not, so that copies[n] belongs
            // to offered[n]; taking one off again further down relies on this.
            const Core::EntityPtr copy = utility->CloneEntity(*offered[i], m_gameSystems);
            copies.push_back(copy);
            if (entities->Equip(*unitCopy, copy))
            {
                choices[i] = 1;
                continue;
            }
            std::int32_t chosen = 0;
            {
                // The question runs in a child context because GetChoice reads a single ability
                // under Target, where the asking context holds the whole list. The inner block
                // lets go of the child as soon as the answer is in.
                const Core::ContextHandle asking = context.CreateChild();
                asking->Set(Keys::Source, Core::Value(unitCopy));
                asking->Set(Keys::Target, Core::Value(copy));
                chosen = co_await GetChoice(*asking);
            }
            // The answer is the definition id of the ability to leave out, not a position. The id
            // of the new ability means the unit keeps what it has, and its number stays 0.
            if (chosen == offered[i]->DefinitionStringId())
            {
                continue;
            }
            const auto dropped = std::find_if(offered.begin(), offered.end(), [chosen](const Core::EntityPtr& other)
                                              { return other->DefinitionStringId() == chosen; });
            // An id that belongs to none of the offered abilities changes nothing: the new ability
            // stays at 0 and the copied unit is left as it was.
            if (dropped == offered.end())
            {
                continue;
            }
            const auto k = static_cast<std::size_t>(dropped - offered.begin());
            choices[k] = 0;
            // The id may belong to an ability further down the list that has not been tried yet.
            // At the third ability there are three copies, so a k of 3 or more has nothing to take
            // off; its number is set again when its own turn comes.
            if (k < copies.size())
            {
                entities->UnEquip(*unitCopy, *copies[k]);
            }
            // The dropped ability has to come off first, since the new one did not fit while it
            // was on.
            entities->Equip(*unitCopy, copy);
            choices[i] = 1;
        }
        // The copies were only for trying; nothing of them stays.
        for (const Core::EntityPtr& copy : copies)
        {
            // The copies are released by hand, each with its tree, before the queue is looked for,
            // so the error for a missing queue does not leave them behind.
            copy->ReleaseTree();
        }
        unitCopy->ReleaseTree();
        const std::shared_ptr<Core::RecordedChoices> queue = ChoicesQueue(context);
        if (queue == nullptr)
        {
            throw std::runtime_error("Ability Choices were made without a Choices queue to send them in");
        }
        // Emptied first, so that the queue ends up with exactly one 0 or 1 for each offered
        // ability, in order, whatever was put there before.
        queue->Clear();
        for (const std::int32_t choice : choices)
        {
            queue->Enqueue(choice);
        }
        co_return choices;
    }

    // Asks about one ability that does not fit, with the unit under Source and the ability under
    // Target. The screen is given the token and the queue and answers through them. Unlike the
    // list questions, this one is not sent through ShowWhenSafe but waits for the screens to
    // settle.
    Core::Task<std::int32_t> GetChoice(Core::ContextContainer& context) override
    {
        Core::AwaitToken<std::int32_t> answer;
        Core::ContextRead<Core::EntityInstance> unit;
        Core::ContextRead<Core::EntityInstance> ability;
        context.TryGetValueAs<Core::EntityInstance>(Keys::Source, unit);
        context.TryGetValueAs<Core::EntityInstance>(Keys::Target, ability);
        IGameSystems* systems = &m_gameSystems;
        Core::EntityPtr unitEntity = unit;
        Core::EntityPtr abilityEntity = ability;
        auto show = [systems, unitEntity, abilityEntity, queue = ChoicesQueue(context), answer]
        {
            // The stage is looked up when the screen is shown, since it may have changed during
            // the wait; it decides which of the two screens is pushed.
            const auto stages = Find<IStageManager>(*systems);
            const IStage* current = stages != nullptr ? stages->GetCurrentStage() : nullptr;
            const bool inCombat = current != nullptr && current->debugSceneName() == "CombatStage";
            const auto screens = Find<IScreenManager>(*systems);
            IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME) : nullptr;
            if (layer == nullptr)
            {
                // The lambda is not mutable, so the token it captured is const; a copy is made to
                // complete the same answer.
                Core::AwaitToken<std::int32_t>(answer).SetResult(-1);
                return;
            }
            layer->PushScreen<AbilityChoiceScreen>(
                inCombat ? "CombatAbilityChoiceScreen" : "AbilityChoiceScreen",
                [unitEntity, abilityEntity, queue, answer](AbilityChoiceScreen& screen)
                { screen.Setup(unitEntity, abilityEntity, answer, queue); });
        };
        // The screen waits for every screen transition to settle, so it is never pushed under one that is
        // still opening or closing.
        const auto scheduler = Find<Core::IBehaviourUtility>(m_gameSystems);
        if (scheduler == nullptr)
        {
            show();
        }
        else
        {
            scheduler->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(EngineLib::Coroutines::WaitForCondition(
                [systems]
                {
                    const auto screens = Find<IScreenManager>(*systems);
                    // A missing screen manager counts as settled. The wait then ends, and the show
                    // step finds no layer and answers -1, where waiting on would leave the asker
                    // suspended for good.
                    return screens == nullptr || !screens->AnyScreenTransitioning();
                },
                std::move(show))));
        }
        co_return co_await answer;
    }

private:
    IGameSystems& m_gameSystems;
};

} // namespace

// Puts one object for each kind of choice into the library, which owns them from then on. They
// keep a reference to the game systems, so the systems must outlive the library's use of them.
void AddPlayerChoices(Quarrin::QuarrinChoiceLibrary& library, IGameSystems& gameSystems)
{
    library.SetChoice("AbilityChoice", std::make_unique<AbilityCustomizationChoice>(gameSystems));
    library.SetChoice("BoxChoice", std::make_unique<ChoiceBox>(gameSystems));
    library.SetChoice("StatusChoice", std::make_unique<StatusChoice>(gameSystems));
}

} // namespace Scripts::Dungeons
