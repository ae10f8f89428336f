// Loading a game data set: files read side by side and merged, then look-ups by name and by id.

#include <benchmark/benchmark.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Data/GameData.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace
{

using namespace Core::Data;

constexpr int FILES = 16;
constexpr int DEFINITIONS_PER_FILE = 500;

// Entities as the data has them: a few stats, tags and a level-up rule each.
std::vector<std::uint8_t> EntityFile(int file)
{
    std::vector<std::shared_ptr<Core::Record>> definitions;
    for (int i = 0; i < DEFINITIONS_PER_FILE; ++i)
    {
        auto entity = std::make_shared<EntityDefinition>();
        entity->SetName("Entity" + std::to_string(file) + "_" + std::to_string(i));
        entity->tags = {"Monster", "Forest"};
        entity->levelDataName = "Levels";
        DataDictionary<BoostableNumber> stats;
        for (const char* stat : {"Health", "Attack", "Defence", "Speed"})
        {
            stats.Add(stat, BoostableNumber::Named(10 + i, {"Boost" + std::string(stat)}));
        }
        entity->defaultStats = std::move(stats);
        auto rule = std::make_shared<RuleDefinition>();
        rule->function = "LevelUp";
        rule->value = 1.5;
        entity->levelUpRule = rule;
        definitions.push_back(entity);
    }
    return *Core::ProtobufSerializer::SerializeList(definitions);
}

class MemoryLoader : public IFileLoader
{
public:
    explicit MemoryLoader(const std::vector<std::vector<std::uint8_t>>& files) : m_files(files) {}

    std::optional<std::vector<std::shared_ptr<NamedResource>>> LoadFile(const std::string& path) override
    {
        return DecodeDataFile(m_files.at(static_cast<std::size_t>(std::stoi(path))));
    }

private:
    const std::vector<std::vector<std::uint8_t>>& m_files;
};

const std::vector<std::vector<std::uint8_t>>& Files()
{
    static const auto FILES_BYTES = []
    {
        std::vector<std::vector<std::uint8_t>> files;
        for (int file = 0; file < FILES; ++file)
        {
            files.push_back(EntityFile(file));
        }
        return files;
    }();
    return FILES_BYTES;
}

std::vector<std::string> Paths()
{
    std::vector<std::string> paths;
    for (int file = 0; file < FILES; ++file)
    {
        paths.push_back(std::to_string(file));
    }
    return paths;
}

void BM_LoadGameData(benchmark::State& state)
{
    const auto& files = Files();
    std::size_t bytes = 0;
    for (const auto& file : files)
    {
        bytes += file.size();
    }
    for (auto _ : state)
    {
        GameData data([&files] { return std::make_unique<MemoryLoader>(files); }, Paths());
        data.LoadFromAllProtoFiles().Get();
        benchmark::DoNotOptimize(data.HasData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["definitions"] = FILES * DEFINITIONS_PER_FILE;
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookUpByNameAndId(benchmark::State& state)
{
    const auto& files = Files();
    GameData data([&files] { return std::make_unique<MemoryLoader>(files); }, Paths());
    data.LoadFromAllProtoFiles().Get();
    const std::string name = "Entity7_250";
    const Core::StringId id = Core::GetID(name);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(data.GetData<EntityDefinition>(name));
        benchmark::DoNotOptimize(data.GetData<EntityDefinition>(id));
    }
}
BENCHMARK(BM_LookUpByNameAndId);

} // namespace
