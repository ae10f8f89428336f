#include "EngineLib/Presentation/GameColorDefinition.h"

#include <cmath>
#include <sstream>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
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
    builder.clear();
    codes.clear();
    int depth = 0;
    for (const char c : text)
    {
        if (c == '{')
        {
            ++depth;
        }
        else if (c == '}')
        {
            if (depth == 1)
            {
                if (HasColor(builder))
                {
                    codes.push_back(builder);
                }
                builder.clear();
                depth = 0;
            }
            else
            {
                --depth;
            }
        }
        else if (depth > 0)
        {
            builder += c;
        }
    }
}

std::string GameColorDefinition::ReplaceColorCodes(std::string_view original)
{
    std::string builder;
    std::vector<std::string> codes;
    GetColorCodesInString(original, builder, codes);
    std::string result(original);
    for (const std::string& id : codes)
    {
        const std::string pattern = "color={" + id + "}";
        const std::string hex = GetHexColorOfColorID(id);
        for (size_t at = result.find(pattern); at != std::string::npos; at = result.find(pattern, at + hex.size()))
        {
            result.replace(at, pattern.size(), hex);
        }
    }
    return result;
}

std::string GameColorDefinition::GetSingleHexDigit(int value)
{
    if (value >= 10 && value <= 15)
    {
        return std::string(1, static_cast<char>('A' + value - 10));
    }
    return std::to_string(value);
}

std::string GameColorDefinition::ChannelToHex(float value)
{
    // Clamped first: a channel outside 0..1 would give more or fewer than two digits.
    const float clamped = value > 0.0F ? (value < 1.0F ? value : 1.0F) : 0.0F;
    const auto n = static_cast<int>(Core::Math::RoundHalfEvenReal(static_cast<double>(clamped) * 255.0));
    return GetSingleHexDigit(n / 16) + GetSingleHexDigit(n % 16);
}

std::string GameColorDefinition::ColorToHex(const Engine::Color& color)
{
    return ChannelToHex(color.r) + ChannelToHex(color.g) + ChannelToHex(color.b);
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
    definition->name = std::move(name);
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        std::istringstream cells(line);
        GameColorEntry entry;
        float alpha = 1.0F;
        std::getline(cells, entry.ID, '\t');
        if (!(cells >> entry.Color.r >> entry.Color.g >> entry.Color.b))
        {
            throw std::runtime_error("colour definition " + definition->name + ": bad line " + line);
        }
        if (cells >> alpha)
        {
            entry.Color.a = alpha;
        }
        definition->GameColors.push_back(std::move(entry));
    }
    return definition;
}

} // namespace EngineLib
