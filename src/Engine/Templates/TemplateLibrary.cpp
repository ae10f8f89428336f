/*
 * Turns addresses into templates and assets, keeping what was read so that later requests share
 * it. Get looks among the kept templates, then the texts given to AddSource, then asks the fetch
 * callback, and any text found goes through Read, which runs a TemplateReader and keeps the
 * result. ServeCatalog closes a loop: the catalog calls Read for its "GameObject" entries, while
 * this library may fetch from that same catalog. TemplateRef sits on top and turns a failed read
 * into a log line and a null result.
 */
#include "Engine/Templates/TemplateLibrary.h"

#include <algorithm>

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
    // Forgets the template made from an earlier text, so the next Get reads the new one;
    // definitions already handed out live on through their shared pointers. This comes first
    // because the next line moves `address` away.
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
        // A copy, so the characters stay valid for the whole read even if the entry in m_sources
        // is replaced meanwhile.
        const std::string text = source->second;
        return Read(text, address, address);
    }
    std::shared_ptr<Asset> asset = m_fetch ? m_fetch(address) : nullptr;
    if (const auto templateAsset = std::dynamic_pointer_cast<TemplateAsset>(asset))
    {
        // A template asset without a definition is not an answer; it falls through to the checks
        // below.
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
    // Owns the characters, since `address` is only a view. Declared before `done`, so it is still
    // alive when the guard's destructor uses it.
    const std::string key(address);
    if (!key.empty())
    {
        m_reading.insert(key);
    }
    struct Done
    {
        TemplateLibrary& library;
        const std::string& key;
        // Runs on exceptions too; otherwise a failed read would leave its address marked as being
        // read.
        ~Done() { library.m_reading.erase(key); }
    } done{*this, key};
    std::shared_ptr<const TemplateDefinition> definition = TemplateReader(*this, text, sourceName).Read();
    if (!key.empty())
    {
        // Reached only when the read succeeded, so a failure keeps nothing and a later Get tries
        // again.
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
    // "sheet[name]": one of the assets at "sheet", by its name.
    std::string_view base = address;
    std::string_view subAsset;
    // For "icons[coin]" `open` is 5 and the size 11, so the base is "icons" and the name is the 11
    // - 5 - 2 = 4 characters "coin". "icons[]" leaves the name empty and is fetched whole,
    // brackets included.
    if (const std::size_t open = address.find('['); open != std::string_view::npos && address.ends_with(']'))
    {
        base = address.substr(0, open);
        subAsset = address.substr(open + 1, address.size() - open - 2);
    }
    std::shared_ptr<Asset> asset;
    try
    {
        if (subAsset.empty())
        {
            asset = m_fetch ? m_fetch(address) : nullptr;
        }
        else
        {
            std::vector<std::shared_ptr<Asset>> assets;
            if (m_fetchList)
            {
                assets = m_fetchList(base);
            }
            else if (m_fetch)
            {
                assets.push_back(m_fetch(base));
            }
            // A fetch may have put a null in the list, hence the test before the name is read.
            const auto named = std::find_if(assets.begin(), assets.end(), [&](const std::shared_ptr<Asset>& each)
                                            { return each != nullptr && each->name == subAsset; });
            asset = named != assets.end() ? *named : nullptr;
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogErrorF("The asset '{}' cannot be read: {}", address, error.what());
    }
    // Only a found asset is kept, under the full address with its brackets; a miss or an error is
    // tried again on the next call.
    if (asset != nullptr)
    {
        m_assets.emplace(std::string(address), asset);
    }
    return asset;
}

void TemplateLibrary::ServeCatalog(ContentCatalog& catalog)
{
    // The reader captures `this`, so the library must outlive the catalog's use of it.
    catalog.AddReader("GameObject",
                      [this](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          auto asset = std::make_shared<TemplateAsset>();
                          asset->name = location.address;
                          asset->source =
                              Read(location.ReadText(), location.file.string(), location.address)->AsTemplate();
                          return {asset};
                      });
    if (!m_fetch)
    {
        // Holds the catalog by reference, so the catalog must outlive any fetch made through this
        // library.
        m_fetch = [&catalog](std::string_view address) { return catalog.ReadFirst(address); };
    }
    if (!m_fetchList)
    {
        // Asks Find first, so an unknown address gives an empty list without a call to ReadNow.
        m_fetchList = [&catalog](std::string_view address)
        { return catalog.Find(address) != nullptr ? catalog.ReadNow(address) : std::vector<std::shared_ptr<Asset>>(); };
    }
}

// ---------------------------------------------------------------------------
// Template references.

std::shared_ptr<const TemplateDefinition> TemplateRef::Get() const
{
    // A failed read leaves m_resolved null, so each later call tries, and logs, again.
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
    // The local pointer keeps the definition alive while its objects are made.
    const std::shared_ptr<const TemplateDefinition> definition = Get();
    return definition != nullptr ? &definition->Instantiate(parent) : nullptr;
}

} // namespace Engine
