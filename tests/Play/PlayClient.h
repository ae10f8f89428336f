#pragma once
/// The real client, booted from the built pack into an empty data folder, drawn
/// in memory and driven a frame at a time.

#include <filesystem>
#include <functional>
#include <memory>

#include "Scripts/Boot/ClientProgram.h"

namespace Testing
{

class PlayClient
{
public:
    explicit PlayClient(const std::filesystem::path& dataFolder);
    ~PlayClient();

    Engine::Application& App() { return m_client->App(); }
    Scripts::Client& Client() { return *m_client; }
    void Frames(int count);
    /// Runs frames until `done` holds, at most `limit`; whether it held.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000);
    /// The village is on screen: its stage is current and no loading screen covers it.
    bool InVillage() const;

private:
    std::unique_ptr<Scripts::Client> m_client;
};

} // namespace Testing
