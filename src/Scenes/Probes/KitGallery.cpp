/*
 * Puts a named page of the user interface on a KitStage and fills it with sample values.
 * ShowKitPage chooses the screens by page name, pushes them on the manager's layers and runs
 * frames, because a pushed screen is there to be filled only after its push has completed. The kit
 * page is then filled through model contexts found by object path, and the light, alert and
 * condition pages first show the kit page to have something beneath them. Failures to find a page,
 * object or context are thrown as runtime errors.
 */
#include "Scenes/Probes/KitGallery.h"

#include <stdexcept>
#include <string>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scenes/Probes/KitStage.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/LoadingScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "SharedLib/Text/GameText.h"

namespace Scenes
{

namespace
{

/// Frames enough for a push to show (it shows two frames after its load) and its transition to end.
constexpr int SHOW_FRAMES = 24;

// Walks one child name per turn: "Side/Cost" first finds "Side", then looks for "Cost" below it.
// An empty path gives the root itself.
Engine::SceneObject& At(Engine::SceneObject& root, std::string_view path)
{
    Engine::SceneObject* at = &root;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        // Without a slash the position is npos, so substr takes the whole rest as the last name.
        at = at->FindChild(path.substr(0, slash));
        if (at == nullptr)
        {
            // The path still begins with the name that was not found, so the message gives the
            // unresolved rest and not the full path asked for.
            throw std::runtime_error("the page has no object at " + std::string(path));
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return *at;
}

// The context must sit on the object itself, as its parents and children are not searched. A
// missing one throws, so a renamed or restructured template shows up at once and not as a blank
// field.
void Put(Engine::SceneObject& object, const std::string& key, Core::Value value)
{
    auto* context = object.GetComponent<EngineLib::ModelContext>();
    if (context == nullptr)
    {
        throw std::runtime_error("no model context on " + object.Name());
    }
    context->SetValue(key, std::move(value));
}

// Object paths and keys here must match the kit page's template. The title bar is filled too, so
// the stage must already have one.
void FillKit(KitStage& stage, Engine::SceneObject& page)
{
    const std::pair<const char*, const char*> tabs[] = {
        {"TabCoins", "CoinsName"}, {"TabGems", "GemsName"}, {"TabMoonstones", "MoonstonesName"}};
    for (const auto& [tab, text] : tabs)
    {
        Put(At(page, tab), "Text", Core::Value(std::string(text)));
        // Compares as strings and not as pointers; it is true for the coins tab alone, so exactly
        // one tab starts selected.
        Put(At(page, tab), "Selected", Core::Value(std::string(tab) == "TabCoins"));
    }
    const struct
    {
        const char* card;
        const char* price;
        const char* afford;
    } cards[] = {
        {"Sproutling", "120", "CanAfford"}, {"Cinderpup", "450", "CanAfford"}, {"Puddlekin", "25", "CannotAfford"}};
    for (const auto& card : cards)
    {
        Engine::SceneObject& object = At(page, card.card);
        // Names and descriptions are text ids built from the object's name: "Sproutling" gives
        // "SproutlingName" and "SproutlingDescription". A new card therefore needs both ids in
        // KitPageTextIds.
        Put(object, "Name", Core::Value(std::string(card.card) + "Name"));
        Put(object, "Description", Core::Value(std::string(card.card) + "Description"));
        Engine::SceneObject& cost = At(object, "Side/Cost");
        Put(cost, "Amount", Core::Value(std::string(card.price)));
        // The affordability is a fixed word for each card and is not worked out from the price or
        // from the currencies held in the bar.
        Put(cost, "AffordColor", Core::Value(std::string(card.afford)));
    }
    const std::pair<const char*, const char*> counts[] = {
        {"Common", "2h"}, {"Uncommon", "300"}, {"Rare", "1"}, {"Epic", "12"}, {"Legendary", "1"}};
    for (const auto& [frame, count] : counts)
    {
        Put(At(page, std::string("Frames/") + frame), "Amount", Core::Value(std::string(count)));
    }
    Put(page, "BarCaption", Core::Value(std::string("FirstOutingName")));
    Put(At(page, "Primary"), "Text", Core::Value(std::string("MossyHollowName")));
    Put(At(page, "Secondary"), "Text", Core::Value(std::string("OldQuarryName")));

    // The bar's currencies: coins and gems, each chip showing its own picture.
    Scripts::UICollection* currencies = stage.titleBar->m_currencyCollection.Get();
    if (currencies == nullptr)
    {
        throw std::runtime_error("the title bar has no currency collection");
    }
    const std::vector<std::pair<std::string, std::string>> held{{"1,250", "art/icons/coin"}, {"85", "art/icons/gem"}};
    // Runs the callback for each held currency with the item made for it, so the first item gets
    // "1,250" and the coin picture.
    currencies->Generate<std::pair<std::string, std::string>>(
        held,
        [&stage](const std::pair<std::string, std::string>& currency, Engine::SceneObject& item, int)
        {
            Put(item, "Amount", Core::Value(currency.first));
            auto sprite = std::dynamic_pointer_cast<Engine::SpriteAsset>(stage.library.FetchAsset(currency.second));
            // The cast gives null when the fetch finds nothing or finds another kind of asset; the
            // item then keeps the picture its template gave it.
            if (sprite != nullptr)
            {
                At(item, "Icon").GetComponent<Engine::UISprite>()->sprite = sprite->sprite;
            }
        });
}

// The progress is a constant handed over as a function, so the bar stands still at that share, for
// instance 0.4. The caption's pointer is captured, not its characters, so it must outlive the
// screen; the callers pass literals.
void PushLoading(KitStage& stage, const char* screen, float progress, const char* captionId)
{
    stage.manager->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME)
        ->PushScreen<Scripts::LoadingScreen>(screen,
                                             [progress, captionId](Scripts::LoadingScreen& loading)
                                             {
                                                 Scripts::LoadingScreen::SetupParameters setup;
                                                 setup.progressProviderFunction = [progress] { return progress; };
                                                 // A null id leaves the caption provider unset, which
                                                 // is how the light page asks for no caption.
                                                 if (captionId != nullptr)
                                                 {
                                                     // The text is looked up whenever the provider is
                                                     // called, so it is in the language set at that time.
                                                     setup.progressNameProviderFunction = [captionId]
                                                     { return Core::Data::GameText::Get(captionId); };
                                                 }
                                                 loading.Setup(std::move(setup));
                                             });
}

} // namespace

const std::vector<std::string_view>& KitPageTextIds()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid;
    // the views point at literals. An id newly written by a page belongs in this list as well.
    static const std::vector<std::string_view> IDS{"CoinsName",
                                                   "GemsName",
                                                   "MoonstonesName",
                                                   "SproutlingName",
                                                   "SproutlingDescription",
                                                   "CinderpupName",
                                                   "CinderpupDescription",
                                                   "PuddlekinName",
                                                   "PuddlekinDescription",
                                                   "FirstOutingName",
                                                   "MossyHollowName",
                                                   "OldQuarryName",
                                                   "MonsterHutTitle",
                                                   "TideCavesName",
                                                   "CHOICE_BOX_TITLE",
                                                   "FirstOutingDescription"};
    return IDS;
}

const std::vector<std::string_view>& KitPages()
{
    // Pages asked for with the "screen:" prefix are open-ended and so are not in this list. Each
    // name here needs its branch in ShowKitPage, or a tour over the list ends in an exception.
    static const std::vector<std::string_view> PAGES{"kit", "title", "alert", "loading", "light", "condition"};
    return PAGES;
}

// Nothing is popped first, so a page lands on top of whatever is already shown;
// KitStage::PopEverything clears the layers between pages.
void ShowKitPage(KitStage& stage, std::string_view page)
{
    Scripts::IScreenStack& home = *stage.manager->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME);
    if (page == "kit")
    {
        auto token = home.PushScreen<Scripts::UIScreen>("KitGallery", {});
        stage.Frames(SHOW_FRAMES);
        // The token has a result only once the push is complete, so completeness is tested first.
        // A complete push may still hold a null handle, which also counts as a failure.
        if (!token.IsComplete() || token.Result().Get() == nullptr)
        {
            throw std::runtime_error("the kit page could not be shown");
        }
        FillKit(stage, token.Result()->Object());
    }
    else if (page == "title")
    {
        PushLoading(stage, "TitleScreen", 0.4F, "MonsterHutTitle");
    }
    else if (page == "loading")
    {
        PushLoading(stage, "LoadingScreen", 0.7F, "OldQuarryName");
    }
    else if (page == "light")
    {
        // A short wait over a page of the game, which gives the card no caption, as the game's own waits do.
        ShowKitPage(stage, "kit");
        PushLoading(stage, "LightLoadingScreen", 0.3F, nullptr);
    }
    else if (page == "alert")
    {
        ShowKitPage(stage, "kit");
        // The alert takes text ids for its title, message and buttons, and the empty callbacks
        // give the buttons nothing of their own to do.
        Scripts::AlertScreen::SetupParameters setup("FirstOutingName", "FirstOutingDescription");
        setup.AddButton("CoinsName", [] {}).AddButton("GemsName", [] {});
        // The setup is captured by value, because the local one is gone when this branch ends,
        // before the closing frames run.
        stage.manager->GetLayer(Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME)
            ->PushScreen<Scripts::AlertScreen>([setup](Scripts::AlertScreen& alert) { alert.Setup(setup); });
    }
    else if (page == "condition")
    {
        ShowKitPage(stage, "kit");
        auto token = home.PushScreen<Scripts::UIScreen>("ConditionFailedScreen", {});
        stage.Frames(SHOW_FRAMES);
        if (token.IsComplete() && token.Result().Get() != nullptr)
        {
            // The message can be written only now, since the model context belongs to the screen
            // that the push has made.
            Put(token.Result()->Object(), "Description", Core::Value(std::string("FirstOutingDescription")));
        }
    }
    else if (page.starts_with(SCREEN_PAGE))
    {
        // Any screen of the pack by its name, as its template lays it out before anything fills it.
        auto token = home.PushScreen<Scripts::UIScreen>(std::string(page.substr(SCREEN_PAGE.size())), {});
        stage.Frames(SHOW_FRAMES);
        if (!token.IsComplete() || token.Result().Get() == nullptr)
        {
            throw std::runtime_error("there is no screen " + std::string(page.substr(SCREEN_PAGE.size())));
        }
    }
    else
    {
        throw std::runtime_error("there is no page " + std::string(page));
    }
    // Gives screens pushed without a wait their time to show, and filled values their time to be
    // laid out. A plain kit page runs 24 + 24 = 48 frames; the light page runs those 48 and then
    // 24 more, 72 in all.
    stage.Frames(SHOW_FRAMES);
}

} // namespace Scenes
