#include "SharedLib/Text/GameText.h"

#include <gtest/gtest.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Support/LogExpectations.h"

namespace Core::Data
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes FileOf(std::vector<std::shared_ptr<Core::Record>> records)
{
    return *Core::ProtobufSerializer::SerializeList(records);
}

class FakeSource : public IGameTextSource
{
public:
    std::optional<Bytes> LanguageTable() override { return languages; }
    std::optional<Bytes> TextTable(std::string_view symbol) override
    {
        const auto found = texts.find(std::string(symbol));
        return found != texts.end() ? std::optional<Bytes>(found->second) : std::nullopt;
    }
    std::optional<std::string> StoredLanguage() override { return stored; }
    void StoreLanguage(std::string_view symbol) override { stored = std::string(symbol); }
    int DeviceLanguage() override { return device; }

    std::optional<Bytes> languages;
    std::map<std::string, Bytes> texts;
    std::optional<std::string> stored;
    int device = 0;
};

// The service is process-wide, so its life is one story: empty, a failed start, a start, a switch.
TEST(GameTextTest, LoadsFromItsSourceRetriesAFailedStartAndSwitchesLanguage)
{
    auto source = std::make_shared<FakeSource>();
    GameText::SetSource(source);
    EXPECT_EQ(GameText::Get("Title"), "");
    EXPECT_FALSE(GameText::HasID("Title"));

    const auto english = std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10);
    const auto french = std::make_shared<LanguageData>("French", "Français", "FR", "", 2, "fr", 14);
    const auto fallback = std::make_shared<LanguageData>("Default", "", "XX", "", 0, "", 0);
    source->languages = FileOf({english, fallback, french});
    source->device = 14;

    // No text file for the device's language yet: the start fails and may be tried again.
    {
        Testing::ExpectLog missing("The texts of FR could not be loaded");
        EXPECT_FALSE(GameText::Init());
    }
    EXPECT_FALSE(GameText::IsInitialized());

    source->texts["FR"] = FileOf({std::make_shared<TextData>("Title", "Cabane"),
                                  std::make_shared<TextData>("Intro", "Voici la {{LocId;Title}}, {0}."),
                                  std::make_shared<TextData>("Blank", ""), french});
    source->texts["EN"] = FileOf({std::make_shared<TextData>("Title", "Hut"), english});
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
