// The screen tasks of tutorial graphs: pushes that wait for the screens to be quiet, pops, dialogue and the
// conditions on what is stacked.

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/IScreenTransitioner.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

// Pushes, pops and queries screens on named layers, and writes dialogue into them. Pops and
// conditions act at once on the layer they look up in that call. A push, and a dialogue update
// that names a look, run instead as routines on the graph's owner and end their action later
// through a callback. Such a routine loads the look first, looks up its layer only after its last
// wait, and must call the callback on each way out, or the graph would keep waiting.
QUARRIN_DEFINE_RECORD(
    NCPushScreen, "Scripts.Tutorial.NCPushScreen", Engine::Graphs::GraphAction,
    {Field<&NCPushScreen::screenName>("screenName", 0), Field<&NCPushScreen::layerName>("layerName", 0),
     Field<&NCPushScreen::titleDialogKey>("titleDialogKey", 0), Field<&NCPushScreen::mainDialogKey>("mainDialogKey", 0),
     Field<&NCPushScreen::subDialogKey>("subDialogKey", 0), Field<&NCPushScreen::aestheticData>("aestheticData", 0)})
QUARRIN_DEFINE_RECORD(NCPopScreen, "Scripts.Tutorial.NCPopScreen", Engine::Graphs::GraphAction,
                      {Field<&NCPopScreen::layerName>("layerName", 0)})
QUARRIN_DEFINE_RECORD(NCPopScreenIfOnTop, "Scripts.Tutorial.NCPopScreenIfOnTop", Engine::Graphs::GraphAction,
                      {Field<&NCPopScreenIfOnTop::screenName>("screenName", 0),
                       Field<&NCPopScreenIfOnTop::layerName>("layerName", 0)})
QUARRIN_DEFINE_RECORD(NCPopAllScreensAbove, "Scripts.Tutorial.NCPopAllScreensAbove", Engine::Graphs::GraphAction,
                      {Field<&NCPopAllScreensAbove::screenName>("screenName", 0),
                       Field<&NCPopAllScreensAbove::layerName>("layerName", 0),
                       Field<&NCPopAllScreensAbove::includeScreen>("includeScreen", 0)})
QUARRIN_DEFINE_RECORD(NCUpdateDialogText, "Scripts.Tutorial.NCUpdateDialogText", Engine::Graphs::GraphAction,
                      {Field<&NCUpdateDialogText::screenLayer>("screenLayer", 0),
                       Field<&NCUpdateDialogText::titleDialogKey>("titleDialogKey", 0),
                       Field<&NCUpdateDialogText::mainDialogKey>("mainDialogKey", 0),
                       Field<&NCUpdateDialogText::subDialogKey>("subDialogKey", 0),
                       Field<&NCUpdateDialogText::aestheticData>("aestheticData", 0)})
QUARRIN_DEFINE_RECORD(NCIsScreenOnTop, "Scripts.Tutorial.NCIsScreenOnTop", Engine::Graphs::GraphCondition,
                      {Field<&NCIsScreenOnTop::screenName>("screenName", 0),
                       Field<&NCIsScreenOnTop::layerName>("layerName", 0)})
QUARRIN_DEFINE_RECORD(NCIsScreenPushed, "Scripts.Tutorial.NCIsScreenPushed", Engine::Graphs::GraphCondition,
                      {Field<&NCIsScreenPushed::screenName>("screenName", 0),
                       Field<&NCIsScreenPushed::layerName>("layerName", 0)})
QUARRIN_DEFINE_RECORD(NCIsScreenTransitioning, "Scripts.Tutorial.NCIsScreenTransitioning",
                      Engine::Graphs::GraphCondition, {})

using Core::Systems::GameSystems;

namespace
{

IScreenStack* Layer(std::string_view name)
{
    // Null stands for a missing screen manager as well as for a layer that was not found, so
    // callers test the result. They look it up again for each use and do not hold it across a
    // wait.
    auto screens = OptionalSystem<IScreenManager>();
    return screens != nullptr ? screens->GetLayer(name) : nullptr;
}

bool HasTop(std::string_view layer)
{
    IScreenStack* stack = Layer(layer);
    // A layer that does not exist counts as empty.
    return stack != nullptr && stack->GetTop() != nullptr;
}

/// Nothing on its way: no alert or loading screen up, no screen or scene transition under way.
bool ScreensQuiet()
{
    auto screens = OptionalSystem<IScreenManager>();
    // With no screen manager nothing can be under way, so a waiting push is let through. It then
    // finds no layer and ends as failed, instead of waiting for ever.
    if (screens == nullptr)
    {
        return true;
    }
    auto transitions = OptionalSystem<ITransitionManager>();
    // Each part alone is enough to hold a push back: a server message, an overlay, a moving screen
    // or a scene transition. A missing transition manager counts as no transition.
    return !HasTop(ScreenManager::SERVER_MESSAGE_LAYER_NAME) && !HasTop(ScreenManager::OVERLAY_LAYER_NAME) &&
           !screens->AnyScreenTransitioning() && (transitions == nullptr || !transitions->isTransitioning());
}

UIScreen* StackedScreen(IScreenStack& layer, const std::string& name)
{
    std::vector<UIScreen*> screens;
    // Names are compared exactly, with case. If several screens match, the last one listed is
    // taken: for Shop, Map, Shop that is the third.
    layer.GetScreens(screens, [&name](const UIScreen& screen) { return screen.Object().Name() == name; });
    return screens.empty() ? nullptr : screens.back();
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // Given both ends, std::equal also compares the lengths, so Shop matches SHOP but not
    // ShopMenu. The casts are needed because std::tolower is undefined for negative values, which
    // a plain char can hold.
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y)
        { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// What a push needs, held by value, because the routine goes on after OnExecute has returned and
// should not read the task's fields by then.
struct PushOrder
{
    std::string screenName;
    std::string layerName;
    DialogKeys dialog;
    std::string aesthetic;
};

/// The named look's own values, loaded once the routine gets to it; none when no look is named. A look that cannot
/// be loaded ends the routine's task with the fault, which the routine logs.
Engine::Routine LoadLook(std::string aesthetic, std::shared_ptr<std::optional<Core::Value>> look)
{
    // No look wanted and a look that failed to load both leave the result empty. Callers tell them
    // apart by checking whether a name was given.
    if (aesthetic.empty())
    {
        co_return;
    }
    Core::Task<std::shared_ptr<EngineLib::AestheticData>> loading =
        ModelBinding::ToModeContextConversions::GetAestheticData(std::move(aesthetic));
    co_yield EngineLib::Coroutines::Await(loading);
    // The result is read only from a load that succeeded. Any other outcome, like a load that
    // yields no data, leaves the look empty, which the caller takes as failure.
    if (const auto data = loading.IsCompletedSuccessfully() ? loading.Get() : nullptr)
    {
        auto values = std::make_shared<Core::ValueMap>();
        for (const auto& [key, value] : data->ToDictionary())
        {
            values->insert_or_assign(key, value);
        }
        *look = Core::Value(std::move(values));
    }
}

// The parameters are taken by value because the coroutine is suspended between its steps and
// references could dangle by then. The look is loaded before the wait for quiet, not after it:
// screens may start to move during the load, and this way nothing is waited for between the quiet
// test and the push.
Engine::Routine PushWhenQuiet(PushOrder order, std::function<void(bool)> end)
{
    // Shared, because the nested routine fills it and the setup callback below may read it after
    // this routine has finished.
    const auto look = std::make_shared<std::optional<Core::Value>>();
    co_yield LoadLook(order.aesthetic, look);
    // A look was named but did not arrive. The action fails without pushing, so that no screen
    // appears without its intended look.
    if (!order.aesthetic.empty() && !look->has_value())
    {
        end(false);
        co_return;
    }
    co_yield Engine::Waits::Until{[] { return ScreensQuiet(); }};
    IScreenStack* layer = Layer(order.layerName);
    if (layer == nullptr)
    {
        end(false);
        co_return;
    }
    // A screen that is already stacked is not pushed again: the stack would hand it back without a setup or an
    // end, and the graph would wait for ever. It takes the dialogue as it is.
    if (UIScreen* stacked = StackedScreen(*layer, order.screenName))
    {
        WriteDialog(*stacked, order.dialog, *look);
        end(true);
        co_return;
    }
    ScreenRequest request;
    request.name = order.screenName;
    // The callback takes its own copies of the order and of the pointer to the look, since the
    // stack may call it when this frame no longer exists.
    request.setup = [order, look](UIScreen& screen) { WriteDialog(screen, order.dialog, *look); };
    ScreenToken token = layer->PushScreen(std::move(request));
    // The action ends only when the push completes. An empty handle means that there is no screen
    // to show for it, and the action is reported as failed.
    token.RegisterOnComplete([end](const Engine::Handle<UIScreen>& screen) { end(screen.Get() != nullptr); });
}

// Unlike a push, this does not wait for the screens to be quiet; the load of the look is its only
// wait.
Engine::Routine UpdateWhenLoaded(std::string layerName, DialogKeys dialog, std::string aesthetic,
                                 std::function<void(bool)> end)
{
    const auto look = std::make_shared<std::optional<Core::Value>>();
    co_yield LoadLook(aesthetic, look);
    if (!aesthetic.empty() && !look->has_value())
    {
        end(false);
        co_return;
    }
    IScreenStack* layer = Layer(layerName);
    // The top screen is looked up after the load, since the stack may have changed meanwhile.
    // Finding none is no failure: the text is dropped and the action succeeds.
    if (UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr)
    {
        WriteDialog(*top, dialog, *look);
    }
    end(true);
}

} // namespace

// Hands the texts to the screen through its model context. Only what is given is written: with an
// empty title and a main text, mainLocText changes while titleLocText and subLocText keep their
// values, so an empty string cannot be used to clear a text. Without a look, an earlier Aesthetic
// value stays too. A screen that has no context is left alone, without an error.
void WriteDialog(UIScreen& screen, const DialogKeys& dialog, const std::optional<Core::Value>& aesthetic)
{
    EngineLib::ModelContext* context = screen.modelContext();
    if (context == nullptr)
    {
        return;
    }
    if (aesthetic.has_value())
    {
        context->SetValue("Aesthetic", *aesthetic);
    }
    const std::pair<const char*, const std::string*> KEYS[] = {
        {"titleLocText", &dialog.title}, {"mainLocText", &dialog.main}, {"subLocText", &dialog.sub}};
    for (const auto& [key, value] : KEYS)
    {
        if (!value->empty())
        {
            context->SetValue(key, Core::Value(*value));
        }
    }
}

void NCPushScreen::OnExecute()
{
    auto* owner = Agent().GetComponent<Engine::Graphs::GraphOwner>();
    // Both are needed before anything is started: the owner to run the routine and the manager to
    // provide layers. Without either the action fails at once.
    if (owner == nullptr || OptionalSystem<IScreenManager>() == nullptr)
    {
        EndAction(false);
        return;
    }
    // OnExecute returns while the action is still running. EndLater supplies the callback with
    // which the routine reports success or failure once it is done.
    owner->StartRoutine(PushWhenQuiet(
        {screenName, layerName, {titleDialogKey, mainDialogKey, subDialogKey}, aestheticData}, EndLater()));
}

void NCPopScreen::OnExecute()
{
    // A missing layer has nothing to pop and counts as success. The name of the screen on top
    // plays no part here.
    if (IScreenStack* layer = Layer(layerName))
    {
        layer->PopScreen();
    }
    EndAction(true);
}

void NCPopScreenIfOnTop::OnExecute()
{
    IScreenStack* layer = Layer(layerName);
    // Case is ignored here, unlike in the conditions' own comparison: with the name shop this pops
    // a screen called Shop, while NCIsScreenOnTop would answer false for it.
    if (UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
        top != nullptr && SameIgnoringCase(top->Object().Name(), screenName))
    {
        layer->PopScreen();
    }
    EndAction(true);
}

void NCPopAllScreensAbove::OnExecute()
{
    // The layer is asked first whether it holds the screen, so that a name that is not stacked
    // pops nothing at all.
    if (IScreenStack* layer = Layer(layerName); layer != nullptr && layer->ContainsScreen(screenName))
    {
        layer->PopAllScreensAbove(screenName, includeScreen);
    }
    EndAction(true);
}

void NCUpdateDialogText::OnExecute()
{
    const DialogKeys dialog{titleDialogKey, mainDialogKey, subDialogKey};
    // Without a look there is nothing to load, so the text is written and the action ended in this
    // same call. This way needs no GraphOwner.
    if (aestheticData.empty())
    {
        IScreenStack* layer = Layer(screenLayer);
        if (UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr)
        {
            WriteDialog(*top, dialog, std::nullopt);
        }
        EndAction(true);
        return;
    }
    // A look is loaded first; the screen on top once it has come takes the dialogue.
    auto* owner = Agent().GetComponent<Engine::Graphs::GraphOwner>();
    if (owner == nullptr)
    {
        EndAction(false);
        return;
    }
    owner->StartRoutine(UpdateWhenLoaded(screenLayer, dialog, aestheticData, EndLater()));
}

bool NCIsScreenOnTop::OnCheck()
{
    IScreenStack* layer = Layer(layerName);
    // This asks for the topmost active screen, where the pop and dialogue tasks take GetTop, and
    // it compares the name with case.
    UIScreen* top = layer != nullptr ? layer->GetTopActive() : nullptr;
    return top != nullptr && top->Object().Name() == screenName;
}

bool NCIsScreenPushed::OnCheck()
{
    IScreenStack* layer = Layer(layerName);
    // The place in the stack does not matter, unlike for NCIsScreenOnTop.
    return layer != nullptr && layer->ContainsScreen(screenName);
}

bool NCIsScreenTransitioning::OnCheck()
{
    IScreenStack* layer = Layer({});
    UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
    // Only the top screen's own transitioner is asked. ScreensQuiet is wider: it asks the manager
    // about all screens and also looks at scene transitions.
    return top != nullptr && top->transitioner().isTransitioning();
}

} // namespace Scripts
