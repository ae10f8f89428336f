#include "Engine/Templates/TemplateLibrary.h"

#include <fstream>
#include <iterator>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Templates/TemplateReader.h"

namespace Engine
{

using Core::Fields::XmlReadError;

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry, Fetch fetch)
    : m_registry(registry), m_fetch(std::move(fetch))
{
}

void TemplateLibrary::AddSource(std::string address, std::string text)
{
    m_templates.erase(address);
    m_sources.insert_or_assign(std::move(address), std::move(text));
}

std::shared_ptr<const TemplateDefinition> TemplateLibrary::Get(std::string_view address)
{
    if (auto found = m_templates.find(address); found != m_templates.end())
    {
        return found->second;
    }
    if (auto source = m_sources.find(address); source != m_sources.end())
    {
        const std::string text = source->second;
        return Read(text, address, address);
    }
    std::shared_ptr<Asset> asset = m_fetch ? m_fetch(address) : nullptr;
    if (const auto templateAsset = std::dynamic_pointer_cast<TemplateAsset>(asset))
    {
        if (templateAsset->source.definition != nullptr)
        {
            m_templates.insert_or_assign(std::string(address), templateAsset->source.definition);
            return templateAsset->source.definition;
        }
    }
    if (const auto text = std::dynamic_pointer_cast<TextAsset>(asset))
    {
        return Read(text->Text(), address, address);
    }
    throw XmlReadError(std::string(address), 0, "There is no template at this address");
}

std::shared_ptr<const TemplateDefinition> TemplateLibrary::Read(std::string_view text, std::string_view sourceName,
                                                                std::string_view address)
{
    const std::string key(address);
    if (!key.empty())
    {
        m_reading.insert(key);
    }
    struct Done
    {
        TemplateLibrary& library;
        const std::string& key;
        ~Done() { library.m_reading.erase(key); }
    } done{*this, key};
    std::shared_ptr<const TemplateDefinition> definition = TemplateReader(*this, text, sourceName).Read();
    if (!key.empty())
    {
        m_templates.insert_or_assign(key, definition);
    }
    return definition;
}

std::shared_ptr<Asset> TemplateLibrary::FetchAsset(std::string_view address)
{
    if (auto found = m_assets.find(address); found != m_assets.end())
    {
        return found->second;
    }
    std::shared_ptr<Asset> asset;
    try
    {
        asset = m_fetch ? m_fetch(address) : nullptr;
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogErrorF("The asset '{}' cannot be read: {}", address, error.what());
    }
    if (asset != nullptr)
    {
        m_assets.emplace(std::string(address), asset);
    }
    return asset;
}

void TemplateLibrary::ServeCatalog(ContentCatalog& catalog)
{
    catalog.AddReader("GameObject",
                      [this](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          std::ifstream in(location.file, std::ios::binary);
                          if (!in)
                          {
                              throw XmlReadError(location.file.string(), 0, "The file cannot be opened");
                          }
                          const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                          auto asset = std::make_shared<TemplateAsset>();
                          asset->name = location.address;
                          asset->source = Read(text, location.file.string(), location.address)->AsTemplate();
                          return {asset};
                      });
    if (!m_fetch)
    {
        m_fetch = [&catalog](std::string_view address) -> std::shared_ptr<Asset>
        {
            if (catalog.Find(address) == nullptr)
            {
                return nullptr;
            }
            std::vector<std::shared_ptr<Asset>> assets = catalog.ReadNow(address);
            return assets.empty() ? nullptr : assets.front();
        };
    }
}

// ---------------------------------------------------------------------------
// Template references.

std::shared_ptr<const TemplateDefinition> TemplateRef::Get() const
{
    if (m_resolved == nullptr && m_library != nullptr && !m_address.empty())
    {
        try
        {
            m_resolved = m_library->Get(m_address);
        }
        catch (const std::exception& error)
        {
            Core::Debug::LogErrorF("The template '{}' cannot be read: {}", m_address, error.what());
        }
    }
    return m_resolved;
}

SceneObject* TemplateRef::Instantiate(SceneObject& parent) const
{
    const std::shared_ptr<const TemplateDefinition> definition = Get();
    return definition != nullptr ? &definition->Instantiate(parent) : nullptr;
}

} // namespace Engine
