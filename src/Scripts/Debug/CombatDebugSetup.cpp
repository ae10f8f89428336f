/*
 * Builds a fight from loadouts or from the saved file, and drives it on the current combat stage.
 * Both ways end in SetupCombat, which starts the Setup coroutine and keeps its task; Start can run
 * the fight once Setup has handed it to the stage. Setup waits for the arena's looks to load, so a
 * newer set-up or a release may overtake it; m_fight tells it whether its fight is still the
 * current one. ReleaseFight ends each fight's life here: before the next set-up, on request and in
 * the destructor.
 */
#include "Scripts/Debug/CombatDebugSetup.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/StageManager.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Scripts
{

QUARRIN_DEFINE_RECORD(CombatSetupParameters, "Scripts.CombatHUDScreen.SetupParameters", void,
                      {Field<&CombatSetupParameters::leftSideLoadout>("leftSideLoadout", 0),
                       Field<&CombatSetupParameters::rightSideLoadout>("rightSideLoadout", 0),
                       Field<&CombatSetupParameters::level>("level", 0),
                       Field<&CombatSetupParameters::randomSeed>("randomSeed", 0),
                       Field<&CombatSetupParameters::dungeonDefinitionName>("dungeonDefinitionName", 0),
                       Field<&CombatSetupParameters::roomDefinitionName>("roomDefinitionName", 0)})

namespace
{
using Core::Systems::GameSystems;
using Quarrin::Simulation::QuarrinCombatDTO;
using Quarrin::Simulation::QuarrinCombatSimulation;
namespace Keys = Core::Data::Consts;

std::shared_ptr<Core::Data::IGameData> GameData()
{
    std::shared_ptr<Core::Data::IGameData> data;
    GameSystems::TryGet(data);
    return data;
}

// Null when there is no stage manager or it yields no combat stage. Callers ask again each time
// instead of keeping the pointer, since the stage can change between two presses of a button.
CombatStage* CurrentCombatStage()
{
    std::shared_ptr<IStageManager> stages;
    return GameSystems::TryGet(stages) && stages != nullptr ? stages->GetCurrentStage<CombatStage>() : nullptr;
}

/// The dungeon or room of that name; none when the name is empty or names nothing (the game data logs the miss).
template <typename T>
Core::Data::DefinitionPtr<T> Named(const std::string& name)
{
    const std::shared_ptr<Core::Data::IGameData> data = GameData();
    return name.empty() || data == nullptr ? nullptr : data->GetData<T>(name);
}

/// The looks of a dungeon or room; none without one or when its looks cannot be had, since the stage dresses a
/// fight without them.
Core::Task<std::shared_ptr<EngineLib::AestheticData>> LooksOf(std::string aesthetic)
{
    if (aesthetic.empty())
    {
        co_return nullptr;
    }
    co_return co_await ModelBinding::ToModeContextConversions::GetAestheticData(aesthetic);
}
} // namespace

namespace LastCombatFile
{

std::filesystem::path Path()
{
    return GameLoader::Environment().dataFolder / QuarrinCombatSimulation::DebugDirectoryName /
           QuarrinCombatSimulation::DebugLastCombatName;
}

// Serialises first and opens the file afterwards: opening truncates it, so a fight that cannot be
// serialised leaves the earlier saved one in place.
bool Save(const Core::EntityInstance& left, const Core::EntityInstance& right, std::uint32_t seed)
{
    QuarrinCombatDTO combat;
    combat.left = left.ConvertToLoadoutDTO();
    combat.right = right.ConvertToLoadoutDTO();
    combat.seed = seed;
    const std::optional<Core::ProtobufSerializer::Bytes> bytes = Core::ProtobufSerializer::Serialize(combat);
    if (!bytes.has_value())
    {
        return false;
    }
    const std::filesystem::path path = Path();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    file.close();
    // The file is closed before this test so that a failure while flushing the last bytes counts
    // too. A file that could not be opened also fails here, as its stream is already in a failed
    // state. A folder that exists already sets no error.
    if (error || !file.good())
    {
        Core::Debug::LogError("The combat could not be saved to " + path.string());
        return false;
    }
    return true;
}

std::shared_ptr<QuarrinCombatDTO> Load()
{
    std::ifstream file(Path(), std::ios::binary);
    if (!file)
    {
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Core::ProtobufSerializer::Deserialize<QuarrinCombatDTO>(bytes);
}

} // namespace LastCombatFile

CombatDebugSetup::~CombatDebugSetup()
{
    ReleaseFight();
}

Core::EntityPtr CombatDebugSetup::CreateEntityInstance(std::string_view loadout, std::int32_t level,
                                                       Core::ContextContainer& context)
{
    const std::shared_ptr<Core::Data::IGameData> data = GameData();
    const auto definition = data != nullptr ? data->GetData<Core::Data::EntityLoadoutDefinition>(loadout) : nullptr;
    const auto utility = GameSystems::Get<Quarrin::UtilityFunctions>();
    if (definition == nullptr || utility == nullptr)
    {
        return nullptr;
    }
    return utility->CreateFromLoadout(*definition, level, *GameSystems::StaticInstance(), &context, nullptr);
}

// Both parties are created with the same context, which then becomes the fight's calling context.
// A missing party is passed on as null on purpose: nothing is saved, and Setup logs the reason and
// stops.
void CombatDebugSetup::SetupFromParameters(const CombatSetupParameters& parameters)
{
    auto context = std::make_shared<Core::ContextContainer>();
    Core::EntityPtr left = CreateEntityInstance(parameters.leftSideLoadout, parameters.level, *context);
    Core::EntityPtr right = CreateEntityInstance(parameters.rightSideLoadout, parameters.level, *context);
    if (left != nullptr && right != nullptr)
    {
        // Saving comes before SetupCombat, which takes the parties over and leaves both pointers
        // here null.
        CombatStage::DebugSaveCombatConditions(*left, *right, parameters.randomSeed);
    }
    SetupCombat(std::move(left), std::move(right), parameters.randomSeed, std::move(context), parameters);
}

void CombatDebugSetup::SetupCombat(Core::EntityPtr left, Core::EntityPtr right, std::uint32_t seed,
                                   std::shared_ptr<Core::ContextContainer> context,
                                   const CombatSetupParameters& parameters)
{
    m_setup = Setup(std::move(left), std::move(right), seed, std::move(context), parameters);
}

// The parties and the seed come from the file, and from the parameters just the dungeon and room
// names matter. With a saved seed of 7 and a randomSeed of 9, the fight runs from 7.
bool CombatDebugSetup::SetupLastSaved(const CombatSetupParameters& parameters)
{
    const std::shared_ptr<QuarrinCombatDTO> saved = LastCombatFile::Load();
    const auto utility = GameSystems::Get<Quarrin::UtilityFunctions>();
    if (saved == nullptr || saved->left == nullptr || saved->right == nullptr || utility == nullptr)
    {
        return false;
    }
    Core::Systems::GameSystems& systems = *GameSystems::StaticInstance();
    Core::EntityPtr left = utility->CreateFromDTO(*saved->left, systems);
    Core::EntityPtr right = utility->CreateFromDTO(*saved->right, systems);
    SetupCombat(std::move(left), std::move(right), saved->seed, std::make_shared<Core::ContextContainer>(), parameters);
    return true;
}

// The parameters are taken by value because the coroutine outlives the call that started it: the
// caller's object may be gone when it resumes after a wait.
Core::Task<> CombatDebugSetup::Setup(Core::EntityPtr left, Core::EntityPtr right, std::uint32_t seed,
                                     std::shared_ptr<Core::ContextContainer> context, CombatSetupParameters parameters)
{
    ReleaseFight();
    m_left = left;
    m_right = right;
    m_context = context;
    CombatStage* stage = CurrentCombatStage();
    // Tested after the old fight is released, so a failed set-up leaves no fight behind and Start
    // then returns an invalid task.
    if (left == nullptr || right == nullptr || stage == nullptr)
    {
        Core::Debug::LogError(stage == nullptr ? "A debug combat needs the combat stage on top"
                                               : "A debug combat needs both of its parties");
        co_return;
    }
    // Whatever the stage still shows of an earlier fight goes first.
    stage->Clear();
    // The stage may be destroyed while the looks load. The handle can tell, where the raw pointer
    // would dangle, so the pointer is fetched from it again after the waits.
    const Engine::Handle<CombatStage> shown = stage->HandleAs<CombatStage>();
    // The seeded generator and the presentation have to be in the context before the fight's
    // parameters are built from it below.
    context->Set(Keys::Random, Core::Value(std::make_shared<Core::CoreRandom>(seed)));
    // The spawned statuses take the presentation from this context, the fight from its own once the stage is set
    // up; both are given the filtered one.
    const std::shared_ptr<Core::ICombatAesthetic> presentation =
        m_filter ? m_filter(stage->Aesthetic()) : stage->Aesthetic();
    context->Set(Keys::Aesthetic, Core::Value(presentation));
    auto fight = std::make_shared<Quarrin::UtilityFunctions::CombatSimulationParameters>();
    // The member and the local share one object. The local keeps it alive across the waits, and
    // comparing the two afterwards shows whether this set-up is still the latest.
    m_fight = fight;
    Core::Systems::GameSystems& systems = *GameSystems::StaticInstance();
    GameSystems::Get<Quarrin::UtilityFunctions>()->BuildCombatSimulationParameters(left, right, *context, systems,
                                                                                   *fight);

    const auto room = Named<Core::Data::RoomDefinition>(parameters.roomDefinitionName);
    const auto dungeon = Named<Core::Data::DungeonDefinition>(parameters.dungeonDefinitionName);
    const std::shared_ptr<EngineLib::AestheticData> dungeonLooks =
        co_await LooksOf(dungeon != nullptr ? dungeon->aesthetic.str() : std::string());
    const std::shared_ptr<EngineLib::AestheticData> roomLooks =
        co_await LooksOf(room != nullptr ? room->aesthetic.str() : std::string());
    stage = shown.Get();
    // Suppose set-up A waits for its looks while set-up B begins. B releases A's fight and stores
    // its own in m_fight, so A resumes, finds a different pointer and leaves the stage to B. A
    // plain ReleaseFight leaves m_fight null, which stops A in the same way.
    if (stage == nullptr || m_fight != fight)
    {
        co_return;
    }
    // Forgets the run of the previous fight, so that ReleaseFight does not judge this one by a
    // task that belongs to another.
    m_run.reset();
    Core::Task<> shownSetup = stage->Setup(dungeonLooks, roomLooks, fight->simulator, *fight->combatContextContainer,
                                           fight->playerInstance, fight->enemyInstance);
    // Set after the call to the stage's Setup and before waiting for it, so that the filtered
    // presentation replaces one the call has already stored under this key.
    fight->combatContextContainer->Set(Keys::Aesthetic, Core::Value(presentation));
    co_await shownSetup;
}

// Not a coroutine itself: it hands back the stage's own task and keeps a copy in m_run, by which
// ReleaseFight later sees whether the fight is still running. Before Setup has built a fight there
// is no simulator, and the task returned is invalid.
Core::Task<Core::ICombatSimulation*> CombatDebugSetup::Start()
{
    CombatStage* stage = CurrentCombatStage();
    if (stage == nullptr || m_fight == nullptr || m_fight->simulator == nullptr)
    {
        return {};
    }
    m_run = stage->StartCombat();
    return *m_run;
}

// The simulation is looked up in the calling context, so a press before one has been put there
// does nothing.
void CombatDebugSetup::TogglePause()
{
    if (m_context == nullptr)
    {
        return;
    }
    Core::ContextRead<QuarrinCombatSimulation> simulation;
    if (m_context->TryGetValueAs<QuarrinCombatSimulation>(Keys::CombatSim, simulation) && simulation != nullptr)
    {
        simulation->SetDebugPaused(!simulation->IsDebugPaused());
    }
}

// Clears the stage and leaves the parties, contexts and m_fight held; they go with the next set-up
// or ReleaseFight.
void CombatDebugSetup::Stop()
{
    if (CombatStage* stage = CurrentCombatStage())
    {
        stage->Clear();
    }
}

// Moves the members into locals first, which leaves them null. A second call therefore returns at
// once, and a set-up still waiting sees that its fight is no longer current. The locals keep the
// objects alive until the work below is done.
void CombatDebugSetup::ReleaseFight()
{
    const std::shared_ptr<Quarrin::UtilityFunctions::CombatSimulationParameters> fight = std::move(m_fight);
    const Core::EntityPtr left = std::move(m_left);
    m_right = nullptr;
    const std::shared_ptr<Core::ContextContainer> context = std::move(m_context);
    if (fight == nullptr)
    {
        return;
    }
    // A run that has not completed is told to end and nothing is released or disposed, because
    // that would pull the contexts from under it. A fight that was never started has no run and is
    // released in full.
    if (m_run.has_value() && m_run->IsValid() && !m_run->IsCompleted())
    {
        // Its worker still holds the fight; ending it is all that can be done from here.
        fight->simulator->ForceEnd();
        return;
    }
    fight->Release();
    if (left != nullptr)
    {
        left->ReleaseTree();
    }
    if (context != nullptr)
    {
        context->Dispose();
    }
}

} // namespace Scripts
