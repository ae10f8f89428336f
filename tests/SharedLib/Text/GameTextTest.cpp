#include "SharedLib/Text/GameText.h"

#include <gtest/gtest.h>

#include "SharedLib/Text/FakeTextSource.h"
#include "Support/LogExpectations.h"

namespace Core::Data
{
namespace
{
using Testing::FakeTextSource;
using Testing::TextFileOf;

// The service is process-wide, so its life is one story: empty, a failed start, a start, a switch.
TEST(GameTextTest, LoadsFromItsSourceRetriesAFailedStartAndSwitchesLanguage)
{
    auto source = std::make_shared<FakeTextSource>();
    GameText::SetSource(source);
    EXPECT_EQ(GameText::Get("Title"), "");
    EXPECT_FALSE(GameText::HasID("Title"));

    const auto english = std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10);
    const auto french = std::make_shared<LanguageData>("French", "Français", "FR", "", 2, "fr", 14);
    const auto fallback = std::make_shared<LanguageData>("Default", "", "XX", "", 0, "", 0);
    source->languages = TextFileOf({english, fallback, french});
    source->device = 14;

    // No text file for the device's language yet: the start fails and may be tried again.
    {
        Testing::ExpectLog missing("The texts of FR could not be loaded");
        EXPECT_FALSE(GameText::Init());
    }
    EXPECT_FALSE(GameText::IsInitialized());

    source->texts["FR"] = TextFileOf({std::make_shared<TextData>("Title", "Cabane"),
                                      std::make_shared<TextData>("Intro", "Voici la {{LocId;Title}}, {0}."),
                                      std::make_shared<TextData>("Blank", ""), french});
    source->texts["EN"] = TextFileOf({std::make_shared<TextData>("Title", "Hut"), english});
    EXPECT_TRUE(GameText::Init());
    EXPECT_TRUE(GameText::IsInitialized());
    EXPECT_EQ(source->stored, "FR");

    EXPECT_EQ(GameText::Get("Title"), "Cabane");
    EXPECT_EQ(GameText::FormatGet("Intro", "Lou"), "Voici la Cabane, Lou.");
    EXPECT_EQ(GameText::Get("Missing"), "<b>[Missing]</b> TEXT ID DOESN'T EXIST!");
    EXPECT_EQ(GameText::Get("Blank"), "<b>[Blank]</b> TEXT ID DOESN'T EXIST!");
    EXPECT_EQ(GameText::Get(""), "");
    EXPECT_EQ(GameText::GetSupportedLanguages(), (std::vector<std::string>{"English", "Default", "French"}));
    EXPECT_EQ(GameText::GetLanguageData().size(), 2u);
    EXPECT_EQ(GameText::GetLanguageData("ZZ")->name.str(), "Default");
    EXPECT_EQ(GameText::GetSymbolByLanguage("fReNcH"), "FR");

    // A caller's copy of the list is its own.
    auto names = GameText::GetSupportedLanguages();
    names.clear();
    EXPECT_EQ(GameText::GetSupportedLanguages().size(), 3u);

    struct Counter
    {
        int changes = 0;
        void Changed() { ++changes; }
    } counter;
    const Core::ActionSet<>::Callback listener(&counter, &Counter::Changed);
    GameText::OnLanguageChanged().Add(listener);
    EXPECT_TRUE(GameText::SetLanguage("EN"));
    EXPECT_EQ(GameText::Get("Title"), "Hut");
    // An unsupported choice falls back to the device's language.
    EXPECT_TRUE(GameText::SetLanguage("XX"));
    EXPECT_EQ(GameText::GetCurrentLanguage(), "FR");
    EXPECT_EQ(counter.changes, 2);
    GameText::OnLanguageChanged().Remove(listener);
}

} // namespace
} // namespace Core::Data
