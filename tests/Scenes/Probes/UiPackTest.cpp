/*
 * Loads the UI pack into an offscreen application and checks that its templates can be made, that
 * the text ids and variables they name exist, that the critters' palette comes through the build
 * and that labels fit their boxes. MakeStage builds the stage the tests work on, and Walk carries
 * their checks through its object trees. A stage gets its language when it is built, so the tests
 * that cover several languages start a new application and stage for each one. Many checks sit in
 * loops over the pack's own lists, which is why lower bounds on the counts accompany them: an
 * empty list would otherwise pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Engine/Content/Asset.h"
#include "Engine/Frame/Application.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialAssets.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Variables/InjectScriptableVariableIntoModelContext.h"
#include "Scenes/Probes/KitGallery.h"
#include "Scenes/Probes/KitStage.h"
#include "Scripts/Localization/LocalizedRotatingText.h"
#include "Scripts/Localization/UIStaticLocLabel.h"
#include "Scripts/Screens/Inventory/InventoryScreen.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Tabs/UITabController.h"
#include "Scripts/UI/Widgets/UIButtons.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"
#include "Support/TestPaths.h"

namespace
{

using Core::Data::GameText;

Engine::ApplicationSettings Portrait()
{
    // Half the design size: the layout is the same and the picture costs a quarter.
    return Testing::OffscreenSettings(Scenes::KitStage::DESIGN_WIDTH / 2, Scenes::KitStage::DESIGN_HEIGHT / 2);
}

// The stage is built on the caller's application. Callers declare the application first, so that
// the stage is destroyed before it.
std::unique_ptr<Scenes::KitStage> MakeStage(Engine::Application& app, const std::string& language)
{
    // The pack carries no server version; the catalog says so once.
    const Testing::ExpectLog noVersion("Could not extract server's expected game data version");
    // The stage is constructed before the locals go out of scope, so the expectation above covers
    // the whole construction.
    return std::make_unique<Scenes::KitStage>(
        app, Scenes::KitStage::Options{Testing::UiPackDir(), Testing::PackDir(), language});
}

// Visits an object before its children, depth first. Inactive objects are visited too, which the
// template tests rely on because they switch their instances off before walking them. A visitor
// that cares about visibility has to ask for it itself.
template <typename Visit>
void Walk(Engine::SceneObject& object, const Visit& visit)
{
    visit(object);
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        Walk(object.Child(i), visit);
    }
}

// The application and stage made here are gone when the function returns, before a caller's loop
// makes its own. The symbols are therefore handed back as strings of their own.
std::vector<std::string> Languages()
{
    // Every language of the game's table, read from the pack.
    Engine::Application app(Portrait());
    // English only serves to get a stage up; the table read below lists the other languages as
    // well.
    auto stage = MakeStage(app, "EN");
    std::vector<std::string> symbols;
    for (const auto& language : GameText::GetLanguageData())
    {
        symbols.push_back(language->Symbol.str());
    }
    return symbols;
}

} // namespace

TEST(UiPackTest, EveryTemplateAndAssetOfThePackLoadsAndEveryTextIdExistsInEveryLanguage)
{
    const std::vector<std::string> languages = Languages();
    // With an empty list the loop below would run no check at all and the test would pass.
    ASSERT_GE(languages.size(), 2U);
    for (const std::string& language : languages)
    {
        SCOPED_TRACE(language);
        Engine::Application app(Portrait());
        auto stage = MakeStage(app, language);
        // If the stage had come up in another language, the id checks below would test that
        // language's texts under the wrong name, so the test stops here.
        ASSERT_EQ(GameText::GetCurrentLanguage(), language);

        // Reading a template resolves its includes, references, bound calls and
        // assets; making it runs its components' start. Both fail loudly.
        // Every text id a template names: titles, localised labels, rotating captions, disabled buttons' alerts.
        std::set<std::string> titleIds;
        int templates = 0;
        int assets = 0;
        for (const Engine::ContentLocation& location : stage->catalog->Content().Locations())
        {
            SCOPED_TRACE(location.address);
            if (location.kind != "GameObject")
            {
                // Anything that is not a template is only read, and has to yield some bytes; it is
                // not decoded here.
                EXPECT_FALSE(stage->catalog->Content().ReadNow(location.address).empty());
                ++assets;
                continue;
            }
            if (location.address == "screens/commontitlebar")
            {
                // The one title bar is already up.
                ++templates;
                // The title bar is counted but not made a second time, so the texts its template
                // names are not collected by the walk below.
                continue;
            }
            // The instances gather under the stage's root until the stage goes at the end of this
            // language's turn. Switching each one off keeps them from being active together.
            Engine::SceneObject& made = stage->library.Get(location.address)->Instantiate(*stage->root);
            made.SetActive(false);
            Walk(made,
                 [&](Engine::SceneObject& object)
                 {
                     // Components may leave an id empty, which is no missing text, so empty ids
                     // are dropped here. The set folds repeats: an id named by three templates is
                     // looked up once.
                     auto name = [&titleIds](const std::string& id)
                     {
                         if (!id.empty())
                         {
                             titleIds.insert(id);
                         }
                     };
                     if (auto* screen = object.GetComponent<Scripts::UIScreen>())
                     {
                         name(screen->titleLocNameId());
                     }
                     if (auto* label = object.GetComponent<Scripts::UIStaticLocLabel>())
                     {
                         name(label->m_locId);
                     }
                     // The two label classes are asked for separately, so an object that carries
                     // both gives both ids.
                     if (auto* label = object.GetComponent<Scripts::EngineUIStaticLocLabel>())
                     {
                         name(label->m_locId);
                     }
                     if (auto* rotating = object.GetComponent<Scripts::LocalizedRotatingText>())
                     {
                         std::for_each(rotating->locIds.begin(), rotating->locIds.end(), name);
                     }
                     if (auto* button = object.GetComponent<Scripts::UIDisabledButton>())
                     {
                         name(button->m_titleLocId);
                         name(button->m_descLocId);
                     }
                 });
            ++templates;
        }
        // Two frames run while the instances still exist, so that trouble which shows only in a
        // running frame falls within this language's trace.
        stage->Frames(2);
        // Lower bounds rather than exact counts: the pack may grow without a change here, but a
        // list that has lost much of its content fails.
        EXPECT_GE(templates, 25);
        EXPECT_GE(assets, 40);
        for (const std::string& id : titleIds)
        {
            EXPECT_TRUE(GameText::HasID(id)) << id;
        }
        // These ids come from the gallery's pages, not from the walk over the templates, so they
        // are checked on their own.
        for (const std::string_view id : Scenes::KitPageTextIds())
        {
            EXPECT_TRUE(GameText::HasID(id)) << id;
        }
    }
}

TEST(UiPackTest, EveryVariableATemplateNamesIsInTheGamesTable)
{
    // The stage installs the pack's table as the client does. A shared field naming a variable the table lacks is
    // logged as the template is made, which fails the test; the names that components look up themselves (the
    // pairs copied into contexts, the inventory's category lists) are checked here.
    Engine::Application app(Portrait());
    auto stage = MakeStage(app, "EN");
    ASSERT_NE(EngineLib::ScriptableVariableDatabase::Instance(), nullptr);
    int named = 0;
    // Gathers the names from one object tree first and looks them up afterwards. The counter runs
    // across all calls and counts lookups, not different names: one variable named by two
    // templates adds two.
    auto check = [&named](Engine::SceneObject& made)
    {
        std::vector<std::string> names;
        Walk(made,
             [&names](Engine::SceneObject& object)
             {
                 if (auto* inject = object.GetComponent<ModelBinding::InjectScriptableVariableIntoModelContext>())
                 {
                     for (const auto& pair : inject->m_variables)
                     {
                         names.push_back(pair.variable);
                     }
                 }
                 if (auto* tabs = object.GetComponent<Scripts::UITabController>())
                 {
                     for (const auto& category : tabs->m_variables)
                     {
                         names.push_back(category.data.name);
                     }
                 }
             });
        for (const std::string& name : names)
        {
            std::shared_ptr<EngineLib::ScriptableVariableBase> variable;
            // Only the answer matters here; the variable handed out is not used.
            EXPECT_TRUE(EngineLib::ScriptableVariableDatabase::TryGetVariableObject(name, variable)) << name;
            ++named;
        }
    };
    // The one title bar is already up.
    check(stage->titleBar->Object());
    for (const Engine::ContentLocation& location : stage->catalog->Content().Locations())
    {
        if (location.kind != "GameObject" || location.address == "screens/commontitlebar")
        {
            continue;
        }
        SCOPED_TRACE(location.address);
        Engine::SceneObject& made = stage->library.Get(location.address)->Instantiate(*stage->root);
        made.SetActive(false);
        check(made);
    }
    // The title bar's currencies, the expedition list's scrolls and the inventory's four categories at least.
    EXPECT_GE(named, 6);
    stage->Frames(2);
}

// The sprite's red channel holds a palette column, not a colour, so its texels must come through
// the build exactly. A smoothed edge texel with an alpha of 128 would fail the first check.
TEST(UiPackTest, CrittersKeepTheirPaletteColumnsThroughTheBuildAndTakeTheirFamilysColours)
{
    Engine::Application app(Portrait());
    auto stage = MakeStage(app, "EN");
    auto critter = std::dynamic_pointer_cast<Engine::SpriteAsset>(stage->library.FetchAsset("art/characters/critter"));
    ASSERT_NE(critter, nullptr);
    std::set<int> columns;
    for (const uint32_t pixel : critter->sprite->texture->Pixels())
    {
        const Engine::Color32 texel = Engine::UnpackRgba(pixel);
        EXPECT_TRUE(texel.a == 0 || texel.a == 255);
        if (texel.a == 255)
        {
            columns.insert(texel.r);
        }
    }
    // Equality works both ways: an opaque texel with a red of 0 or 10 fails, and so does a column
    // from 1 to 9 that no texel uses.
    EXPECT_EQ(columns, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Two families paint the same body in different colours.
    auto moss = std::dynamic_pointer_cast<Engine::MaterialAsset>(stage->library.FetchAsset("art/characters/mossfolk"));
    auto ember = std::dynamic_pointer_cast<Engine::MaterialAsset>(stage->library.FetchAsset("art/characters/emberkin"));
    ASSERT_NE(moss, nullptr);
    ASSERT_NE(ember, nullptr);
    // Resolve is given the plain body and returns the texture to draw in its place. Getting the
    // sprite's own texture back would mean that nothing was painted, which the check below rules
    // out.
    const Engine::Texture* mossBody = moss->material->Resolve(critter->sprite->texture.get(), &app.GetRenderer());
    const Engine::Texture* emberBody = ember->material->Resolve(critter->sprite->texture.get(), &app.GetRenderer());
    ASSERT_NE(mossBody, critter->sprite->texture.get());
    ASSERT_EQ(mossBody->Pixels().size(), critter->sprite->texture->Pixels().size());
    // This compares the pixels themselves, so two separate textures with the same colours would
    // fail.
    EXPECT_NE(mossBody->Pixels(), emberBody->Pixels());
}

TEST(UiPackTest, EveryPageShowsItsTextsInsideTheirLabelsInEveryLanguage)
{
    for (const std::string& language : Languages())
    {
        Engine::Application app(Portrait());
        auto stage = MakeStage(app, language);
        for (const std::string_view page : Scenes::KitPages())
        {
            SCOPED_TRACE(language + " " + std::string(page));
            Scenes::ShowKitPage(*stage, page);
            int shown = 0;
            Walk(*stage->root,
                 [&](Engine::SceneObject& object)
                 {
                     auto* label = object.GetComponent<Engine::UILabel>();
                     // Hidden and empty labels print nothing to measure, so they count neither as
                     // shown nor as failures.
                     if (label == nullptr || !object.ActiveInHierarchy() || label->Text().empty())
                     {
                         return;
                     }
                     ++shown;
                     const std::string& text = label->Text();
                     // An id without its text shows as the id itself.
                     for (const std::string_view id : Scenes::KitPageTextIds())
                     {
                         EXPECT_NE(text, id) << object.Name();
                     }
                     // Nothing spills out of its box, and nothing shrinks past reading.
                     const glm::vec2 printed = label->PrintedSize();
                     // One unit of slack allows for rounding: a box 200 wide accepts a text
                     // printed 201 wide, but not one of 202.
                     EXPECT_LE(printed.x, label->Size().x + 1.0F) << object.Name() << ": " << text;
                     EXPECT_LE(printed.y, label->Size().y + 1.0F) << object.Name() << ": " << text;
                     // Labels may shrink their text to fit, down to six tenths of the size they
                     // ask for: a label set to 20 may print at 12, but not at 11.
                     EXPECT_GE(label->PrintedFontSize(), 0.6F * static_cast<float>(label->FontSize()))
                         << object.Name() << ": " << text;
                 });
            // A page without a single visible text would pass the checks above unseen.
            EXPECT_GE(shown, 1);
            // The walk starts at the stage's root, so a page left open would be measured again
            // under the next page's name.
            stage->PopEverything();
        }
    }
}
