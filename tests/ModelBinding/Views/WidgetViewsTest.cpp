/*
 * Checks the views that drive widgets from model values: activity, alpha, progress, colour,
 * buttons, labels, textures and sprites. Each test builds a ViewScreen from XML, writes keys into
 * its context, steps frames and reads the widget's state. Label tests first load a two-language
 * text source into GameText, and the sprite sheet test registers a catalog with the game systems
 * before its screen is made. The cases of a table run on one screen in order, so a case starts
 * from what the previous one left behind.
 */
#include <gtest/gtest.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Content/Asset.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UISprite.h"
#include "ModelBinding/Views/UIModelEnableViews.h"
#include "ModelBinding/Views/UIModelLabelView.h"
#include "ModelBinding/Views/UIModelWidgetViews.h"
#include "ModelBinding/Views/ViewScreen.h"
#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"

using ModelBinding::CheckType;
using ModelBinding::CompareType;

namespace
{

// Serves two small languages from memory, serialised the way File does it, so the label tests
// depend on no game data. The chosen language is kept in a plain member that StoreLanguage
// overwrites.
class TextSource final : public Core::Data::IGameTextSource
{
public:
    using Bytes = std::vector<std::uint8_t>;

    std::optional<Bytes> LanguageTable() override { return File({English(), French()}); }
    // FR selects the French table, and any other symbol gets the English one. Both tables use the
    // same ids, so a label can be followed through a language switch by its id.
    std::optional<Bytes> TextTable(std::string_view symbol) override
    {
        if (symbol == "FR")
        {
            return File({std::make_shared<Core::Data::TextData>("Greeting", "Bienvenue"),
                         std::make_shared<Core::Data::TextData>("Reward", "{gold} pièces pour {name}"),
                         std::make_shared<Core::Data::TextData>("Hero", "le héros"), French()});
        }
        return File({std::make_shared<Core::Data::TextData>("Greeting", "Welcome"),
                     std::make_shared<Core::Data::TextData>("Reward", "{gold} gold for {name}"),
                     std::make_shared<Core::Data::TextData>("Hero", "the hero"), English()});
    }
    std::optional<std::string> StoredLanguage() override { return language; }
    void StoreLanguage(std::string_view symbol) override { language = symbol; }
    // Equals the last argument of English(), so the device language points to the same language as
    // the stored default.
    int DeviceLanguage() override { return 10; }

    std::string language = "EN";

private:
    static std::shared_ptr<Core::Data::LanguageData> English()
    {
        return std::make_shared<Core::Data::LanguageData>("English", "English", "EN", "", 1, "en", 10);
    }
    static std::shared_ptr<Core::Data::LanguageData> French()
    {
        return std::make_shared<Core::Data::LanguageData>("French", "Français", "FR", "", 2, "fr", 14);
    }
    static Bytes File(std::vector<std::shared_ptr<Core::Record>> records)
    {
        // The result is dereferenced without a check, so the records passed in must be
        // serialisable.
        return *Core::ProtobufSerializer::SerializeList(records);
    }
};

// The name is what matters here: tests read it back from a widget to tell which texture is shown.
std::shared_ptr<Engine::TextureAsset> TextureNamed(const char* name)
{
    auto asset = std::make_shared<Engine::TextureAsset>();
    asset->texture = std::make_shared<Engine::Texture>(nullptr, 2, 2, name);
    return asset;
}

// Gives the asset and its texture the same name, so a sprite can be recognised later by
// sprite->texture->Name().
std::shared_ptr<Engine::SpriteAsset> SpriteNamed(const char* name)
{
    auto asset = std::make_shared<Engine::SpriteAsset>();
    asset->name = name;
    asset->sprite = Engine::Sprite::Whole(TextureNamed(name)->texture);
    return asset;
}

/// A catalog of one sheet of two sprites, "sheet", and one lone sprite, "single".
class SheetCatalog final : public EngineLib::IAssetCatalogManager, public Core::Object
{
public:
    // The members from here to the download operation report an idle catalog: nothing pending,
    // nothing downloading, and empty subscriptions.
    int GameDataVersion() const override { return 0; }
    Core::Subscription SubscribeGameDataVersion(std::function<void(int)> /*handler*/) override { return {}; }
    std::shared_ptr<EngineLib::DownloadOperation> DownloadDependenciesOp() const override { return nullptr; }
    Core::Subscription SubscribeAssetCountChanged(std::function<void(int)> /*handler*/) override { return {}; }
    bool IsDownloading() const override { return false; }
    int GetPendingLoadCount() const override { return 0; }
    Core::Task<std::shared_ptr<Engine::Asset>> LoadAnyAssetAsync(std::string address,
                                                                 std::string_view /*kind*/) override
    {
        // Matches the whole address, so "sheet[stone]" finds nothing here. A view must split off
        // the bracketed name and ask LoadAssetsAsync for "sheet".
        co_return address == "single" ? single : nullptr;
    }
    Core::Task<std::vector<std::shared_ptr<Engine::Asset>>> LoadAssetsAsync(std::string address) override
    {
        co_return address == "sheet" ? sheet : std::vector<std::shared_ptr<Engine::Asset>>{};
    }
    std::shared_ptr<Engine::LoadOperation> LoadAsyncOperation(std::string /*address*/) override { return nullptr; }
    bool ClearDownloads() override { return false; }
    void SetTrackedDataVersion(int /*version*/) override {}
    void ClearTrackedDataVersion() override {}

    std::vector<std::shared_ptr<Engine::Asset>> sheet{SpriteNamed("leaf"), SpriteNamed("stone")};
    std::shared_ptr<Engine::Asset> single = SpriteNamed("single");
};

} // namespace

TEST(WidgetViewsTest, TheEnableCheckFollowsItsSettings)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Check"><UIModelActiveView m_key="Count" m_target="#Target"/></Object>
      <Object name="Target"/>
      <Object name="Hidden" active="false"/>
    </Object>)");
    auto* view = screen.Find<ModelBinding::UIModelActiveView>("Check");
    Engine::SceneObject* target = screen.root->FindChild("Target");
    ASSERT_NE(view, nullptr);

    // Number cases compare with 5, so the values 5, 6 and 4 lie on, above and below the limit.
    // With GreaterOrEqualTo, 4 gives false, and invert turns that into enabled. The string "true"
    // does not pass a Value check, which the bool true does. In the last row the key exists, but
    // the object that must be active is hidden, so the result is disabled.
    const struct
    {
        CheckType check;
        bool invert;
        CompareType compare;
        std::optional<Core::Value> value;
        bool mustBeActive;
        bool enabled;
    } cases[] = {
        {CheckType::KeyExistent, true, CompareType::EqualTo, std::nullopt, false, true},
        {CheckType::KeyExistent, true, CompareType::EqualTo, Core::Value(1), false, false},
        {CheckType::HasValue, false, CompareType::EqualTo, std::nullopt, false, false},
        {CheckType::HasValue, false, CompareType::EqualTo, Core::Value("x"), false, true},
        {CheckType::Value, false, CompareType::EqualTo, Core::Value(true), false, true},
        {CheckType::Value, false, CompareType::EqualTo, Core::Value("true"), false, false},
        {CheckType::NumberValue, false, CompareType::GreaterOrEqualTo, Core::Value(5), false, true},
        {CheckType::NumberValue, false, CompareType::GreaterOrEqualTo, Core::Value(std::int64_t{6}), false, true},
        {CheckType::NumberValue, false, CompareType::GreaterOrEqualTo, Core::Value(4), false, false},
        {CheckType::NumberValue, true, CompareType::GreaterOrEqualTo, Core::Value(4), false, true},
        {CheckType::NumberValue, false, CompareType::LessThan, Core::Value(4.0), false, true},
        {CheckType::KeyExistent, false, CompareType::EqualTo, Core::Value(1), true, false},
    };
    for (const auto& c : cases)
    {
        view->m_checkType = c.check;
        view->m_invert = c.invert;
        view->m_compareNumberType = c.compare;
        view->m_compareNumber = 5;
        // An empty handle stands for a case with no object that must be active.
        view->m_mustBeActive =
            c.mustBeActive ? screen.root->FindChild("Hidden")->GetHandle() : Engine::Handle<Engine::SceneObject>();
        // Starts the target in the opposite state, so a view that does nothing fails the case.
        target->SetActive(!c.enabled);
        if (c.value.has_value())
        {
            screen.context->SetValue("Count", *c.value);
        }
        else
        {
            screen.context->ClearValue("Count");
            // Clearing a key that is already empty may change nothing, so the key is marked dirty
            // and the view updated by hand. Without that, the new settings might not be evaluated
            // in this case.
            screen.context->SetKeyDirty("Count");
            view->ForceUpdate();
        }
        screen.Frame();
        EXPECT_EQ(target->ActiveSelf(), c.enabled)
            << static_cast<int>(c.check) << " " << c.invert << " " << (c.value ? c.value->TypeName() : "none");
    }
}

TEST(WidgetViewsTest, AnActiveViewMayHideItsOwnObjectAndIsShownAgainByItsContext)
{
    // The view's own object is its target: hiding it ends the view's waits in the middle of one of them.
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Self"><UIModelActiveView m_key="Shown" m_checkType="Value" m_target="#Self"/></Object>
      <Object name="Other"><UIModelActiveView m_key="Shown" m_checkType="Value" m_target="#Self"/></Object>
    </Object>)");
    Engine::SceneObject* self = screen.root->FindChild("Self");
    for (const bool pending : {false, true})
    {
        // Each round ends shown, so the pending round starts from the same state as the plain one.
        for (const bool shown : {false, true, false, true})
        {
            SCOPED_TRACE(std::string(pending ? "pending " : "plain ") + (shown ? "shown" : "hidden"));
            Core::TaskSource<Core::Value> load;
            // A pending value has no result during the first frame and resolves before the second.
            // In a plain round load is not handed to the context, so resolving it has no effect
            // there.
            screen.context->SetValue("Shown",
                                     pending ? Core::Value(std::make_shared<EngineLib::PendingValue>(load.GetTask()))
                                             : Core::Value(shown));
            screen.Frame();
            load.TrySetResult(Core::Value(shown));
            screen.Frame();
            // The extra frame gives the result time to pass from the finished task through the
            // view to the target.
            screen.Frame();
            EXPECT_EQ(self->ActiveSelf(), shown);
        }
    }
}

TEST(WidgetViewsTest, ValuesReachTheirWidgets)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Alpha"><UISprite/><UIModelWidgetAlphaView m_key="Seen" widget="#Alpha" alphaIfKeyTrue="0.8"
          alphaIfKeyFalse="0.1"/></Object>
      <Object name="Bar"><UIProgressBar/><UIModelProgressBarView m_key="Fill" m_widget="#Bar"/></Object>
      <Object name="Tint"><UISprite/><UIModelColorKeyBoolView m_key="Afford" widget="#Tint"/></Object>
    </Object>)");
    auto* alpha = screen.Find<Engine::UISprite>("Alpha");
    auto* bar = screen.Find<Engine::UIProgressBar>("Bar");
    auto* tint = screen.Find<Engine::UISprite>("Tint");
    screen.Frame();
    // No key has been written yet: a missing key counts as false for the alpha view, giving 0.1,
    // and as not affordable for the tint, giving red.
    EXPECT_FLOAT_EQ(alpha->Alpha(), 0.1F);
    EXPECT_EQ(tint->color, (Engine::Color{1.0F, 0.0F, 0.0F, 1.0F}));

    // A bool picks one of the two configured alphas, while a number such as 0.25 is used as the
    // alpha itself. Fill is limited to the bar's range, so 1.7 shows as 1, and the text "lots"
    // shows as 0.
    const struct
    {
        Core::Value seen;
        float alpha;
        Core::Value fill;
        float bar;
        bool afford;
    } cases[] = {
        {true, 0.8F, 1.7, 1.0F, true},
        {0.25, 0.25F, 0.4F, 0.4F, false},
        {false, 0.1F, "lots", 0.0F, true},
    };
    for (const auto& c : cases)
    {
        screen.context->SetValue("Seen", c.seen);
        screen.context->SetValue("Fill", c.fill);
        screen.context->SetValue("Afford", c.afford);
        screen.Frame();
        EXPECT_FLOAT_EQ(alpha->Alpha(), c.alpha);
        EXPECT_FLOAT_EQ(bar->Value(), c.bar);
        // Green alone tells the two tints apart here: it is 0 in the red used for false and 1 for
        // true.
        EXPECT_EQ(tint->color.g, c.afford ? 1.0F : 0.0F);
    }
}

TEST(WidgetViewsTest, AButtonThatMayBeClickedWhenDisabledOnlyChangesItsTint)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Strict"><UISprite/><UIButton/>
        <UIModelButtonEnableView m_key="Ready" m_checkType="Value" m_button="#Strict"/></Object>
      <Object name="Loose"><UISprite/><UIButton/>
        <UIModelButtonEnableView m_key="Ready" m_checkType="Value" m_button="#Loose" allowClickOnDisable="true"/>
      </Object>
    </Object>)");
    screen.Frame();
    auto* strict = screen.Find<Engine::UIButton>("Strict");
    auto* loose = screen.Find<Engine::UIButton>("Loose");
    screen.context->SetValue("Ready", false);
    screen.Frame();
    EXPECT_FALSE(strict->IsEnabled());
    // The loose button still accepts clicks while Ready is false; its sprite takes the disabled
    // colour, so the player sees the state without being blocked.
    EXPECT_TRUE(loose->IsEnabled());
    EXPECT_EQ(screen.Find<Engine::UISprite>("Loose")->color, loose->disabledColor);

    screen.context->SetValue("Ready", true);
    screen.Frame();
    EXPECT_TRUE(strict->IsEnabled());
    // The tint has to return to the default colour as well, or the button would keep looking
    // disabled.
    EXPECT_EQ(screen.Find<Engine::UISprite>("Loose")->color, loose->DefaultColor());
}

namespace
{

// The texts of the test's own two languages, loaded.
void UseTestTexts()
{
    // The source has to be in place before Init reads from it. Reset comes first so that texts
    // loaded by an earlier test do not stay, and Get waits for the load before a screen is built.
    Core::Data::GameText::SetSource(std::make_shared<TextSource>());
    Core::Data::GameText::Reset();
    Core::Data::GameText::Init().Get();
}

// A screen of labels: a text id, a plain value and a reward whose wildcards come from two keys, and `more`.
std::string LabelScreen(const std::string& more = {})
{
    // The extra objects go in before Reward, inside the root, so they share its context. The
    // wildcard view names no label and writes to the one on its own object.
    return R"(<Object name="Screen"><ModelContext/>
      <Object name="Greeting"><UILabel/><UIModelLabelView m_key="Greeting" labelComponent="#Greeting"/></Object>
      <Object name="Plain"><UILabel/><UIModelLabelView m_key="Name" labelComponent="#Plain"/></Object>)" +
           more + R"(
      <Object name="Reward"><UILabel/>
        <UIModelLabelWildcardView m_key="Reward">
          <wildcards>
            <WildcardPair wildcard="{gold}" modelContextKey="Gold"/>
            <WildcardPair wildcard="{name}" modelContextKey="Who"/>
          </wildcards>
        </UIModelLabelWildcardView>
      </Object>
    </Object>)";
}

} // namespace

TEST(WidgetViewsTest, LabelsShowLocalisedTextsAndFillWildcardsOnceEveryKeyHasCome)
{
    UseTestTexts();
    ASSERT_TRUE(Core::Data::GameText::IsInitialized());

    Testing::ViewScreen screen;
    screen.Make(LabelScreen());
    auto* greeting = screen.Find<Engine::UILabel>("Greeting");
    auto* plain = screen.Find<Engine::UILabel>("Plain");
    auto* reward = screen.Find<Engine::UILabel>("Reward");
    screen.Frame();
    // Nobody wrote these keys: one is a text id and stands for its text, the other shows nothing.
    EXPECT_EQ(greeting->Text(), "Welcome");
    EXPECT_EQ(plain->Text(), "");

    // A written value is looked up as a text id too: "Hero" is an id in the table and shows as
    // "the hero".
    screen.context->SetValue("Name", "Hero");
    screen.context->SetValue("Gold", 12000);
    screen.Frame();
    EXPECT_EQ(plain->Text(), "the hero");
    // Gold is there but Who is not, so the label stays empty instead of showing a half-filled text
    // with a raw {name} in it.
    EXPECT_EQ(reward->Text(), "");

    screen.context->SetValue("Who", "Hero");
    screen.Frame();
    // The number is shortened for display, 12000 to 12k, and the name passes through the text
    // table like a plain label's value.
    EXPECT_EQ(reward->Text(), "12k gold for the hero");

    // Clearing a wildcard's key does not blank the label. The last name is kept, and the new gold
    // amount is filled in beside it.
    screen.context->ClearValue("Who");
    screen.context->SetValue("Gold", 7);
    screen.Frame();
    EXPECT_EQ(reward->Text(), "7 gold for the hero");
}

// The labels of a started view show their values again in the new language; a stopped one is left alone.
TEST(WidgetViewsTest, LabelsShowTheirValuesAgainAfterALanguageSwitch)
{
    UseTestTexts();

    Testing::ViewScreen screen;
    screen.Make(LabelScreen(R"(
      <Object name="Stopped"><UILabel/><UIModelLabelView m_key="Name" labelComponent="#Stopped"/></Object>)"));
    screen.context->SetValue("Name", "Hero");
    screen.context->SetValue("Gold", 7);
    screen.context->SetValue("Who", "Hero");
    screen.Frame();
    auto* stopped = screen.Find<Engine::UILabel>("Stopped");
    ASSERT_EQ(stopped->Text(), "the hero");
    // Stops the view and leaves its label enabled, so the old English text should remain.
    stopped->Object().GetComponent<ModelBinding::UIModelLabelView>()->SetEnabled(false);

    // No key is written after the switch, so new texts can come only from the views reacting to
    // the language itself.
    Core::Data::GameText::SetLanguage("FR").Get();
    screen.Frame();
    const struct
    {
        const char* label;
        const char* text;
    } CASES[] = {{"Greeting", "Bienvenue"},
                 {"Plain", "le héros"},
                 {"Reward", "7 pièces pour le héros"},
                 {"Stopped", "the hero"}};
    for (const auto& c : CASES)
    {
        EXPECT_EQ(screen.Find<Engine::UILabel>(c.label)->Text(), c.text) << c.label;
    }
    // GameText is shared through static calls, so the language is put back for tests that run
    // later in the same process.
    Core::Data::GameText::SetLanguage("EN").Get();
}

TEST(WidgetViewsTest, TexturesAndSpritesFollowTheirKeys)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Picture"><UITexture/><UIModelTextureView m_key="Picture" m_widget="#Picture"/></Object>
      <Object name="Icon"><UISprite/><UIModelEngineSpriteView m_widget="#Icon"/></Object>
    </Object>)");
    auto* picture = screen.Find<Engine::UITexture>("Picture");
    auto* icon = screen.Find<Engine::UISprite>("Icon");
    screen.Frame();
    // With no value under its key the widget is disabled, not shown empty.
    EXPECT_FALSE(picture->Enabled());

    screen.context->SetValue("Picture", TextureNamed("first"));
    screen.Frame();
    ASSERT_TRUE(picture->Enabled());
    EXPECT_EQ(picture->texture->Name(), "first");
    // Goes through clearing and a second texture, to show that the view can enable its widget
    // again and does not hold on to the first texture.
    screen.context->ClearValue("Picture");
    screen.Frame();
    EXPECT_FALSE(picture->Enabled());
    screen.context->SetValue("Picture", TextureNamed("second"));
    screen.Frame();
    EXPECT_TRUE(picture->Enabled());
    EXPECT_EQ(picture->texture->Name(), "second");

    auto sprite = std::make_shared<Engine::SpriteAsset>();
    sprite->sprite = Engine::Sprite::Whole(TextureNamed("icon")->texture);
    // The sprite view has no key in the template; it follows "icon" and "colorPalette" by itself.
    screen.context->SetValue("icon", sprite);
    screen.Frame();
    EXPECT_TRUE(icon->Enabled());
    EXPECT_EQ(icon->sprite, sprite->sprite);
    // A palette that goes away hides the sprite until a sprite comes again.
    screen.context->SetValue("colorPalette", 1);
    // Set and cleared with no frame between, so the view may meet both changes at once. The icon
    // key still holds its sprite, yet the widget must go dark.
    screen.context->ClearValue("colorPalette");
    screen.Frame();
    EXPECT_FALSE(icon->Enabled());
    // The same sprite is written again. The key was never cleared, so it is the write, not a new
    // value, that brings the widget back.
    screen.context->SetValue("icon", sprite);
    screen.Frame();
    EXPECT_TRUE(icon->Enabled());
    // A look without a palette replacing one with a palette in one frame: its sprite shows, whichever key is heard
    // first.
    screen.context->SetValue("colorPalette", 1);
    screen.Frame();
    screen.context->SetValue("icon", sprite);
    // Here the palette is cleared after the sprite was written, the order in which a plain
    // "palette gone, so hide" would win. The sprite written in the same frame must count for more.
    screen.context->ClearValue("colorPalette");
    screen.Frame();
    EXPECT_TRUE(icon->Enabled());
}

TEST(WidgetViewsTest, ASpriteIsFoundByItsAddressOrItsNameInASheet)
{
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    auto catalog = std::make_shared<SheetCatalog>();
    // The catalog is registered before the screen exists, so it is there when the view first needs
    // to load a sprite.
    systems->RegisterSystem<EngineLib::IAssetCatalogManager>(catalog, false);
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Icon"><UISprite/><UIModelSpriteView m_key="Icon" m_widget="#Icon"/></Object>
    </Object>)");
    auto* icon = screen.Find<Engine::UISprite>("Icon");
    screen.Frame();
    EXPECT_FALSE(icon->Enabled());

    // The order matters: the last case expects "leaf" because the case before it put that sprite
    // up. "sheet[stone]" means the sprite stone within the sheet, "single" is an address of its
    // own, and the third case hands over the asset without a lookup in the catalog. The cast gives
    // the value the sprite type, since the sheet stores plain assets.
    const struct
    {
        Core::Value value;
        const char* shown;
    } CASES[] = {
        {Core::Value("sheet[stone]"), "stone"},
        {Core::Value("single"), "single"},
        {Core::Value(std::static_pointer_cast<Engine::SpriteAsset>(catalog->sheet[0])), "leaf"},
        // A name the sheet lacks leaves the last sprite up.
        {Core::Value("sheet[moss]"), "leaf"},
    };
    for (const auto& test : CASES)
    {
        SCOPED_TRACE(test.shown);
        screen.context->SetValue("Icon", test.value);
        screen.Frame();
        ASSERT_TRUE(icon->Enabled());
        EXPECT_EQ(icon->sprite->texture->Name(), test.shown);
    }
    // Unlike a name that is not found, a cleared key hides the widget.
    screen.context->ClearValue("Icon");
    screen.Frame();
    EXPECT_FALSE(icon->Enabled());
    // Removes the static systems, so this catalog does not reach later tests.
    Core::Systems::GameSystems::ClearStaticInstance();
}
