#pragma once
// The display conversions over real collaborators: the owned-entity world (inventory, rules, conditions, entity
// manager), a calendar on a fake clock, the asset catalog over a presentation pack written to a temporary folder,
// and the session data, all registered in the shared registry the conversions read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Entities/OwnedEntityWorld.h"
#include "SharedLib/Probability/Probability.h"
#include "Support/FakeClock.h"
#include "TypeModel/Buildings/BuildingCollectionDefinition.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Testing
{

namespace Keys = ModelBinding::DisplayKeys;

class ConversionWorld
{
public:
    /// Presentation assets: BASE, a shared stat look and one per tested thing.
    static inline const std::map<std::string, std::string> AESTHETICS = {
        {"BASE", "icon\tString\tbase\ncolorPalette\tString\tgrey\n"},
        {"Hero", "icon\tString\thero\nsize\tString\tlarge\nlocNameId\tString\tHeroName\n"},
        {"Flame", "icon\tString\tflame\nlocNameId\tString\tFlameName\n"},
        {"Coin", "icon\tString\tcoin\ndisplayLevel\tBoolean\tfalse\n"},
        {"Badge", "icon\tString\tbadge\ndisplayLevel\tBoolean\ttrue\n"},
        {"Stat", "icon\tString\tstat\ndisplayOffset\tString\t0\n"},
        {"Slot", "icon\tString\tslot\n"},
        {"Sunk", "icon\tString\tsunk\ndisplayOffset\tString\t-5\n"},
        {"Kills", "icon\tString\tkills\nStatWeightIgnoreValue\tBoolean\ttrue\n"},
        {"Locked", "icon\tString\tlocked\n"},
        {"Recipe", "icon\tString\trecipe\nundiscovered\tAestheticData\tAssets/AssetCatalog/Aesthetic/Locked.asset\t\t"
                   "asset\n"},
    };

    /// With data files, their definitions join the registry first, and every aesthetic that a display package
    /// or a definition names gets an asset of its own in the pack: the built look of that name from `looks` when
    /// the folder has one, otherwise a stand-in naming its icon.
    explicit ConversionWorld(const std::vector<std::filesystem::path>& dataFiles = {},
                             const std::filesystem::path& looks = {})
        : calendar(clock), probability(entities.world.data.reference.get(), entities.conditions.get())
    {
        Core::MainThreadContext::BindCurrentThread();
        std::map<std::string, std::string> aesthetics = AESTHETICS;
        for (const auto& file : dataFiles)
        {
            entities.world.data.data->LoadFromProtoFile(file.string()).Get();
        }
        for (const auto& definition :
             dataFiles.empty() ? decltype(entities.world.data.data->GetAll()){} : entities.world.data.data->GetAll())
        {
            std::string named = definition->aesthetic.str();
            if (const auto* package = dynamic_cast<const Core::Data::DisplayPackageData*>(definition.get());
                package != nullptr && package->contents.has_value())
            {
                if (const std::string* value = package->contents->Find("aesthetic"))
                {
                    named = *value;
                }
            }
            std::vector<std::string> names{named};
            if (const auto* building = dynamic_cast<const Core::Data::BuildingDefinition*>(definition.get()))
            {
                for (const auto& collection : building->collections)
                {
                    names.push_back(collection != nullptr ? collection->aesthetic.str() : std::string());
                }
            }
            // By index: a built look that inherits brings its parent along, which joins the list.
            for (size_t i = 0; i < names.size(); ++i)
            {
                const std::string name = names[i];
                if (name.empty() || aesthetics.contains(name))
                {
                    continue;
                }
                if (std::ifstream built(looks / (name + ".look")); !looks.empty() && built)
                {
                    std::string text(std::istreambuf_iterator<char>(built), {});
                    constexpr std::string_view INHERIT = "inherit\tAesthetic/";
                    if (const size_t at = text.find(INHERIT); at != std::string::npos)
                    {
                        const size_t start = at + INHERIT.size();
                        names.push_back(text.substr(start, text.find('\n', start) - start));
                    }
                    aesthetics.emplace(name, std::move(text));
                    continue;
                }
                aesthetics.emplace(name, "icon\tString\t" + name + "\n");
            }
        }
        WritePack(aesthetics);
        registry->RegisterSystem<Core::DataRef<Core::Data::IGameData>>(entities.world.data.reference, false);
        registry->RegisterSystem<Core::IRulesSystem>(Borrow<Core::IRulesSystem>(&entities.world.rules), false);
        registry->RegisterSystem<Core::IInventoryManager>(Borrow<Core::IInventoryManager>(&entities.world.inventory),
                                                          false);
        registry->RegisterSystem<Core::IEntityManager>(entities.manager, false);
        registry->RegisterSystem<Core::IConditionLibrary>(entities.conditions, false);
        registry->RegisterSystem<Core::Calendar::ICalendarService>(Borrow<Core::Calendar::ICalendarService>(&calendar),
                                                                   false);
        registry->RegisterSystem<Core::IProbability>(Borrow<Core::IProbability>(&probability), false);
        registry->RegisterSystem<EngineLib::IAssetCatalogManager>(catalog.AsShared(), false);
        registry->RegisterSystem<ModelBinding::SessionData>(session, false);
        catalog.bundledPack = pack;
        catalog.m_versionSource = &version;
        catalog.Initialize();
        Core::Systems::GameSystems::InjectDependenciesIntoTarget(*session);
    }

    ~ConversionWorld()
    {
        Core::Systems::GameSystems::ClearStaticInstance();
        std::filesystem::remove_all(pack);
    }

    template <typename T>
    static std::shared_ptr<T> Borrow(T* system)
    {
        return std::shared_ptr<T>(system, [](T*) {});
    }

    /// A display package named `name` with the given entries.
    void Package(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        auto package = entities.world.data.Add<Core::Data::DisplayPackageData>(name);
        package->contents.emplace();
        for (const auto& [key, value] : entries)
        {
            package->contents->Add(key, value);
        }
    }

    /// Runs frames until the task ends, then hands over its result (or raises its failure).
    template <typename T>
    T Wait(const Core::Task<T>& task)
    {
        for (int i = 0; i < 50 && !task.IsCompleted(); ++i)
        {
            frames.Frame();
            Core::MainThreadContext::RunPending();
        }
        EXPECT_TRUE(task.IsCompleted());
        if constexpr (!std::is_void_v<T>)
        {
            return task.Get();
        }
        else
        {
            task.Get();
        }
    }

    struct ContentVersion final : EngineLib::IContentVersionSource
    {
        std::optional<int> GetServerGameDataVersion() const override { return 1; }
    } version;
    std::filesystem::path pack =
        std::filesystem::temp_directory_path() / ("quarrin-conversions-" + std::to_string(::getpid()));
    std::shared_ptr<Core::Systems::GameSystems> registry = Core::Systems::GameSystems::CreateStaticInstance();
    OwnedEntityWorld entities;
    FakeClock clock;
    Core::Calendar::CalendarService calendar;
    Core::Probability probability;
    std::shared_ptr<ModelBinding::SessionData> session = std::make_shared<ModelBinding::SessionData>();
    Engine::SceneManager scenes;
    ManualFrames frames{scenes};
    EngineLib::AssetCatalogManager& catalog = EngineLib::AssetCatalogManager::CreateInstance(scenes);

private:
    void WritePack(const std::map<std::string, std::string>& aesthetics)
    {
        std::filesystem::create_directories(pack);
        std::ofstream index(pack / "catalog.tsv");
        for (const auto& [name, text] : aesthetics)
        {
            index << "Assets/AssetCatalog/Aesthetic/" << name << ".asset\tAestheticData\t\t" << name << ".txt\n";
            std::ofstream(pack / (name + ".txt")) << text;
        }
    }
};

/// The value under a key (or a "/" path through nested dictionaries), or null.
inline const Core::Value* At(const Core::ValueMap& dictionary, std::string_view path)
{
    const Core::ValueMap* level = &dictionary;
    while (true)
    {
        const std::size_t slash = path.find('/');
        const Core::Value* value = ModelBinding::Find(*level, path.substr(0, slash));
        if (value == nullptr || slash == std::string_view::npos)
        {
            return value;
        }
        const auto* map = value->GetMap();
        if (map == nullptr || *map == nullptr)
        {
            return nullptr;
        }
        level = map->get();
        path.remove_prefix(slash + 1);
    }
}

/// The text under a path, or "<absent>".
inline std::string TextAt(const Core::ValueMap& dictionary, std::string_view path)
{
    const Core::Value* value = At(dictionary, path);
    if (value == nullptr)
    {
        return "<absent>";
    }
    const std::string* text = value->GetText();
    return text != nullptr ? *text : "<" + value->TypeName() + ">";
}

/// The value of kind T under a path, or T's default.
template <typename T>
T ValueAt(const Core::ValueMap& dictionary, std::string_view path)
{
    const Core::Value* value = At(dictionary, path);
    return value != nullptr && value->Get<T>() != nullptr ? *value->Get<T>() : T{};
}

/// The list under a path, or an empty one.
inline const Core::ValueList& ListAt(const Core::ValueMap& dictionary, std::string_view path)
{
    static const Core::ValueList NONE;
    const Core::Value* value = At(dictionary, path);
    return value != nullptr && value->GetList() != nullptr && *value->GetList() != nullptr ? **value->GetList() : NONE;
}

/// An authored amount of a resource, as the data would give it.
inline Core::Data::BoostableObtainable Goods(const char* name, double amount)
{
    Core::Data::BoostableObtainable goods("Resource", name, Core::Data::BoostableNumber(amount));
    goods.AfterRead();
    return goods;
}

} // namespace Testing
