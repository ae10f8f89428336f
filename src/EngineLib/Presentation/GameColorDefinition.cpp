#include "EngineLib/Presentation/GameColorDefinition.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/ColorCodes.h"
#include "CoreLib/Text/Format.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"

namespace EngineLib
{

namespace
{
std::shared_ptr<GameColorDefinition>& Cached()
{
    static std::shared_ptr<GameColorDefinition> cached;
    return cached;
}

std::shared_ptr<GameColorDefinition> Announce(std::shared_ptr<GameColorDefinition> definition)
{
    GameColorDefinition::ColorDefinitionLoaded().Invoke(definition);
    return definition;
}

Core::Task<std::shared_ptr<GameColorDefinition>> LoadFrom(std::shared_ptr<IAssetCatalogManager> catalog)
{
    std::shared_ptr<Engine::Asset> asset =
        co_await catalog->LoadAnyAssetAsync(GameColorDefinition::ASSET_ADDRESS, "GameColorDefinition");
    Cached() = std::dynamic_pointer_cast<GameColorDefinition>(asset);
    if (Cached() != nullptr)
    {
        Cached()->Init();
    }
    co_return Announce(Cached());
}
} // namespace

Core::ActionSet<std::shared_ptr<GameColorDefinition>>& GameColorDefinition::ColorDefinitionLoaded()
{
    static Core::ActionSet<std::shared_ptr<GameColorDefinition>> loaded;
    return loaded;
}

Core::Task<std::shared_ptr<GameColorDefinition>> GameColorDefinition::Load()
{
    if (Cached() != nullptr)
    {
        return Core::Tasks::FromResult(Announce(Cached()));
    }
    std::shared_ptr<IAssetCatalogManager> catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        return Core::Tasks::FromResult(Announce(nullptr));
    }
    return LoadFrom(catalog);
}

void GameColorDefinition::ClearCache()
{
    Cached().reset();
}

void GameColorDefinition::Init()
{
    m_byId.clear();
    m_idOrder.clear();
    m_hexById.clear();
    for (const GameColorEntry& entry : GameColors)
    {
        if (!m_byId.emplace(entry.ID, entry).second)
        {
            Core::Debug::LogError("Duplicate Color key : " + entry.ID);
            continue;
        }
        m_idOrder.push_back(entry.ID);
    }
}

bool GameColorDefinition::HasColor(std::string_view id) const
{
    return m_byId.find(id) != m_byId.end();
}

Engine::Color GameColorDefinition::GetTintForColorID(std::string_view id) const
{
    auto found = m_byId.find(id);
    if (found == m_byId.end())
    {
        Core::Debug::LogError("Could not find Color " + std::string(id) + " in Game Color Definition");
        return {1.0F, 1.0F, 1.0F, 1.0F};
    }
    return found->second.Color;
}

std::string GameColorDefinition::GetHexColorOfColorID(std::string_view id)
{
    if (auto found = m_hexById.find(id); found != m_hexById.end())
    {
        return found->second;
    }
    std::string hex = ColorToHex(GetTintForColorID(id));
    m_hexById.emplace(std::string(id), hex);
    return hex;
}

std::string GameColorDefinition::ColorCodeText(std::string_view text, std::string_view colorId)
{
    if (colorId.empty())
    {
        return std::string(text);
    }
    return Core::Format(RICHTEXT_COLOR_TAG, GetHexColorOfColorID(colorId), text);
}

void GameColorDefinition::GetColorCodesInString(std::string_view text, std::string& builder,
                                                std::vector<std::string>& codes) const
{
    Core::ColorCodes::GetColorCodesInString(text, builder, codes, [this](std::string_view id) { return HasColor(id); });
}

std::string GameColorDefinition::ReplaceColorCodes(std::string_view original)
{
    return Core::ColorCodes::ReplaceColorCodes(
        original, [this](std::string_view id) { return HasColor(id); },
        [this](std::string_view id) { return GetHexColorOfColorID(id); });
}

std::string GameColorDefinition::GetSingleHexDigit(int value)
{
    return Core::ColorCodes::GetSingleHexDigit(value);
}

std::string GameColorDefinition::ChannelToHex(float value)
{
    return Core::ColorCodes::ChannelToHex(value);
}

std::string GameColorDefinition::ColorToHex(const Engine::Color& color)
{
    return Core::ColorCodes::ColorToHex(color.r, color.g, color.b);
}

std::vector<std::string> GameColorDefinition::Keys() const
{
    return m_idOrder;
}

std::vector<GameColorDefinition::GameColorEntry> GameColorDefinition::Values() const
{
    std::vector<GameColorEntry> values;
    values.reserve(m_idOrder.size());
    for (const std::string& id : m_idOrder)
    {
        values.push_back(m_byId.find(id)->second);
    }
    return values;
}

std::shared_ptr<GameColorDefinition> GameColorDefinition::Parse(std::string name, std::string_view text)
{
    auto definition = std::make_shared<GameColorDefinition>();
    for (Core::ColorSheetLine& line : Core::ColorCodes::ReadSheet(name, text))
    {
        definition->GameColors.push_back(
            GameColorEntry{std::move(line.id), Engine::Color{line.r, line.g, line.b, line.a}});
    }
    definition->name = std::move(name);
    return definition;
}

} // namespace EngineLib
