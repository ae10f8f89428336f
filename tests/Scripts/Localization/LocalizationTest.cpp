/*
 * Exercises the localisation components on a UI stage: the manager's choice of a text file by
 * language symbol, static labels that shape a looked-up text, and a label that rotates through
 * several ids. The fixture gives the manager in-memory tables, and the labels' texts then come
 * through GameText, whose state is shared by the whole process. Loading and switching finish on
 * later frames, so the tests mostly pump frames until a condition holds. GameText has to lose its
 * source and be reset after each test, or the next one would start with loaded tables.
 */
#include <gtest/gtest.h>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Text/TextRenderer.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "Scripts/Localization/LocalizationManager.h"
#include "Scripts/Localization/LocalizedRotatingText.h"
#include "Scripts/Localization/UIStaticLocLabel.h"
#include "SharedLib/Text/FakeTextSource.h"

namespace
{

using Core::Data::GameText;
using Core::Data::LanguageData;
using Core::Data::TextData;
using Testing::TextFileOf;

// Without bytes the asset carries only its name, which is enough where files are picked by name
// alone.
std::shared_ptr<Engine::TextAsset> Asset(std::string name, std::vector<std::uint8_t> bytes = {})
{
    auto asset = std::make_shared<Engine::TextAsset>();
    asset->name = std::move(name);
    asset->bytes = std::move(bytes);
    return asset;
}

TEST(LocalizationManagerTest, PicksTheTextFileByTheSymbolAfterTheUnderscore)
{
    Testing::UiStage stage;
    auto& manager = stage.root->CreateChild("Localisation").AddComponent<Scripts::LocalizationManager>();
    // With no files listed there is nothing to fall back on, so the result is null.
    EXPECT_EQ(manager.GetGameTextDataAsset("EN"), nullptr);
    manager.LocalizationFiles = {Asset("Text_DE"), Asset("Text_EN"), Asset("Text_FR_old")};
    struct Case
    {
        std::string symbol;
        std::string file;
    };
    // Letter case does not matter, and a further underscore ends the symbol, so "fr" finds
    // Text_FR_old. "IT" matches no file and gets Text_DE, the first in the list.
    for (const Case& test : std::vector<Case>{
             {"en", "Text_EN"}, {"EN", "Text_EN"}, {"fr", "Text_FR_old"}, {"IT", "Text_DE"}, {"", "Text_DE"}})
    {
        EXPECT_EQ(manager.GetGameTextDataAsset(test.symbol)->name, test.file) << test.symbol;
    }
    // This test has no fixture destructor to clear the shared GameText state, so it does so
    // itself.
    GameText::SetSource(nullptr);
    GameText::Reset();
}

/// A scene with the manager holding an English and a French table, and labels under the UI root.
class LocalisedLabelsTest : public ::testing::Test
{
protected:
    LocalisedLabelsTest()
    {
        const auto english = std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10);
        const auto french = std::make_shared<LanguageData>("French", "Français", "FR", "", 2, "fr", 14);
        const auto fallback = std::make_shared<LanguageData>("Default", "", "XX", "", 0, "", 0);
        manager = &stage.root->CreateChild("Localisation").AddComponent<Scripts::LocalizationManager>();
        manager->LanguageData = Asset("LanguageData", TextFileOf({english, fallback, french}));
        // The French table lacks Tip2 and Tip3 on purpose, which gives the tests an id that
        // vanishes on a switch. Tip2 embeds another id, so showing it needs a substitution.
        manager->LocalizationFiles = {
            Asset("Text_EN", TextFileOf({std::make_shared<TextData>("Play", "Play"),
                                         std::make_shared<TextData>("Tip1", "Tap to start"),
                                         std::make_shared<TextData>("Tip2", "Gather {LocId;Play}"),
                                         std::make_shared<TextData>("Tip3", "Good luck"), english})),
            Asset("Text_FR", TextFileOf({std::make_shared<TextData>("Play", "Jouer"),
                                         std::make_shared<TextData>("Tip1", "Touchez pour commencer"), french}))};
    }
    ~LocalisedLabelsTest() override
    {
        // Frames run while the source is still set, so that work already posted by the test can
        // finish before the tables go.
        stage.Frames(2);
        GameText::SetSource(nullptr);
        GameText::Reset();
    }

    Engine::UILabel& AddLabel(std::string locId, Scripts::UIStaticLocLabel::FormatType type, std::string format)
    {
        // The id names the object here, before the move further down takes the string away.
        Engine::SceneObject& object = stage.root->CreateChild(locId);
        // Kept inactive while the components are added and filled in, so that the label is first
        // enabled with its id, type and format in place.
        object.SetActive(false);
        auto& label = object.AddComponent<Engine::UILabel>();
        auto& loc = object.AddComponent<Scripts::UIStaticLocLabel>();
        loc.m_locId = std::move(locId);
        loc.m_formatType = type;
        loc.m_stringFormat = std::move(format);
        object.SetActive(true);
        return label;
    }

    /// Frames until `done` holds, waiting for the workers' posts in between.
    bool FramesUntil(const std::function<bool()>& done)
    {
        // The limit of 200 rounds keeps a condition that never holds from hanging the run. The
        // last check after the loop tells success from running out of rounds.
        for (int i = 0; i < 200 && !done(); ++i)
        {
            Core::MainThreadContext::WaitForWork(std::chrono::milliseconds(20));
            stage.Frame();
        }
        return done();
    }

    Testing::UiStage stage;
    // Belongs to an object in the stage's scene, so it is usable only while the stage lives.
    Scripts::LocalizationManager* manager = nullptr;
};

TEST_F(LocalisedLabelsTest, LabelsShowTheirTextShapedAndFollowALanguageSwitchWhileEnabled)
{
    using Type = Scripts::UIStaticLocLabel::FormatType;
    // Made before the texts are loaded: the first load refreshes them.
    Engine::UILabel& upper = AddLabel("Play", Type::ToUpper, "[{0}]");
    Engine::UILabel& lower = AddLabel("Tip1", Type::ToLower, "");
    Engine::UILabel& plain = AddLabel("Tip3", Type::Default, "");
    // Each label's text arrives in a pass of its own; the format alone ("[]") shows before the text does.
    ASSERT_TRUE(FramesUntil(
        [&]
        { return upper.Text() != "[]" && !upper.Text().empty() && !lower.Text().empty() && !plain.Text().empty(); }));
    // The text is upper-cased and takes the place of {0}: "Play" gives "[PLAY]".
    EXPECT_EQ(upper.Text(), "[PLAY]");
    EXPECT_EQ(lower.Text(), "tap to start");
    EXPECT_EQ(plain.Text(), "Good luck");

    // Disabled twice over and enabled again: one subscription, so one refresh per switch.
    Engine::SceneObject& tip = lower.Object();
    tip.SetActive(false);
    tip.SetActive(true);
    plain.Object().SetActive(false);

    // The task is kept so that the switch itself can be checked for success apart from the labels,
    // whose new texts may arrive in later frames.
    const Core::Task<> switching = GameText::SetLanguage("FR");
    ASSERT_TRUE(FramesUntil([&] { return switching.IsCompleted(); }));
    ASSERT_TRUE(switching.IsCompletedSuccessfully());
    ASSERT_TRUE(FramesUntil([&] { return upper.Text() == "[JOUER]"; }));
    EXPECT_TRUE(FramesUntil([&] { return lower.Text() == "touchez pour commencer"; }));
    // The disabled label is not touched by the switch...
    stage.Frames(3);
    EXPECT_EQ(plain.Text(), "Good luck");
    // ...and catches up when it is enabled: French lacks the id.
    plain.Object().SetActive(true);
    // An id missing from the current language shows a marker naming it; the English text is not
    // used instead.
    EXPECT_TRUE(FramesUntil([&] { return plain.Text() == "<b>[Tip3]</b> TEXT ID DOESN'T EXIST!"; }));
}

TEST_F(LocalisedLabelsTest, EngineTextIsWrittenOnlyWhenThereIsOne)
{
    Engine::SceneObject& object = stage.root->CreateChild("Caption");
    object.SetActive(false);
    auto& text = object.AddComponent<Engine::TextRenderer>();
    auto& loc = object.AddComponent<Scripts::EngineUIStaticLocLabel>();
    loc.m_locId = "Play";
    loc.m_stringFormat = "{0}!";
    // This object has no TextRenderer, so its label has nothing to write to and must cope with
    // that.
    Engine::SceneObject& bare = stage.root->CreateChild("Bare");
    bare.SetActive(false);
    bare.AddComponent<Scripts::EngineUIStaticLocLabel>().m_locId = "Play";
    // Enabled before the captioned object, so the frames spent waiting for the caption also run
    // the bare label.
    bare.SetActive(true);
    object.SetActive(true);
    EXPECT_TRUE(FramesUntil([&] { return text.Text() == "Play!"; }));
}

TEST_F(LocalisedLabelsTest, RotatingTextCyclesItsIdsAndKeepsTheLabelForAnIdWithoutText)
{
    // The loop below counts exact frames, so the tables have to be ready before it starts.
    ASSERT_TRUE(FramesUntil([] { return GameText::IsInitialized(); }));
    Engine::SceneObject& object = stage.root->CreateChild("Tips");
    auto& label = object.AddComponent<Engine::UILabel>();
    auto& rotating = object.AddComponent<Scripts::LocalizedRotatingText>();
    rotating.label = label.HandleAs<Engine::UILabel>();
    rotating.locIds = {"Tip1", "Tip2", "Missing"};
    // Makes the first change due on the very next frame, which fixes the frames on which the later
    // ones fall.
    rotating.nextUpdate = static_cast<float>(stage.app.Scenes().Clock().time);

    std::vector<std::string> shown;
    for (int frame = 0; frame < 10; ++frame)
    {
        stage.Frame(0.12F);
        // Only changes are recorded. Counting frames from 0, Tip1 shows at 0, Tip2 at 3, Missing
        // leaves the label alone at 6 and so adds no entry, and Tip1 returns at 9.
        if (shown.empty() || shown.back() != label.Text())
        {
            shown.push_back(label.Text());
        }
    }
    // Every third frame of 0.12 s: Tip1, Tip2 (substituted), Missing (kept), Tip1 again.
    EXPECT_EQ(shown, (std::vector<std::string>{"Tap to start", "Gather Play", "Tap to start"}));
}

} // namespace
