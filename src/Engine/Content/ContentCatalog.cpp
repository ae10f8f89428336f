/*
 * Indexes the assets listed by content packs and turns addresses into loaded assets. AddPack fills
 * m_locations and m_byAddress, whose values are positions in that vector, so the two must change
 * together. Load only queues an operation; Step later resolves its address, calls Read and settles
 * it with assets or an error. ReadNow and ReadFirst skip the queue and let errors reach the caller
 * as exceptions. Reads are not cached, so loading an address twice reads it twice.
 */
#include "Engine/Content/ContentCatalog.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tiles/TileMap.h"

namespace Engine
{

namespace
{
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
    {
        parts.push_back(part);
    }
    // getline reports nothing after a final separator, so the empty last part is added here:
    // "a,b," gives "a", "b" and "". Empty text gives no parts at all.
    if (!text.empty() && text.back() == separator)
    {
        parts.emplace_back();
    }
    return parts;
}

/// "N" for the same width on every side, or "LEFT:BOTTOM:RIGHT:TOP", in pixels.
glm::vec4 ParseBorder(const std::string& text, const std::string& path)
{
    std::vector<float> widths;
    size_t start = 0;
    // The bound includes text.size() so that an empty last part is still seen and rejected: "1:2:"
    // reaches start 4, its length. After a normal last part, start becomes size + 1 and the loop
    // ends.
    while (start <= text.size())
    {
        const size_t colon = std::min(text.find(':', start), text.size());
        const std::string part = text.substr(start, colon - start);
        size_t used = 0;
        float width = -1.0F;
        try
        {
            width = std::stof(part, &used);
        }
        catch (const std::exception&)
        {
            used = 0;
        }
        // stof accepts a number followed by other text, so "4px" parses as 4 with one character
        // used; comparing used with the part's length rejects it. Text that does not parse fails
        // the same check through used = 0.
        if (part.empty() || used != part.size() || width < 0.0F)
        {
            throw std::runtime_error("border option of " + path + " is not N or LEFT:BOTTOM:RIGHT:TOP");
        }
        widths.push_back(width);
        start = colon + 1;
    }
    if (widths.size() == 1)
    {
        return glm::vec4(widths[0]);
    }
    if (widths.size() != 4)
    {
        throw std::runtime_error("border option of " + path + " is not N or LEFT:BOTTOM:RIGHT:TOP");
    }
    return {widths[0], widths[1], widths[2], widths[3]};
}

// Gives the value of "key=value", "1" for a bare key, and an empty string when the key is absent.
// With "grid=4x2,sharp", "grid" gives "4x2", "sharp" gives "1" and "ppu" gives "". The first match
// wins, and "key=" looks the same as no option.
std::string Option(const std::string& options, std::string_view key)
{
    for (const std::string& option : Split(options, ','))
    {
        if (option.rfind(std::string(key) + "=", 0) == 0)
        {
            return option.substr(key.size() + 1);
        }
        if (option == key)
        {
            return "1";
        }
    }
    return {};
}

std::string Stem(const std::filesystem::path& file)
{
    return file.stem().string();
}
} // namespace

ContentCatalog::ContentCatalog(AddressRule rule) : m_rule(std::move(rule)) {}

ContentCatalog::~ContentCatalog()
{
    FailPending("the content catalog was closed");
}

void ContentCatalog::FailPending(const std::string& reason)
{
    // The queue is moved out first, because failing an operation runs its callbacks, and one that
    // calls Load would otherwise grow the vector being walked. Loads added that way stay queued.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [operation, address] : pending)
    {
        operation->Fail(reason + " before " + address + " was loaded");
    }
}

// When a line throws, the entries before it stay in the catalog and m_initialized keeps its
// earlier value.
void ContentCatalog::AddPack(const std::filesystem::path& folder)
{
    const std::filesystem::path catalogFile = folder / "catalog.tsv";
    std::ifstream in(catalogFile);
    if (!in)
    {
        throw std::runtime_error("cannot read content catalog " + catalogFile.string());
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        // Catalogs with Windows line ends can leave a carriage return here, which would otherwise
        // stick to the last column.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        const std::vector<std::string> columns = Split(line, '\t');
        // Only the fifth column, the options, may be missing.
        if (columns.size() < 4)
        {
            throw std::runtime_error(
                fmt::format("{}:{}: an entry needs a path, a kind, labels and a file", catalogFile.string(), number));
        }
        ContentLocation location;
        location.internalId = columns[0];
        location.kind = columns[1];
        for (std::string& label : Split(columns[2], ','))
        {
            if (!label.empty())
            {
                location.labels.push_back(std::move(label));
            }
        }
        // The check below works on the normalised path: "a/../b.png" becomes "b.png" and passes,
        // while "a/../../b.png" becomes "../b.png" and is refused. Being a prefix test, it also
        // refuses a name that merely begins with two dots.
        const std::filesystem::path relative(columns[3]);
        // A pack names files inside itself only.
        if (relative.is_absolute() || relative.lexically_normal().string().rfind("..", 0) == 0)
        {
            throw std::runtime_error(
                fmt::format("{}:{}: file {} lies outside the pack", catalogFile.string(), number, columns[3]));
        }
        location.file = folder / relative;
        location.options = columns.size() > 4 ? columns[4] : std::string();
        location.address = m_rule(location.internalId);
        if (auto found = m_byAddress.find(location.address); found != m_byAddress.end())
        {
            // Replacing in place keeps the index valid and the asset's position in catalog order.
            // The whole entry changes, so the old labels go too.
            m_locations[found->second] = std::move(location);
            continue;
        }
        // size() is the position the push_back below will fill. The address must be read before
        // the location is moved away.
        m_byAddress.emplace(location.address, m_locations.size());
        m_locations.push_back(std::move(location));
    }
    m_initialized = true;
}

// Readers, the renderer and waiting loads are kept. A waiting load fails in the next Step unless
// its address has been added again by then.
void ContentCatalog::Clear()
{
    m_locations.clear();
    m_byAddress.clear();
    m_initialized = false;
}

// Labels have no index, so every location is scanned. One that matches by address and by label is
// listed once. The pointers lead into m_locations, so a later AddPack or Clear can leave them
// dangling.
std::vector<const ContentLocation*> ContentCatalog::Locate(std::string_view key) const
{
    std::vector<const ContentLocation*> found;
    for (const ContentLocation& location : m_locations)
    {
        bool match = location.address == key;
        for (const std::string& label : location.labels)
        {
            match = match || label == key;
        }
        if (match)
        {
            found.push_back(&location);
        }
    }
    return found;
}

const ContentLocation* ContentCatalog::Find(std::string_view address) const
{
    auto found = m_byAddress.find(address);
    return found == m_byAddress.end() ? nullptr : &m_locations[found->second];
}

// The address is not checked until Step, so a pack added in between can still supply it.
std::shared_ptr<LoadOperation> ContentCatalog::Load(std::string_view address)
{
    auto operation = std::make_shared<LoadOperation>(std::string(address));
    m_pending.emplace_back(operation, std::string(address));
    return operation;
}

void ContentCatalog::Step()
{
    // Callbacks run during this loop and may call Load; with the queue moved out, such loads wait
    // for the next Step.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [operation, address] : pending)
    {
        // Looked up for each operation in turn, since a callback of an earlier one may have
        // changed the catalog.
        const ContentLocation* location = Find(address);
        if (location == nullptr)
        {
            operation->Fail("no asset at address " + address);
            continue;
        }
        std::vector<std::shared_ptr<Asset>> assets;
        try
        {
            // A standard exception from a reader fails this operation alone, and the loop goes on
            // with the others.
            assets = Read(*location);
        }
        catch (const std::exception& error)
        {
            operation->Fail(error.what());
            continue;
        }
        operation->Succeed(std::move(assets));
    }
}

// A second reader for the same kind replaces the first. Read tries these before the built-in
// kinds, so a reader can also take over one of those.
void ContentCatalog::AddReader(std::string kind, Reader reader)
{
    m_readers.insert_or_assign(std::move(kind), std::move(reader));
}

std::vector<std::shared_ptr<Asset>> ContentCatalog::ReadNow(std::string_view address)
{
    const ContentLocation* location = Find(address);
    if (location == nullptr)
    {
        throw std::runtime_error("no asset at address " + std::string(address));
    }
    return Read(*location);
}

std::string ContentLocation::ReadText() const
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        throw Core::Fields::XmlReadError(file.string(), 0, "The file cannot be opened");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Null covers an unknown address or an empty result; an asset that is listed but cannot be read
// still throws.
std::shared_ptr<Asset> ContentCatalog::ReadFirst(std::string_view address)
{
    if (Find(address) == nullptr)
    {
        return nullptr;
    }
    std::vector<std::shared_ptr<Asset>> assets = ReadNow(address);
    return assets.empty() ? nullptr : assets.front();
}

std::vector<std::shared_ptr<Asset>> ContentCatalog::Read(const ContentLocation& location)
{
    // Counted before the work starts, so a read that later throws is included.
    ++m_reads;
    if (auto reader = m_readers.find(location.kind); reader != m_readers.end())
    {
        return reader->second(location);
    }
    const std::string path = location.file.string();
    const std::string& kind = location.kind;
    if (kind == "TextAsset")
    {
        std::ifstream in(location.file, std::ios::binary);
        if (!in)
        {
            throw std::runtime_error("cannot read " + path);
        }
        auto asset = std::make_shared<TextAsset>();
        asset->name = Stem(location.file);
        asset->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return {asset};
    }
    if (kind == "AudioClip")
    {
        auto asset = std::make_shared<AudioClipAsset>();
        asset->name = Stem(location.file);
        // The clip goes by its asset's name, which is how the audio library finds it within a category.
        asset->clip = AudioClip::Load(path, asset->name);
        return {asset};
    }
    if (kind == "Texture2D" || kind == "Sprite" || kind == "Tile")
    {
        if (m_renderer == nullptr)
        {
            throw std::runtime_error("pictures need a renderer: " + path);
        }
        std::shared_ptr<Texture> texture = m_renderer->LoadTexture(path);
        texture->SetSmooth(Option(location.options, "sharp").empty());
        const std::string ppuText = Option(location.options, "ppu");
        // Without a "ppu" option the value is 100. Text that is not a number makes stof throw,
        // which fails the load.
        const float ppu = ppuText.empty() ? 100.0F : std::stof(ppuText);
        // A plain texture returns here, so "grid" and "border" have no effect on it.
        if (kind == "Texture2D")
        {
            auto asset = std::make_shared<TextureAsset>();
            asset->name = Stem(location.file);
            asset->texture = texture;
            return {asset};
        }
        std::vector<std::shared_ptr<Asset>> assets;
        const std::string grid = Option(location.options, "grid");
        std::vector<std::shared_ptr<Sprite>> sprites;
        if (grid.empty())
        {
            sprites.push_back(Sprite::Whole(texture, ppu));
            sprites.back()->name = Stem(location.file);
        }
        else
        {
            const size_t x = grid.find('x');
            if (x == std::string::npos)
            {
                throw std::runtime_error("grid option of " + path + " is not COLUMNSxROWS");
            }
            // For "4x2" the separator is at 1, giving 4 columns and 2 rows.
            sprites = Sprite::Sheet(texture, std::stoi(grid.substr(0, x)), std::stoi(grid.substr(x + 1)),
                                    Stem(location.file), ppu);
        }
        if (const std::string border = Option(location.options, "border"); !border.empty())
        {
            const glm::vec4 widths = ParseBorder(border, path);
            // Every cell of a sheet gets the same border widths.
            for (auto& sprite : sprites)
            {
                sprite->border = widths;
            }
        }
        if (kind == "Tile")
        {
            // A tile picture, or a sheet of them: each cell becomes one tile.
            const bool blocks = Option(location.options, "collider") == "grid";
            for (auto& sprite : sprites)
            {
                auto asset = std::make_shared<TileAsset>();
                asset->name = sprite->name;
                asset->tile = std::make_shared<Tile>();
                asset->tile->name = sprite->name;
                // Moved last, because the names above are still read through this pointer.
                asset->tile->sprite = std::move(sprite);
                asset->tile->collider = blocks ? Tile::Collider::Grid : Tile::Collider::None;
                assets.push_back(std::move(asset));
            }
            return assets;
        }
        for (auto& sprite : sprites)
        {
            auto asset = std::make_shared<SpriteAsset>();
            asset->name = sprite->name;
            asset->sprite = std::move(sprite);
            assets.push_back(std::move(asset));
        }
        return assets;
    }
    // Reached by kinds with neither a registered reader nor a branch above, such as "Material" or
    // "GameObject".
    throw std::runtime_error("no reader for assets of kind " + kind + " (" + path + ")");
}

} // namespace Engine
