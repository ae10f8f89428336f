/*
 * Compiles a content folder into an in-memory map of files, then writes that map to disk. The
 * sheet importers run first, and their records go to the XML pipeline, so that the duplicate and
 * reference checks see sheets and documents together. Definitions that came from no sheet are
 * encoded into a file of their own, and the dungeon maps come last because their rooms are checked
 * against the full set. Run wraps this: it listens for logged errors, turns failures into a
 * CompileResult, and touches the output folder only after a compile without errors.
 */
#include "Authoring/ContentCompiler.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "Authoring/Checks/DefinitionReferences.h"
#include "Authoring/Checks/DuplicateDefinitions.h"
#include "Authoring/Importers/BoostsJSONData.h"
#include "Authoring/Importers/BuildingJSONData.h"
#include "Authoring/Importers/ChoiceBoxJSONData.h"
#include "Authoring/Importers/ConditionJSONData.h"
#include "Authoring/Importers/CraftingJSONData.h"
#include "Authoring/Importers/EntityJSONData.h"
#include "Authoring/Importers/GameVariablesJSONData.h"
#include "Authoring/Importers/LanguagesJSONData.h"
#include "Authoring/Importers/ProbabilityTreeJSONData.h"
#include "Authoring/Importers/ProgressionJSONData.h"
#include "Authoring/Importers/RealMoneyJSONData.h"
#include "Authoring/Importers/StoreGenericJSONData.h"
#include "Authoring/Importers/TextJSONData.h"
#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/ImportError.h"
#include "Authoring/Xml/DataPipeline.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/ColorCodes.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Dungeons/DungeonMap.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core::Data
{
namespace
{
constexpr std::string_view XML_OUTPUT = "XmlData.bytes";
constexpr std::string_view JSON_FOLDER = "Json/";

std::vector<std::uint8_t> Encode(const std::vector<std::shared_ptr<NamedResource>>& records, std::string_view file)
{
    // SerializeList is given pointers to the base Record, so the list is copied into a vector of
    // that type; the records themselves are shared, not copied.
    std::vector<std::shared_ptr<Core::Record>> items(records.begin(), records.end());
    auto bytes = Core::ProtobufSerializer::SerializeList(items);
    if (!bytes.has_value())
    {
        throw ImportError(fmt::format("{}: the definitions could not be encoded (see the log)", file));
    }
    return std::move(*bytes);
}

std::vector<std::uint8_t> TextBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

/// The pre-made dungeon maps: every "*.xml" document of `folder` holds one map, written to the pack under
/// "Levels" with the manifest that lists them. The manifest is written even when there are none, since the client
/// reads it at start-up. Each map must be one a walk can use, and each of its rooms must name a room definition.
void AddPremadeMaps(const std::filesystem::path& folder, const std::vector<AuthoredRecord>& definitions,
                    ContentCompiler::Pack& pack)
{
    std::vector<std::filesystem::path> documents;
    if (std::filesystem::is_directory(folder))
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
            {
                documents.push_back(entry.path());
            }
        }
    }
    // A directory iterator gives entries in no specified order. Sorting fixes the order of the
    // manifest, and of which bad map is reported first, so that equal content gives equal bytes.
    std::sort(documents.begin(), documents.end());
    std::set<std::string, std::less<>> rooms;
    for (const AuthoredRecord& definition : definitions)
    {
        // The kind is matched by the identity of its type object, not by its name.
        if (&definition.record->Type() == &RoomDefinition::StaticType())
        {
            rooms.insert(definition.record->name.str());
        }
    }
    std::vector<std::string> manifest;
    for (const auto& document : documents)
    {
        const std::string where = document.generic_string();
        Dungeon map;
        try
        {
            Core::Fields::ReadXmlFile(map, document);
        }
        catch (const Core::Fields::XmlReadError& error)
        {
            // Rethrown as an ImportError because that is the type Run catches around Compile and
            // turns into a listed problem.
            throw ImportError(error.what());
        }
        if (const auto fault = Core::DungeonMap::CheckStoredMap(map); fault.has_value())
        {
            throw ImportError(fmt::format("{}: {}; expected a map a walk can use", where, *fault));
        }
        for (const auto& [index, room] : map.dungeonRoomsByIndex)
        {
            // A tile whose room is null is looked up under the empty name, so it goes through the
            // same check as an unknown name instead of being dereferenced.
            const std::string name = room != nullptr ? room->definitionName.str() : std::string();
            if (rooms.find(name) == rooms.end())
            {
                throw ImportError(
                    fmt::format("{}: the room on tile {} is \"{}\"; expected the name of a room", where, index, name));
            }
        }
        const auto bytes = Core::ProtobufSerializer::Serialize(map);
        if (!bytes.has_value())
        {
            throw ImportError(fmt::format("{}: the map could not be encoded (see the log)", where));
        }
        // The manifest holds bare file names, while the pack's key adds the folder: "cave.xml" is
        // listed as "cave.bytes" and stored under the levels folder with that name.
        const std::string file = document.stem().string() + ".bytes";
        pack.emplace(std::string(Core::DungeonData::LEVELS_FOLDER) + "/" + file, *bytes);
        manifest.push_back(file);
    }
    pack.emplace(std::string(Core::DungeonData::MANIFEST_FILE), Core::ProtobufSerializer::SerializeStrings(manifest));
}

/// Collects every error logged while it lives.
class LoggedErrors
{
public:
    LoggedErrors()
        : m_handle(Core::Debug::AddListener(
              [this](const Core::Debug::LogEntry& entry)
              {
                  if (entry.severity == Core::Debug::Severity::Error ||
                      entry.severity == Core::Debug::Severity::Exception)
                  {
                      // The lock covers the list against a listener call and Take running on
                      // different threads.
                      const std::lock_guard lock(m_mutex);
                      m_errors.push_back(entry.text);
                  }
              }))
    {
    }
    ~LoggedErrors() { Core::Debug::RemoveListener(m_handle); }
    // Not copyable, because the listener holds this object's address and a copy would remove the
    // same handle a second time.
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    std::vector<std::string> Take()
    {
        const std::lock_guard lock(m_mutex);
        return std::move(m_errors);
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_errors;
    // Declared after the mutex and the list on purpose: members are built in this order, so both
    // exist before the listener is registered and could be called.
    int m_handle;
};
/// The game's colour table, when the content has one.
std::optional<ColorCodeTable> ReadColorTable(const std::filesystem::path& source)
{
    const std::filesystem::path sheet = source / "art" / "colours.tsv";
    if (!std::filesystem::exists(sheet))
    {
        // Without a sheet the caller passes a null table to the text importers, so the colour
        // table is optional content.
        return std::nullopt;
    }
    std::ifstream in(sheet, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ColorCodeTable(ColorCodes::ReadSheet(sheet.filename().string(), text));
}

} // namespace

ContentCompiler::ContentCompiler(std::filesystem::path source) : m_source(std::move(source)) {}

ContentCompiler::Pack ContentCompiler::Compile() const
{
    if (!std::filesystem::is_directory(m_source))
    {
        throw ImportError(fmt::format("{}: expected a content folder", m_source.generic_string()));
    }
    DataBag bag(m_source / "Data" / "TSV");
    Pack pack;
    std::vector<AuthoredRecord> sheetRecords;
    // Identities of the records already written by an importer. The raw pointers stay valid
    // because sheetRecords shares ownership of the same objects until Compile returns.
    std::set<const NamedResource*> fromSheets;

    const auto add = [&](const IProtobufDataProvider& importer, const IJSONDataProvider& json)
    {
        const auto records = importer.GetProtobufSerializableObject();
        const std::string file = importer.ProtobufFileName();
        // A map's emplace leaves an existing entry alone and reports false, so a second importer
        // with the same file name is stopped here instead of its records being dropped silently.
        if (!pack.emplace(file, Encode(records, file)).second)
        {
            throw ImportError(fmt::format("{}: two importers write this file", file));
        }
        pack.emplace(std::string(JSON_FOLDER) + json.JsonFileName(), TextBytes(json.ToJson()));
        // Messages about a definition name the sheets it may come from.
        const auto sheets = importer.RelevantImportedData();
        const std::string source = sheets.empty() ? file : fmt::format("{}", fmt::join(sheets, ", "));
        for (const auto& record : records)
        {
            sheetRecords.push_back({record, source});
            fromSheets.insert(record.get());
        }
    };

    // Each importer lives only for this call; its records outlive it through the shared pointers
    // that add stores. The importer is passed twice because add takes its two interfaces
    // separately.
    const auto run = [&]<typename Importer>(Importer importer)
    {
        importer.Populate(bag);
        add(importer, importer);
    };

    // Runs ahead of the importers, so a repeated boost in a group stops the compile before any of
    // them reads the sheets.
    BoostsJSONData::ValidateBoostsData(bag);
    run(GameVariablesJSONData());
    run(ConditionJSONData());
    run(CalendarJSONData());
    run(ObjectiveJSONData());
    run(QuestJSONData());
    run(LeaderboardJSONData());
    run(ProbabilityTreeJSONData());
    run(EntityJSONData());
    run(BuildingJSONData());
    run(StoreGenericJSONData());
    run(CraftingJSONData());
    run(ChoiceBoxJSONData());
    run(RealMoneyJSONData());

    // Kept outside run because its language list is needed afterwards: the loop below builds one
    // text importer, and so one text file, for each language.
    LanguagesJSONData languages;
    languages.Populate(bag);
    add(languages, languages);
    std::vector<const TSVData*> textSheets{&bag.GetTSVData(TextJSONData::LOCALIZATION_TEXT_SOURCE)};
    // Texts name colours by their ids; the texts the game reads carry the colours themselves.
    const std::optional<ColorCodeTable> colors = ReadColorTable(m_source);
    for (const auto& language : languages.GetData())
    {
        const TextJSONData texts(language, textSheets, colors.has_value() ? &*colors : nullptr);
        add(texts, texts);
    }

    const DataPipeline pipeline(m_source);
    const std::vector<AuthoredRecord> all = pipeline.CompileXML(sheetRecords);
    // Both checks take the merged list, so a document may refer to a sheet's definition and the
    // reverse. A duplicate throws first, in which case missing references show up only on the next
    // compile.
    DuplicateDefinitions::Check(all);
    DefinitionReferences::Check(all);
    std::vector<std::shared_ptr<NamedResource>> xmlRecords;
    for (const auto& authored : all)
    {
        // Sheet records are already in their importers' files, so only the remaining ones go into
        // the XML output. The comparison is by pointer, not by name.
        if (fromSheets.find(authored.record.get()) == fromSheets.end())
        {
            xmlRecords.push_back(authored.record);
        }
    }
    pack.emplace(std::string(XML_OUTPUT), Encode(xmlRecords, XML_OUTPUT));
    pack.emplace(std::string(JSON_FOLDER) + "XmlData.json", TextBytes(RecordsToJson(xmlRecords)));
    // Given the merged list rather than xmlRecords, so that a map may use a room from either
    // source.
    AddPremadeMaps(m_source / "Levels", all, pack);
    return pack;
}

CompileResult ContentCompiler::Run(const std::filesystem::path& output) const
{
    CompileResult result;
    LoggedErrors logged;
    Pack pack;
    try
    {
        pack = Compile();
    }
    catch (const ImportError& error)
    {
        // The logged messages go before the exception's text because some importers log each bad
        // row and then throw a summary that points back to them, as the condition importer does.
        result.errors = logged.Take();
        result.errors.emplace_back(error.what());
        return result;
    }
    // An error can be logged without anything being thrown. Those are collected here, and any one
    // of them ends the run before the output is touched.
    result.errors = logged.Take();
    if (!result.errors.empty())
    {
        return result;
    }
    try
    {
        WritePackAside(pack, output);
    }
    catch (const std::exception& error)
    {
        result.errors.emplace_back(
            fmt::format("{}: the pack could not be written: {}", output.generic_string(), error.what()));
        return result;
    }
    for (const auto& [name, bytes] : pack)
    {
        result.files.push_back(name);
    }
    result.succeeded = true;
    return result;
}

void WritePackAside(const ContentCompiler::Pack& pack, const std::filesystem::path& output)
{
    namespace fs = std::filesystem;
    // A path with a trailing separator has no file name, so its parent is taken: "out/" becomes
    // "out", and the siblings are "out.new" and "out.old". Appending to "out/" directly would put
    // them inside the folder being replaced.
    const fs::path target = output.has_filename() ? output : output.parent_path();
    const fs::path fresh = fs::path(target).concat(".new");
    const fs::path old = fs::path(target).concat(".old");
    // Clears what an interrupted run may have left, since stale files would otherwise be swapped
    // in with the new pack.
    fs::remove_all(fresh);
    fs::create_directories(fresh);
    for (const auto& [name, bytes] : pack)
    {
        const fs::path path = fresh / name;
        // Pack names can contain folders, such as "Json/XmlData.json", and opening a stream does
        // not create them.
        fs::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!stream)
        {
            throw std::runtime_error(fmt::format("{} could not be written", path.generic_string()));
        }
    }
    // A folder cannot be renamed onto one that has files in it, so an old backup has to go before
    // the current pack can take its name.
    fs::remove_all(old);
    // On the first compile there is no previous pack to move aside.
    if (fs::exists(target))
    {
        fs::rename(target, old);
    }
    fs::rename(fresh, target);
    // The previous pack is deleted only once the new one has its name; if the rename above throws,
    // it is still there under ".old".
    fs::remove_all(old);
}

} // namespace Core::Data
