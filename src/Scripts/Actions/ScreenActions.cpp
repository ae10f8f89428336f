// The actions that only touch the user interface: the default screen layer,
// the session's current model context, the real-money store's screen and the
// tutorial a rule starts.

#include <memory>
#include <string>

#include "ClientLib/Purchases/IAPManager.h"
#include "ClientLib/Tutorial/IUserGuideManager.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Dungeons/QuarrinRoomLibrary.h"
#include "Scripts/Screens/Offers/PurchaseScreen.h"
#include "Scripts/Stages/StageManager.h"

namespace Scripts::Actions
{

namespace
{

using Core::ContextContainer;
using Core::Actions::ActionArgument;
using Core::Systems::IGameSystems;

// Data that cannot be converted to text gives an empty string, not an error. StoreTarget rejects
// an empty key itself, while the other actions here pass the empty text on.
std::string TextOf(const ActionArgument& action)
{
    const auto converted = Core::ConvertValue<std::string>(action.Plain());
    return converted.Ok() ? converted.value : std::string();
}

// Returned as a shared pointer, so the context stays alive while an action writes to it, even if
// the session switches to another one.
std::shared_ptr<EngineLib::ModelContext> CurrentContext(IGameSystems& systems)
{
    const auto session = Session(systems);
    return session != nullptr ? session->currentContext.Value() : nullptr;
}

// Reads neither its data nor its context, which is why RunActionLibrary can run it on an empty
// container. Without a default layer it does nothing.
class PopScreen final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer&, IGameSystems& systems) override
    {
        if (IScreenStack* layer = DefaultLayer(systems))
        {
            layer->PopScreen();
        }
    }
};

// Acts on the stage manager, not on the screen layer that PopScreen uses, and does nothing when no
// manager is registered.
class PopStage final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer&, IGameSystems& systems) override
    {
        if (const auto stages = Optional<IStageManager>(systems))
        {
            stages->PopStage();
        }
    }
};

/// Pushes the stage registered under the name the action is given; the stage manager logs a name it lacks.
class SetEnvironment final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer&, IGameSystems& systems) override
    {
        if (const auto stages = Optional<IStageManager>(systems))
        {
            stages->PushStage(TextOf(action));
        }
    }
};

/// Opens the real-money store screen through the store's manager, or by name where no store runs.
class PushIAPStoreScreen final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer&, IGameSystems& systems) override
    {
        // OpenStore is called on the concrete manager, so the cast has to succeed. No manager at
        // all, or another implementation of the interface, gives null and leads to the push by
        // name below.
        if (auto* store = dynamic_cast<Core::IAPManager*>(Optional<Core::IIAPManager>(systems).get()))
        {
            store->OpenStore(PurchaseScreen::SCREEN_NAME);
            // Leaving here keeps the screen from being pushed a second time by the fallback.
            return;
        }
        if (IScreenStack* layer = DefaultLayer(systems))
        {
            layer->PushScreen(ScreenRequest::Named(PurchaseScreen::SCREEN_NAME));
        }
    }
};

class PushScreen final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer& context, IGameSystems& systems) override
    {
        IScreenStack* layer = DefaultLayer(systems);
        if (layer == nullptr)
        {
            return;
        }
        ScreenRequest request = ScreenRequest::Named(TextOf(action));
        // The target is optional: without one the request keeps no setup from here and the screen
        // is pushed by name alone.
        if (EngineLib::ModelContext* target = ItemContext(context, TARGET))
        {
            // The screen is set up frames later; by then the item may be gone.
            request.setup = [item = target->HandleAs<EngineLib::ModelContext>()](UIScreen& screen)
            {
                EngineLib::ModelContext* own = screen.modelContext();
                if (own == nullptr || item.Get() == nullptr)
                {
                    return;
                }
                own->SetValues(*item.Get());
                // Marking comes after the copy so that it also covers the keys the copy has just
                // brought in.
                own->SetAllKeysDirty();
            };
        }
        layer->PushScreen(std::move(request));
    }
};

// Keeps the name resolvable, so running it succeeds and changes nothing.
class PushScreenDebug final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer&, IGameSystems&) override {}
};

/// Stores the target under the key of the current model context: the context itself, or its dictionary of values.
class StoreTarget final : public Core::Actions::IAction
{
public:
    // One class serves two action names: false stores the context itself
    // (SelectCurrentTargetContext), true its dictionary (CopyCurrentTargetBlackboard).
    explicit StoreTarget(bool values) : m_values(values) {}

    void Execute(const ActionArgument& action, ContextContainer& context, IGameSystems& systems) override
    {
        const std::string key = TextOf(action);
        EngineLib::ModelContext* target = ItemContext(context, TARGET);
        const auto current = CurrentContext(systems);
        // Everything is checked before the write, so a call that lacks a key, a target or a
        // current context leaves the session as it was.
        if (key.empty() || target == nullptr || current == nullptr)
        {
            return;
        }
        if (m_values)
        {
            // The live dictionary: later changes to the target's values show through the stored one.
            current->SetValue(key, Core::Value(target->Blackboard()));
        }
        else
        {
            current->SetValue(key, ModelContextValue::Of(target));
        }
    }

private:
    bool m_values;
};

// Needs no Target: the data is the key, and the context cleared is the session's current one.
// Without a current context nothing happens.
class ClearCurrentKey final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer&, IGameSystems& systems) override
    {
        if (const auto current = CurrentContext(systems))
        {
            current->ClearValue(TextOf(action));
        }
    }
};

// The data carries just the key; the value written is fixed when the object is built, so true and
// false are two separate entries in the table.
class SetCurrentKey final : public Core::Actions::IAction
{
public:
    explicit SetCurrentKey(bool value) : m_value(value) {}

    void Execute(const ActionArgument& action, ContextContainer&, IGameSystems& systems) override
    {
        if (const auto current = CurrentContext(systems))
        {
            current->SetValue(TextOf(action), Core::Value(m_value));
        }
    }

private:
    bool m_value;
};

class RefreshInventory final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument&, ContextContainer&, IGameSystems& systems) override
    {
        RefreshInventoryViews(systems);
    }
};

/// Starts the tutorial a rule names, on the main thread. A walk being replayed has shown its tutorials already.
class UserGuideFromRule final : public Core::Actions::IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer&, IGameSystems& systems) override
    {
        // A room library of another type, or none, gives null and counts as not replaying, so the
        // tutorial goes ahead.
        const auto* rooms =
            dynamic_cast<const Dungeons::QuarrinRoomLibrary*>(Optional<Core::IRoomLibrary>(systems).get());
        // Tested before the rule is, so during a replay even data that is not a rule returns
        // quietly instead of throwing.
        if (rooms != nullptr && rooms->isFastForwarding())
        {
            return;
        }
        const Core::Data::RuleDefinition* rule = action.Rule();
        if (rule == nullptr)
        {
            throw std::invalid_argument("UserGuide is run by rules only, and was given a " + action.TypeName());
        }
        // Copied into a string of its own, because the queued call may run after the rule is gone.
        std::string tutorialName = rule->valueString.str();
        const auto scheduler = Optional<Core::IBehaviourUtility>(systems);
        if (scheduler == nullptr)
        {
            return;
        }
        // The registry is captured by reference and must outlive the queued call. The guide
        // manager is looked up when the call runs, so one registered after queueing is still
        // found.
        scheduler->RunOnMainThread(
            [&systems, tutorialName = std::move(tutorialName)]
            {
                if (const auto guide = Optional<Core::IUserGuideManager>(systems))
                {
                    guide->StartTutorial(tutorialName, true);
                }
            },
            0);
    }
};

} // namespace

// Handed out on its own and not listed in ScreenActions, so whoever builds the full table has to
// add it under a name.
std::shared_ptr<Core::Actions::IAction> EngineUserGuide()
{
    return std::make_shared<UserGuideFromRule>();
}

// RunActionLibrary passes several of these names as string literals, for example
// "SelectCurrentTargetContext", so a name changed here must be changed there too. The objects keep
// no state between runs beyond the flag given at construction, so one instance can serve every
// run.
std::vector<NamedAction> ScreenActions()
{
    return {
        {"PopScreen", std::make_shared<PopScreen>()},
        {"PopStage", std::make_shared<PopStage>()},
        {"PushScreen", std::make_shared<Actions::PushScreen>()},
        {"PushScreenDebug", std::make_shared<PushScreenDebug>()},
        {"SetEnvironment", std::make_shared<SetEnvironment>()},
        {"SelectCurrentTargetContext", std::make_shared<StoreTarget>(false)},
        {"CopyCurrentTargetBlackboard", std::make_shared<StoreTarget>(true)},
        {"ClearCurrentContextKey", std::make_shared<ClearCurrentKey>()},
        {"SetTrueCurrentContextKey", std::make_shared<SetCurrentKey>(true)},
        {"SetFalseCurrentContextKey", std::make_shared<SetCurrentKey>(false)},
        {"EngineRefreshInventory", std::make_shared<RefreshInventory>()},
        {"EnginePushIAPStoreScreen", std::make_shared<PushIAPStoreScreen>()},
    };
}

} // namespace Scripts::Actions
