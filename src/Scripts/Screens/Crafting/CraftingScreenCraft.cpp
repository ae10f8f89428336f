// The crafting screen's hold and craft: the hold button's progress fades the screen and drives the stage's merge,
// a craft whose condition fails shows why, and a finished craft is sent, rewarded and shown on both sides.

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Context/Consts.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "Scripts/Actions/ChoiceRecording.h"
#include "Scripts/Screens/Crafting/CraftingScreenSupport.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Widgets/UIButtons.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts
{

using namespace CraftingSupport;

namespace
{

using Core::EventBus::Messages::CraftingCompleteMessage;
using Core::EventBus::Messages::CraftingProgressMessage;

// How long the failed-condition guard outlives the push; at 60 frames a second that swallows about
// 18 further hold reports.
constexpr double CONDITION_SCREEN_GUARD_SECONDS = 0.3;

} // namespace

// Applies one progress value to listeners, stage and panel alike, so they cannot drift apart. At
// 0.25 the panel's alpha is 0.75, and at 1 it is fully faded. Calling it with 0 is how the other
// methods undo a hold.
void CraftingScreen::UpdateCraftState(float t)
{
    PublishMessage(CraftingProgressMessage{this, *CurrentComponents(), t});
    if (ICombinerStage* combiner = stage())
    {
        combiner->UpdateMergeState(t);
    }
    if (Engine::UIPanel* own = panel())
    {
        own->alpha = 1.0F - t;
    }
}

void CraftingScreen::OnCraftingButtonChanged(UIHoldButton* button)
{
    // Tested on each report, so a hold whose condition fails never moves the stage or fades the
    // panel. A missing button counts as progress 0.
    if (!CraftingConditionHolds())
    {
        static_cast<void>(DisplayConditionFailedPopup(HandleAs<CraftingScreen>()));
        return;
    }
    UpdateCraftState(button != nullptr ? button->value() : 0.0F);
}

// Shows the failed condition at most once per hold. It gives up without touching the guard when a
// push is already under way or this screen is no longer on top of its layer.
Core::Task<> CraftingScreen::DisplayConditionFailedPopup(Self self)
{
    CraftingScreen* screen = self.Get();
    ScreenManager* screens = ScreenManager::Instance().Get();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    const auto gameData = ModelBinding::Conversions::GameData();
    const Core::EntityPtr loadout = Loadout();
    if (screen == nullptr || layer == nullptr || screen->pushingConditionScreen || layer->GetTopActive() != screen ||
        gameData == nullptr || loadout == nullptr || !loadout->context)
    {
        co_return;
    }
    // Raised before the first co_await: reports that arrive while the values are converted or the
    // screen is pushed then stop at the check above.
    screen->pushingConditionScreen = true;
    const auto condition = gameData->GetData<Core::Data::ConditionData>(screen->m_craftingCondition, true);
    // A condition that is not found skips the popup but still reaches the routine below, which
    // lowers the guard again.
    if (condition != nullptr)
    {
        // The conversion gets a child context, so values it sets there stay out of the loadout's
        // own. The handle lives in this coroutine's frame and so outlasts the await.
        Core::ContextHandle copy = loadout->context->CreateChild();
        const ModelBinding::DisplayDictionary values =
            co_await ToModeContextConversions::ToModelContext(condition, copy.Get());
        co_await layer->PushScreen<UIScreen>("ConditionFailedScreen",
                                             [values](UIScreen& pushed)
                                             {
                                                 if (pushed.modelContext() != nullptr && values != nullptr)
                                                 {
                                                     pushed.modelContext()->SetValues(*values);
                                                 }
                                             });
    }
    // The screen may have gone during the awaits, so the earlier pointer is not used again.
    CraftingScreen* still = self.Get();
    if (still == nullptr)
    {
        co_return;
    }
    // The hold reports every frame; the guard stays up a little after the push so that it shows once.
    still->StartRoutine(
        [](Self guarded) -> Engine::Routine
        {
            // The handle enters as a parameter and not as a capture: parameters are copied into
            // the coroutine's frame, while captures would die with the temporary lambda during
            // this wait.
            co_yield Engine::Waits::Seconds{CONDITION_SCREEN_GUARD_SECONDS};
            if (CraftingScreen* screen = guarded.Get())
            {
                screen->pushingConditionScreen = false;
            }
        }(self));
}

void CraftingScreen::OnCraftClicked()
{
    static_cast<void>(Craft(HandleAs<CraftingScreen>()));
}

// Crafts from a copy of the session's components, then sends the request, sets the reward, empties
// the sides and redraws the lists. The screen can vanish at each await, so it is fetched again
// from the handle afterwards, whereas session and loadout are held by this frame.
Core::Task<> CraftingScreen::Craft(Self self)
{
    CraftingScreen* screen = self.Get();
    const auto systems = Systems();
    const auto crafting = Service<Core::ICrafting>();
    const auto session = Session();
    const Core::EntityPtr loadout = Loadout();
    if (screen == nullptr || systems == nullptr || crafting == nullptr || session == nullptr || loadout == nullptr ||
        !loadout->context)
    {
        co_return;
    }
    // The click arrives separately from the hold reports, so the condition is checked again here.
    if (!screen->CraftingConditionHolds())
    {
        static_cast<void>(DisplayConditionFailedPopup(self));
        co_return;
    }
    // A copy is needed because the session's list may change during the await and is cleared
    // below, while the message and the request still need the rows that were merged.
    const std::vector<Row> components = *CurrentComponents();
    if (components.size() < 2)
    {
        co_return;
    }
    // Source and boosts are set on a child context, so they do not linger in the loadout's own
    // context after the craft.
    Core::ContextHandle context = loadout->context->CreateChild();
    context->Set(Core::Data::Consts::Source, Core::Value(loadout));
    context->Set(Core::Data::Consts::BoostMap, Core::Value(screen->m_boostMap));
    Row crafted;
    std::vector<std::int32_t> answers;
    {
        // The recording covers exactly the craft call, and its answers are taken out before the
        // block ends it. They travel in the request's choices.
        const Actions::ChoiceRecording recording(*systems);
        crafted = co_await crafting->Craft(components, systems.get(), context.Get(), screen->m_boostMap, false,
                                           Core::ICrafting::DRAWN_CRAFT);
        answers = recording.Answers();
    }
    screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    // This exit lies before the request and the reward, so a craft without a result sends nothing
    // and leaves the session's rewards alone.
    if (crafted == nullptr)
    {
        screen->ShowSidesAtRest();
        screen->ResetScreen();
        if (IScreenStack* layer = Actions::DefaultLayer(*systems))
        {
            AlertScreen::SetupParameters alert(Core::Data::GameText::Get(FAILED_TITLE_ID),
                                               Core::Data::GameText::Get(FAILED_TEXT_ID));
            // The button looks the layer up when pressed: the screens may have been rebuilt since.
            alert.AddButton(FAILED_BUTTON_ID, [] { Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME); });
            layer->PushScreen<AlertScreen>([alert](AlertScreen& shown) { shown.Setup(alert); });
        }
        co_return;
    }
    PublishMessage(CraftingCompleteMessage{screen, components, crafted});
    auto request = std::make_shared<Shared::NetMessages::CraftRequest>();
    for (const Row& component : components)
    {
        request->componentIds.push_back(component->id);
    }
    // Must name the same target as the call to Craft above, or the request would describe a
    // different craft from the one shown.
    request->paidTarget = Core::ICrafting::DRAWN_CRAFT;
    request->isPremium = false;
    request->choices = std::move(answers);
    // The vector is built from a count and a value: one reward, made from the crafted row's type,
    // subtype and level.
    session->rewards.SetValue(std::make_shared<std::vector<Core::Data::Obtainable>>(
        1, Core::Data::Obtainable(crafted->type, crafted->subType, crafted->level)));
    // The list is emptied in place, so listeners learn of it only through the explicit
    // notification.
    CurrentComponents()->clear();
    NotifyComponents();
    session->AddDiscoveredRecipe(crafted->subType);
    static_cast<void>(Actions::Send(*systems, request));
    if (const auto utility = Service<Quarrin::UtilityFunctions>())
    {
        // The new row is added before the side lists are copied below, so it can be offered for
        // the next merge without waiting for the answer to the request.
        const std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
        screen->AddComponent(crafted, *root);
    }
    screen->UpdateCraftState(0.0F);
    if (ICombinerStage* combiner = screen->stage())
    {
        // The merged rows come off before the result goes on; in the other order the clearing
        // would follow the result.
        combiner->Clear();
        // The stage shows what came of the merge until its animation is back at rest.
        combiner->SetResult(crafted, nullptr);
    }
    screen->UnselectItemLeft();
    screen->UnselectItemRight();
    static_cast<void>(BuildPreviews(self));
    // The lists are written as every refresh writes them, each entry with its state and the monster that
    // carries it, so the party's marks stay on the entries after a merge.
    const std::vector<Row> leftRows = screen->m_leftComponents;
    const std::vector<Row> rightRows = screen->m_rightComponents;
    // The lists are built one after the other from rows copied beforehand, so a change to the
    // members during the first await cannot make the two sides disagree.
    const DisplayList left = co_await ComponentList(self, leftRows);
    const DisplayList right = co_await ComponentList(self, rightRows);
    screen = self.Get();
    // Both lists are written or neither: if one is null or the screen has gone, the display keeps
    // what it had. The consumed size returns to 0 because both sides were just emptied.
    if (EngineLib::ModelContext* model =
            screen != nullptr && left != nullptr && right != nullptr ? screen->modelContext() : nullptr)
    {
        model->SetValue("LeftComponents", Core::Value(left));
        model->SetValue("RightComponents", Core::Value(right));
        model->SetValue("SizeConsumed", Core::Value(std::int32_t{0}));
    }
    // Needs only the session, so it runs even when the screen has closed in the meantime.
    static_cast<void>(session->UpdateInventoryScriptables());
}

} // namespace Scripts
