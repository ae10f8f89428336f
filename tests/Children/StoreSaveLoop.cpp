// Saves the inventory store over and over until it is killed, for the test that kills it at random moments. It says
// "saving" on its standard output once the first save is done.
//
// Every save moves all 200 rows of the player to the next generation and shifts the window of row ids by one,
// half of the time through the queue and half through the wholesale replacement. Whatever moment the process
// dies at, a sound file holds exactly one generation: 200 rows, one value, consecutive ids.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ClientLib/Stores/EngineInventoryStorage.h"
#include "CoreLib/Log/Debug.h"

namespace
{

constexpr std::int64_t PLAYER = 42;
constexpr std::uint32_t ROWS = 200;

Core::InventoryRow RowOf(std::uint32_t counter, std::int64_t generation)
{
    auto row = std::make_shared<Core::Storage::InventoryInstance>();
    row->id = static_cast<std::int64_t>((static_cast<std::uint64_t>(PLAYER) << 32) | counter);
    row->playerId = PLAYER;
    row->value = generation;
    row->data = std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(generation));
    return row;
}

void SaveNextGeneration(Core::EngineInventoryStorage& storage)
{
    const Core::InventoryRows rows = storage.Retrieve(PLAYER);
    if (rows.empty())
    {
        Core::InventoryRows first;
        for (std::uint32_t i = 1; i <= ROWS; ++i)
        {
            first.push_back(RowOf(i, 1));
        }
        storage.Save(PLAYER, first);
        return;
    }
    const std::int64_t generation = rows.front()->value + 1;
    const auto lowest = static_cast<std::uint32_t>(rows.front()->id);
    if (generation % 2 == 0)
    {
        Core::InventoryRows next;
        for (std::uint32_t i = lowest + 1; i <= lowest + ROWS; ++i)
        {
            next.push_back(RowOf(i, generation));
        }
        storage.Save(PLAYER, next);
        return;
    }
    storage.QueueDelete(RowOf(lowest, generation));
    for (std::uint32_t i = lowest + 1; i < lowest + ROWS; ++i)
    {
        storage.QueueUpdate(RowOf(i, generation));
    }
    storage.QueueAdd(RowOf(lowest + ROWS, generation));
    if (!storage.SaveAll())
    {
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: StoreSaveLoop <data folder>\n", stderr);
        return 1;
    }
    Core::Debug::SetConsoleOutput(false);
    try
    {
        Core::EngineInventoryStorage storage(argv[1]);
        storage.Load();
        SaveNextGeneration(storage);
        // The killer's moments count from here, so that each lands among the saves and not in the start-up.
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
        for (;;)
        {
            SaveNextGeneration(storage);
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "StoreSaveLoop: %s\n", error.what());
        return 3;
    }
}
