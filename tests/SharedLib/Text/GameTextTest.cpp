/*
 * Follows the process-wide GameText service through its life: loading from a source, failing and
 * retrying, switching language and telling its listeners. A FakeTextSource supplies the language
 * table and the text files and records the stored choice. Unframed, a load finishes within the
 * call; framed, it stops at each AfterOneFrame until the test calls EndFrame, which lets the tests
 * look at the state between the steps. The last test reads a language table from JSON without
 * using the service.
 */
#include "SharedLib/Text/GameText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CoreLib/Text/StringId.h"
#include "SharedLib/Text/FakeTextSource.h"
#include "Support/LogExpectations.h"

namespace Core::Data
{
namespace
{
using Testing::FakeTextSource;
using Testing::TextFileOf;

/// The service is process-wide: each test starts it unloaded, whatever ran before, and leaves it so.
class GameTextTest : public ::testing::Test
{
protected:
    void SetUp() override { GameText::Unload(); }
    void TearDown() override { GameText::Unload(); }
};

// Its life is one story: empty, a failed start, a start, a switch.
TEST_F(GameTextTest, LoadsFromItsSourceRetriesAFailedStartAndSwitchesLanguage)
{
    auto source = std::make_shared<FakeTextSource>();
    GameText::SetSource(source);
    // Before a load the answer is an empty string; the "doesn't exist" text for an unknown id
    // appears only once texts are loaded.
    EXPECT_EQ(GameText::Get("Title"), "");
    EXPECT_FALSE(GameText::HasID("Title"));

    const auto english = std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10);
    const auto french = std::make_shared<LanguageData>("French", "Français", "FR", "", 2, "fr", 14);
    // With LanguageID 0 and symbol XX this entry becomes the fallback: GetSupportedLanguages lists
    // its name, in file order, but GetLanguageData leaves it out, hence 3 names and 2 entries
    // below. It is also what an unknown symbol such as ZZ returns.
    const auto fallback = std::make_shared<LanguageData>("Default", "", "XX", "", 0, "", 0);
    source->languages = TextFileOf({english, fallback, french});
    // Matches the last argument of the French entry, its EngineID, so with no stored choice French
    // is picked.
    source->device = 14;

    // No text file for the device's language yet: the start fails and may be tried again. The language table
    // read before the failure stays.
    EXPECT_THROW(GameText::Init().Get(), std::runtime_error);
    EXPECT_FALSE(GameText::IsInitialized());
    EXPECT_EQ(GameText::GetSupportedLanguages().size(), 3u);

    source->texts["FR"] = TextFileOf({std::make_shared<TextData>("Title", "Cabane"),
                                      std::make_shared<TextData>("Intro", "Voici la {{LocId;Title}}, {0}."),
                                      std::make_shared<TextData>("Blank", ""), french});
    source->texts["EN"] = TextFileOf({std::make_shared<TextData>("Title", "Hut"), english});
    GameText::Init().Get();
    EXPECT_TRUE(GameText::IsInitialized());
    EXPECT_EQ(source->stored, "FR");

    EXPECT_EQ(GameText::Get("Title"), "Cabane");
    // Two kinds of place are filled: {{LocId;Title}} by the text of another id, {0} by the
    // argument.
    EXPECT_EQ(GameText::FormatGet("Intro", "Lou"), "Voici la Cabane, Lou.");
    EXPECT_EQ(GameText::Get("Missing"), "<b>[Missing]</b> TEXT ID DOESN'T EXIST!");
    // A text that is present but empty counts as missing, while an empty id gives an empty string
    // and no message.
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
    GameText::SetLanguage("EN").Get();
    EXPECT_EQ(GameText::Get("Title"), "Hut");
    // An unsupported choice falls back to the device's language.
    GameText::SetLanguage("XX").Get();
    EXPECT_EQ(GameText::GetCurrentLanguage(), "FR");
    // One call for each SetLanguage, the one that fell back to FR included.
    EXPECT_EQ(counter.changes, 2);
    // The callback points at a local object, so it has to be removed before the test returns, or a
    // later language change would call into a dead object.
    GameText::OnLanguageChanged().Remove(listener);
    GameText::SetSource(nullptr);
    GameText::Reset();
}

// Compares the whole text of an entry, where ExpectLog looks for a fragment, and finds entries of
// any severity, such as the plain progress messages of a load. Entries are cleared as each test
// starts, so a match comes from the running test.
bool Logged(const std::string& text)
{
    for (const auto& entry : Testing::LoggedEntries())
    {
        if (entry.text == text)
        {
            return true;
        }
    }
    return false;
}

TEST_F(GameTextTest, LoadsRunOverFramesAndTheLanguageTableIsReadAgainAfterTheTexts)
{
    auto source = std::make_shared<FakeTextSource>();
    const auto english = std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10);
    const auto french = std::make_shared<LanguageData>("French", "Français", "FR", "", 2, "fr", 14);
    source->languages = TextFileOf({english, french});
    source->texts["EN"] = TextFileOf({std::make_shared<TextData>("Title", "Hut"), english});
    source->texts["FR"] = TextFileOf({std::make_shared<TextData>("Title", "Cabane"), french});
    source->framed = true;
    GameText::SetSource(source);
    // Clears what an earlier load left behind, so that the counts and messages below belong to
    // this start alone.
    GameText::Reset();

    // No stored choice and a device language no entry has: English, stored.
    const Core::Task<> first = GameText::Init();
    EXPECT_EQ(source->stored, "EN");
    EXPECT_EQ(source->languageReads, 2) << "once to pick the language, once more after its texts";
    EXPECT_TRUE(Logged("Loading Language Settings for EN"));
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(GameText::Get("Title"), "Hut") << "the texts are in place before the frame";
    // A second start while the first is loading ends at once, without waiting.
    EXPECT_TRUE(GameText::Init().IsCompletedSuccessfully());
    EXPECT_FALSE(GameText::IsInitialized());
    source->EndFrame();
    // The rest of the load runs inside EndFrame, on this thread, so its result can be checked on
    // the next line.
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(GameText::IsInitialized());
    EXPECT_TRUE(Logged("Finished Loading Language Settings for EN"));

    int changes = 0;
    struct Counter
    {
        int* changes;
        void Changed() { ++*changes; }
    } counter{&changes};
    const Core::ActionSet<>::Callback listener(&counter, &Counter::Changed);
    GameText::OnLanguageChanged().Add(listener);
    const Core::Task<> switching = GameText::SetLanguage("FR");
    EXPECT_TRUE(Logged("Setting Language to FR"));
    EXPECT_TRUE(Logged("Setting PrefKey Language to FR"));
    // The new texts are readable while the switch is still pending; code that must react to the
    // change waits for the listeners' call.
    EXPECT_EQ(GameText::Get("Title"), "Cabane");
    // The listeners hear of it only after the load's frame and one more.
    source->EndFrame();
    EXPECT_EQ(changes, 0);
    // Ending the first frame let the load go on and ask for a second one, which is the frame ended
    // here.
    source->EndFrame();
    EXPECT_TRUE(switching.IsCompletedSuccessfully());
    EXPECT_EQ(changes, 1);
    GameText::OnLanguageChanged().Remove(listener);
    GameText::SetSource(nullptr);
    GameText::Reset();
}

TEST_F(GameTextTest, ALanguageTableReadsFromJsonAsFromItsFile)
{
    // The Unknown entry has LanguageID 0 and symbol XX, so it becomes fallbackLanguageData and is
    // left out of supportedLanguages, though its name is still listed in place. It also shows that
    // Text and EngineID may be absent.
    const auto table = GameLanguageData::Create(std::string_view(R"({"languageData": [
        {"name": "English", "Text": "English", "Symbol": "EN", "LanguageID": 1, "EngineID": 10},
        {"name": "Unknown", "Symbol": "XX", "LanguageID": 0},
        {"name": "French", "Text": "Français", "Symbol": "FR", "LanguageID": 2, "EngineID": 14}]})"));
    ASSERT_EQ(table->supportedLanguages.size(), 2u);
    EXPECT_EQ(table->GetSupportedLanguages(), (std::vector<std::string>{"English", "Unknown", "French"}));
    EXPECT_EQ(table->GetLanguageData().size(), 2u);
    EXPECT_EQ(table->fallbackLanguageData->Symbol.str(), "XX");
    EXPECT_EQ(table->GetLanguageBySymbol("FR")->EngineID, 14);
    // The id is not in the JSON; it is made from the entry's name.
    EXPECT_EQ(table->GetLanguageBySymbol("FR")->id, Core::GetID("French"));
    // Well-formed JSON without the languageData key and JSON that does not parse fail with the
    // same exception type.
    EXPECT_THROW(GameLanguageData::Create(std::string_view(R"({"languages": []})")), std::invalid_argument);
    EXPECT_THROW(GameLanguageData::Create(std::string_view("{")), std::invalid_argument);
}

} // namespace
} // namespace Core::Data
