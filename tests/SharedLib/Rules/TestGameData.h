#pragma once
/// A game-data registry filled in memory, behind a shared reference, for the
/// rules tests.

#include <memory>
#include <string>
#include <utility>

#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Data/GameData.h"

namespace Testing
{

class TestGameData
{
public:
    TestGameData()
        : data(std::make_shared<Core::Data::GameData>(nullptr, std::vector<std::string>{})),
          reference(std::make_shared<Core::DataRef<Core::Data::IGameData>>(data))
    {
    }

    /// A new definition of kind T named `name` (its id the name's string id), merged into the registry.
    template <typename T>
    std::shared_ptr<T> Add(std::string name)
    {
        auto definition = std::make_shared<T>();
        definition->SetName(std::move(name));
        Put(definition);
        return definition;
    }

    /// Merges a definition made elsewhere, under its own name and id.
    template <typename T>
    void Put(const std::shared_ptr<T>& definition)
    {
        Core::Data::DataFromFileResult result;
        const Core::Fields::TypeInfo* kind = &T::StaticType();
        result.resourceByNameByType[kind][definition->name.str()] = definition;
        result.resourceByIdByType[kind][definition->id] = definition;
        data->Merge(std::move(result));
    }

    std::shared_ptr<Core::Data::GameData> data;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> reference;
};

} // namespace Testing
