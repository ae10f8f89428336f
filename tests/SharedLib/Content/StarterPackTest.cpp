#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "CoreLib/Log/Debug.h"
#include "SharedLib/Content/StarterWorld.h"
#include "SharedLib/Data/GameData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace Core
{
namespace
{

using Testing::PackDataFiles;

std::vector<std::string> Paths(const std::vector<std::filesystem::path>& files)
{
    std::vector<std::string> paths;
    for (const auto& file : files)
    {
        paths.push_back(file.string());
    }
    return paths;
}

TEST(StarterPackTest, ThePackLoadsWithNothingLogged)
{
    std::mutex mutex;
    std::vector<std::string> logged;
    const int listener = Debug::AddListener(
        [&](const Debug::LogEntry& entry)
        {
            const std::lock_guard lock(mutex);
            logged.push_back(entry.text);
        });
    {
        Data::GameData data({}, Paths(PackDataFiles()));
        data.LoadFromAllProtoFiles().Get();
        ASSERT_NE(data.GetGlobalTuning(), nullptr);
        EXPECT_EQ(data.GetGlobalTuning()->name.str(), "Global");
        EXPECT_GT(data.GetAll().size(), 100u) << "the whole starter game, not a stub";
    }
    Debug::RemoveListener(listener);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST(StarterPackTest, EveryTextIdTheDataNamesExistsInBothLanguages)
{
    Data::GameData data({}, Paths(PackDataFiles()));
    data.LoadFromAllProtoFiles().Get();
    std::vector<Data::DefinitionPtr<Data::DisplayPackageData>> packages;
    data.GetAllOfType(packages);
    ASSERT_FALSE(packages.empty());

    for (const char* language : {"EN", "FR"})
    {
        SCOPED_TRACE(language);
        const auto file = std::filesystem::path(QUARRIN_PACK_DIR) / (std::string("Text_") + language + ".bytes");
        Data::GameData texts({}, {file.string()});
        texts.LoadFromAllProtoFiles().Get();
        std::size_t named = 0;
        for (const auto& package : packages)
        {
            ASSERT_TRUE(package->contents.has_value()) << package->name.str();
            package->contents->ForEach(
                [&](std::string_view key, const std::string& id)
                {
                    ++named;
                    const auto text = std::dynamic_pointer_cast<const Data::TextData>(
                        texts.FindByName(Data::TextData::StaticType(), id, false));
                    EXPECT_TRUE(text != nullptr && !text->Text.str().empty())
                        << package->name.str() << " names the text " << id << " as its " << key;
                });
        }
        EXPECT_GT(named, 2 * packages.size() - 1) << "every package names its texts";
    }
}

} // namespace
} // namespace Core
