/*
 * Draws on two levels: the top tree is drawn once and its leaves name ordered lists, then each
 * tree of such a list is drawn and its rooms are appended to one path. The top draw is finished
 * before the first list is opened, and one generator and context serve both levels, so an added,
 * dropped or reordered draw shifts those after it.
 */
#include "SharedLib/Dungeons/RoomPaths.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core
{

namespace
{

// Adds the rooms of one tree behind those that earlier trees of the list gave. `orderedName`
// serves only the error text.
void AppendRooms(RoomPath& path, IProbability& probability, const Data::IGameData& gameData, CoreRandom& random,
                 ContextContainer& context, const std::string& treeName, const std::string& orderedName)
{
    const IProbability::ResultList results = probability.Generate(treeName, context, nullptr, &random);
    // An empty result alone is no error, since an existing tree may yield nothing; the lookup
    // tells that apart from a name without a tree.
    if (results.empty() && gameData.GetData<Data::ProbabilityBranch>(treeName, false) == nullptr)
    {
        Debug::LogError("Tried to generate rooms but an Ordered Name didn't reference a probability tree: [" +
                        treeName + "]");
        return;
    }
    for (const Data::ProbabilityData& result : results)
    {
        // A leaf counts as a room by its name alone: its type is the author's note, not a rule.
        auto room = gameData.GetData<Data::RoomDefinition>(result.Reference.str(), true);
        if (room != nullptr)
        {
            path.push_back(std::move(room));
            continue;
        }
        Debug::LogError("Room Generation had a non-room result [" + result.Reference.str() + "] type [" +
                        result.type.str() + "] from Probability Tree [" + treeName + "] set from Ordered Name [" +
                        orderedName + "]");
    }
}

} // namespace

std::vector<RoomPath> GenerateRoomPaths(IProbability& probability, const Data::IGameData& gameData, CoreRandom& random,
                                        ContextContainer& context, std::string_view tree)
{
    std::vector<RoomPath> paths;
    // A missing top tree is logged by the probability system and simply gives no path.
    const IProbability::ResultList results = probability.Generate(tree, context, nullptr, &random);
    Data::DefinitionPtr<Data::GlobalData> tuning;
    for (const Data::ProbabilityData& result : results)
    {
        if (result.type.str() != ORDERED_NAMES_TYPE)
        {
            Debug::LogError(Format("Tried to GenerateRoomPaths got an error, type: {0} subType: {1}: ",
                                   result.type.str(), result.Reference.str()));
            continue;
        }
        if (tuning == nullptr)
        {
            // Fetched at the first leaf that needs it and kept for the later ones.
            tuning = gameData.GetGlobalTuning();
        }
        const auto list = tuning->orderedNames.find(result.Reference.str());
        if (list == tuning->orderedNames.end())
        {
            continue;
        }
        // The reference stays valid because `paths` grows only here, once per leaf. Two leaves
        // naming the same list give two paths, each with its own draws.
        RoomPath& path = paths.emplace_back();
        for (const std::string& treeName : list->second)
        {
            AppendRooms(path, probability, gameData, random, context, treeName, result.Reference.str());
        }
    }
    return paths;
}

} // namespace Core
