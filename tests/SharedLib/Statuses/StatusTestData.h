/*
 * Passes a list of named definitions through the read and merge steps of GameData, with a loader
 * that hands out the list in place of file contents.
 */
#pragma once
// Game data made of a few definitions held in memory, registered in a systems container of the test's own.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Data/GameData.h"

namespace Testing
{

class MemoryGameData
{
public:
    explicit MemoryGameData(std::vector<std::shared_ptr<Core::Data::NamedResource>> definitions)
        : systems(std::make_shared<Core::Systems::GameSystems>())
    {
        // The factory copies the held list for each loader it makes. The copies share the same
        // definition objects, so a pointer kept by a test equals the one looked up later.
        gameData = std::make_shared<Core::Data::GameData>([definitions = std::move(definitions)]
                                                          { return std::make_unique<Loader>(definitions); },
                                                          std::vector<std::string>{"Memory"});
        gameData->Merge(gameData->ReadFile("Memory"));
        systems->RegisterSystem<Core::Data::IGameData>(gameData, false);
    }

    template <typename T>
    static std::shared_ptr<T> Named(std::string name)
    {
        auto definition = std::make_shared<T>();
        definition->SetName(std::move(name));
        return definition;
    }

    std::shared_ptr<Core::Systems::GameSystems> systems;
    std::shared_ptr<Core::Data::GameData> gameData;

private:
    struct Loader : Core::Data::IFileLoader
    {
        explicit Loader(std::vector<std::shared_ptr<Core::Data::NamedResource>> held) : definitions(std::move(held)) {}
        // Ignores the path; "Memory" only gives ReadFile something to ask for.
        std::optional<std::vector<std::shared_ptr<Core::Data::NamedResource>>> LoadFile(const std::string&) override
        {
            return definitions;
        }
        std::vector<std::shared_ptr<Core::Data::NamedResource>> definitions;
    };
};

} // namespace Testing
