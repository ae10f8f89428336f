#include "CoreLib/Fields/XmlReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "CoreLib/Log/Debug.h"

namespace Core::Fields
{

XmlReadError::XmlReadError(std::string source, int line, const std::string& message)
    : std::runtime_error(fmt::format("{}({}): {}", source, line, message)), m_source(std::move(source)), m_line(line)
{
}

std::string_view ShortTypeName(const TypeInfo& type)
{
    const std::size_t dot = type.name.rfind('.');
    return dot == std::string_view::npos ? type.name : type.name.substr(dot + 1);
}

namespace
{

constexpr std::string_view KEY_ATTRIBUTE = "key";
constexpr std::string_view VALUE_ATTRIBUTE = "value";
constexpr std::string_view TYPE_ATTRIBUTE = "xsi:type";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsNamespaceAttribute(std::string_view name)
{
    return name == "xmlns" || name.starts_with("xmlns:") || name.starts_with("xsi:");
}

bool IsScalar(StorageKind kind)
{
    return kind != StorageKind::Record && kind != StorageKind::Shared && kind != StorageKind::Optional &&
           kind != StorageKind::List && kind != StorageKind::Map;
}

/// The scalar at the bottom of an optional, or null when the storage is not scalar at all.
const StorageType* ScalarOf(const StorageType& type)
{
    if (type.kind == StorageKind::Optional)
    {
        return ScalarOf(*type.element);
    }
    return IsScalar(type.kind) ? &type : nullptr;
}

/// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t daysSince1970 = era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
    return daysSince1970 + 719162;
}

/// One document being read: its text, its name and where its lines start.
class XmlWalker
{
public:
    XmlWalker(std::string_view text, std::string_view source) : m_text(text), m_source(source)
    {
        m_lineStarts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '\n')
            {
                m_lineStarts.push_back(i + 1);
            }
        }
    }

    /// Reads one scalar for another reader, whose line stands for every node.
    void ReadText(const StorageType& type, void* storage, std::string_view text, int line)
    {
        m_fixedLine = line;
        if (ScalarOf(type) != &type)
        {
            throw XmlReadError(m_source, line, "This member is not written as text");
        }
        ReadScalar(type, storage, text, pugi::xml_node());
    }

    void ReadDocument(Record& record, std::string_view rootElement)
    {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_buffer(m_text.data(), m_text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
        {
            throw XmlReadError(m_source, LineAt(static_cast<std::size_t>(parsed.offset)), parsed.description());
        }
        const pugi::xml_node root = document.document_element();
        const std::string_view expected = rootElement.empty() ? ShortTypeName(record.Type()) : rootElement;
        if (root.empty())
        {
            throw XmlReadError(m_source, 1, "The document has no root element");
        }
        if (expected != root.name())
        {
            Fail(root, fmt::format("The root element is '{}' where '{}' was expected", root.name(), expected));
        }
        ReadRecord(record, root, {});
    }

private:
    int LineAt(std::size_t offset) const
    {
        const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
        return static_cast<int>(next - m_lineStarts.begin());
    }

    int Line(const pugi::xml_node& node) const
    {
        if (m_fixedLine >= 0)
        {
            return m_fixedLine;
        }
        const std::ptrdiff_t offset = node.offset_debug();
        return offset < 0 ? 0 : LineAt(static_cast<std::size_t>(offset));
    }

    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const
    {
        throw XmlReadError(m_source, Line(node), message);
    }

    std::string Where(const pugi::xml_node& node) const { return fmt::format(" ({}:{})", m_source, Line(node)); }

    // -----------------------------------------------------------------------
    // Records.

    /// Counts the nesting of what is being read, so that a hostile document fails instead of exhausting the stack.
    class DepthScope
    {
    public:
        DepthScope(XmlWalker& walker, const pugi::xml_node& node) : m_walker(walker)
        {
            if (++m_walker.m_depth > MAX_DEPTH)
            {
                --m_walker.m_depth;
                m_walker.Fail(node, fmt::format("The document nests deeper than {} levels", MAX_DEPTH));
            }
        }
        ~DepthScope() { --m_walker.m_depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

    private:
        XmlWalker& m_walker;
    };

    void ReadRecord(Record& record, const pugi::xml_node& element, std::string_view ignoredAttribute)
    {
        const DepthScope depth(*this, element);
        const TypeInfo& type = record.Type();
        for (const pugi::xml_attribute& attribute : element.attributes())
        {
            const std::string_view name = attribute.name();
            if (IsNamespaceAttribute(name) || name == ignoredAttribute)
            {
                continue;
            }
            const FieldInfo* field = type.FindField(name);
            const StorageType* scalar = field != nullptr ? ScalarOf(*field->type) : nullptr;
            if (scalar == nullptr)
            {
                UnknownAttribute(record, name, element);
                continue;
            }
            void* storage = field->address(record);
            if (field->type->kind == StorageKind::Optional)
            {
                storage = Emplace(*field->type, storage);
            }
            ReadScalar(*scalar, storage, attribute.value(), element);
        }

        for (const pugi::xml_node& child : element.children())
        {
            switch (child.type())
            {
            case pugi::node_element:
                ReadChild(record, child);
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!Trim(child.value()).empty())
                {
                    UnknownNode(record, "#text", child);
                }
                break;
            default:
                break; // comments and processing instructions carry nothing
            }
        }
        record.AfterRead();
    }

    void ReadChild(Record& record, const pugi::xml_node& child)
    {
        const FieldInfo* field = record.Type().FindField(std::string_view(child.name()));
        if (field == nullptr)
        {
            UnknownElement(record, child);
            return;
        }
        void* storage = field->address(record);
        if (field->type->kind == StorageKind::List && field->Has(XML_UNWRAPPED))
        {
            ReadValue(*field->type->element, field->type->ops->append(storage), child);
            return;
        }
        ReadValue(*field->type, storage, child);
    }

    /// Reads a value of any storage from the element that holds it.
    void ReadValue(const StorageType& type, void* storage, const pugi::xml_node& element)
    {
        const DepthScope depth(*this, element);
        switch (type.kind)
        {
        case StorageKind::Record:
            return ReadRecord(*type.ops->record(storage), element, {});
        case StorageKind::Shared:
            return ReadShared(type, storage, element, {});
        case StorageKind::Optional:
            return ReadValue(*type.element, Emplace(type, storage), element);
        case StorageKind::List:
            for (const pugi::xml_node& item : element.children())
            {
                if (item.type() == pugi::node_element)
                {
                    ReadValue(*type.element, type.ops->append(storage), item);
                }
            }
            return;
        case StorageKind::Map:
            for (const pugi::xml_node& item : element.children())
            {
                if (item.type() == pugi::node_element)
                {
                    ReadMapItem(type, storage, item);
                }
            }
            return;
        default:
            return ReadScalar(type, storage, element.text().get(), element);
        }
    }

    void* Emplace(const StorageType& optional, void* storage) const
    {
        void* value = optional.ops->emplace(storage);
        return value;
    }

    void ReadShared(const StorageType& type, void* storage, const pugi::xml_node& element,
                    std::string_view ignoredAttribute)
    {
        const TypeInfo& concrete = ChooseType(type.record(), element);
        if (concrete.IsAbstract())
        {
            Fail(element, fmt::format("'{}' is abstract; name a concrete type with xsi:type", concrete.name));
        }
        std::shared_ptr<Record> record = concrete.create();
        ReadRecord(*record, element, ignoredAttribute);
        type.ops->setShared(storage, std::move(record));
    }

    const TypeInfo& ChooseType(const TypeInfo& declared, const pugi::xml_node& element) const
    {
        const pugi::xml_attribute attribute = element.attribute(TYPE_ATTRIBUTE.data());
        if (attribute.empty())
        {
            return declared;
        }
        const std::string_view wanted = attribute.value();
        if (const TypeInfo* found = FindSubtype(declared, wanted))
        {
            return *found;
        }
        Fail(element, fmt::format("'{}' is not a type that a '{}' may hold", wanted, declared.name));
    }

    static const TypeInfo* FindSubtype(const TypeInfo& type, std::string_view wanted)
    {
        if (type.name == wanted || ShortTypeName(type) == wanted)
        {
            return &type;
        }
        for (const IncludeInfo& include : type.includes)
        {
            if (const TypeInfo* found = FindSubtype(include.type(), wanted))
            {
                return found;
            }
        }
        return nullptr;
    }

    void ReadMapItem(const StorageType& type, void* storage, const pugi::xml_node& item)
    {
        const pugi::xml_attribute keyAttribute = item.attribute(KEY_ATTRIBUTE.data());
        if (keyAttribute.empty())
        {
            Fail(item, fmt::format("The dictionary item '{}' has no attribute 'key'", item.name()));
        }
        const std::unique_ptr<void, void (*)(void*)> key(type.ops->newKey(), type.ops->destroyKey);
        ReadScalar(*type.key, key.get(), keyAttribute.value(), item);
        void* value = type.ops->findOrInsert(storage, key.get());

        const StorageType& element = *type.element;
        if (element.kind == StorageKind::Record)
        {
            return ReadRecord(*element.ops->record(value), item, KEY_ATTRIBUTE);
        }
        if (element.kind == StorageKind::Shared)
        {
            return ReadShared(element, value, item, KEY_ATTRIBUTE);
        }
        if (const StorageType* scalar = ScalarOf(element))
        {
            if (element.kind == StorageKind::Optional)
            {
                value = Emplace(element, value);
            }
            const pugi::xml_attribute valueAttribute = item.attribute(VALUE_ATTRIBUTE.data());
            const char* text = valueAttribute.empty() ? item.text().get() : valueAttribute.value();
            return ReadScalar(*scalar, value, text, item);
        }
        ReadValue(element, value, item);
    }

    // -----------------------------------------------------------------------
    // Scalars.

    template <typename T>
    void ReadInteger(void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        const std::string_view trimmed = Trim(text);
        T value{};
        const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
        if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
        {
            Fail(node, fmt::format("'{}' is not a valid integer of {} bits", text, sizeof(T) * 8));
        }
        std::memcpy(storage, &value, sizeof(T));
    }

    template <typename T>
    void ReadReal(void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        const std::string_view trimmed = Trim(text);
        T value{};
        if (trimmed == "INF" || trimmed == "Infinity")
        {
            value = std::numeric_limits<T>::infinity();
        }
        else if (trimmed == "-INF" || trimmed == "-Infinity")
        {
            value = -std::numeric_limits<T>::infinity();
        }
        else if (trimmed == "NaN")
        {
            value = std::numeric_limits<T>::quiet_NaN();
        }
        else
        {
            const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
            if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
            {
                Fail(node, fmt::format("'{}' is not a valid number", text));
            }
        }
        *static_cast<T*>(storage) = value;
    }

    void ReadBool(void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        const std::string_view trimmed = Trim(text);
        if (trimmed == "true" || trimmed == "True" || trimmed == "1")
        {
            *static_cast<bool*>(storage) = true;
        }
        else if (trimmed == "false" || trimmed == "False" || trimmed == "0")
        {
            *static_cast<bool*>(storage) = false;
        }
        else
        {
            Fail(node, fmt::format("'{}' is not a valid flag", text));
        }
    }

    /// A value by name: one name, or names separated by blanks for flags, whose values are combined.
    static std::optional<std::int64_t> NamedEnum(const StorageType& type, std::string_view text)
    {
        if (type.enumNames == nullptr)
        {
            return std::nullopt;
        }
        const std::span<const EnumName> names = type.enumNames();
        std::int64_t value = 0;
        bool any = false;
        std::size_t at = 0;
        while (at < text.size())
        {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string_view word = text.substr(at, end - at);
            at = end + 1;
            if (word.empty())
            {
                continue;
            }
            const auto found =
                std::find_if(names.begin(), names.end(), [&](const EnumName& named) { return named.name == word; });
            if (found == names.end())
            {
                return std::nullopt;
            }
            value |= found->value;
            any = true;
        }
        return any ? std::optional<std::int64_t>(value) : std::nullopt;
    }

    void ReadEnum(const StorageType& type, void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        std::int64_t value = 0;
        if (const auto named = NamedEnum(type, Trim(text)))
        {
            value = *named;
        }
        else if (type.enumNames != nullptr && !Trim(text).empty() && Trim(text).find_first_of("-0123456789") != 0)
        {
            Fail(node, fmt::format("'{}' names no value of the enumeration", text));
        }
        else
        {
            ReadInteger<std::int64_t>(&value, text, node);
        }
        const int bits = type.size * 8;
        const bool fits =
            bits >= 64 || (value >= -(std::int64_t{1} << (bits - 1)) && value < (std::int64_t{1} << bits));
        if (!fits)
        {
            Fail(node, fmt::format("{} does not fit an enumeration of {} bits", value, bits));
        }
        // Little-endian: the low bytes of the value are the enumeration's own.
        std::memcpy(storage, &value, type.size);
    }

    void ReadBytes(void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        static constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::vector<std::uint8_t> bytes;
        std::uint32_t buffer = 0;
        int bitCount = 0;
        for (const char c : text)
        {
            if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            {
                continue;
            }
            const std::size_t digit = ALPHABET.find(c);
            if (digit == std::string_view::npos)
            {
                Fail(node, "The bytes are not valid base64");
            }
            buffer = (buffer << 6) | static_cast<std::uint32_t>(digit);
            bitCount += 6;
            if (bitCount >= 8)
            {
                bitCount -= 8;
                bytes.push_back(static_cast<std::uint8_t>((buffer >> bitCount) & 0xFF));
            }
        }
        *static_cast<RecordBytes*>(storage) = std::move(bytes);
    }

    /// ISO 8601: a date, optionally with a time, fraction of a second and "Z" or an offset from UTC.
    void ReadDateTime(void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        const std::string_view trimmed = Trim(text);
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        unsigned hour = 0;
        unsigned minute = 0;
        unsigned second = 0;
        std::int64_t fraction = 0;
        std::size_t used = 0;
        auto number = [&](std::size_t digits, auto& out) -> bool
        {
            if (used + digits > trimmed.size())
            {
                return false;
            }
            const auto [end, error] = std::from_chars(trimmed.data() + used, trimmed.data() + used + digits, out);
            if (error != std::errc() || end != trimmed.data() + used + digits)
            {
                return false;
            }
            used += digits;
            return true;
        };
        auto expect = [&](char c) -> bool
        {
            if (used < trimmed.size() && trimmed[used] == c)
            {
                ++used;
                return true;
            }
            return false;
        };
        bool ok = number(4, year) && expect('-') && number(2, month) && expect('-') && number(2, day);
        if (ok && expect('T'))
        {
            ok = number(2, hour) && expect(':') && number(2, minute) && expect(':') && number(2, second);
            if (ok && expect('.'))
            {
                std::int64_t scale = 1'000'000;
                while (used < trimmed.size() && trimmed[used] >= '0' && trimmed[used] <= '9')
                {
                    fraction += (trimmed[used] - '0') * scale;
                    scale /= 10;
                    ++used;
                }
            }
        }
        ok = ok && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 60;
        Core::DateTime value;
        std::int64_t offsetMinutes = 0;
        if (ok && used < trimmed.size())
        {
            if (expect('Z'))
            {
                value.kind = DateTimeKind::Utc;
            }
            else if (trimmed[used] == '+' || trimmed[used] == '-')
            {
                const int sign = trimmed[used] == '-' ? -1 : 1;
                ++used;
                unsigned offsetHours = 0;
                unsigned offsetMinute = 0;
                ok = number(2, offsetHours) && expect(':') && number(2, offsetMinute);
                offsetMinutes = sign * static_cast<std::int64_t>(offsetHours * 60 + offsetMinute);
                value.kind = DateTimeKind::Utc;
            }
            ok = ok && used == trimmed.size();
        }
        if (!ok)
        {
            Fail(node, fmt::format("'{}' is not a valid date and time", text));
        }
        const std::int64_t seconds =
            DaysFromCivil(year, month, day) * 86'400 + hour * 3'600 + minute * 60 + second - offsetMinutes * 60;
        value.ticks = seconds * DateTime::TICKS_PER_SECOND + fraction;
        *static_cast<Core::DateTime*>(storage) = value;
    }

    void ReadScalar(const StorageType& type, void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        switch (type.kind)
        {
        case StorageKind::Bool:
            return ReadBool(storage, text, node);
        case StorageKind::UInt8:
            return ReadInteger<std::uint8_t>(storage, text, node);
        case StorageKind::Int32:
            return ReadInteger<std::int32_t>(storage, text, node);
        case StorageKind::UInt32:
            return ReadInteger<std::uint32_t>(storage, text, node);
        case StorageKind::Int64:
            return ReadInteger<std::int64_t>(storage, text, node);
        case StorageKind::UInt64:
            return ReadInteger<std::uint64_t>(storage, text, node);
        case StorageKind::Float:
            return ReadReal<float>(storage, text, node);
        case StorageKind::Double:
            return ReadReal<double>(storage, text, node);
        case StorageKind::Text:
            static_cast<RecordText*>(storage)->Set(std::string(text));
            return;
        case StorageKind::String:
            *static_cast<std::string*>(storage) = std::string(text);
            return;
        case StorageKind::Bytes:
            return ReadBytes(storage, text, node);
        case StorageKind::DateTime:
            return ReadDateTime(storage, text, node);
        case StorageKind::Enum:
            return ReadEnum(type, storage, text, node);
        case StorageKind::Custom:
            if (type.custom->parse == nullptr || !type.custom->parse(storage, text))
            {
                Fail(node, fmt::format("'{}' is not a {}", text, type.custom->name));
            }
            return;
        default:
            Fail(node, "A value of this member cannot be written as text");
        }
    }

    // -----------------------------------------------------------------------
    // Content the table does not declare: logged and skipped.

    /// The name of a definition (a record with both "name" and "copyFrom"), or nothing for other records.
    static std::optional<std::string> RecordName(const Record& record)
    {
        const TypeInfo& type = record.Type();
        const FieldInfo* name = type.FindField("name");
        if (name == nullptr || type.FindField("copyFrom") == nullptr)
        {
            return std::nullopt;
        }
        return TextOf(*name, record);
    }

    static std::string TextOf(const FieldInfo& field, const Record& record)
    {
        if (field.type->kind == StorageKind::Text)
        {
            return static_cast<const RecordText*>(field.Address(record))->str();
        }
        if (field.type->kind == StorageKind::String)
        {
            return *static_cast<const std::string*>(field.Address(record));
        }
        return {};
    }

    void UnknownElement(const Record& record, const pugi::xml_node& element) const
    {
        if (const auto name = RecordName(record))
        {
            Debug::LogErrorF("Unknown element '{}' found in while deserializing '{}'{}", element.name(), *name,
                             Where(element));
            return;
        }
        Debug::LogErrorF("Unknown element found in {}{}", ShortTypeName(record.Type()), Where(element));
    }

    void UnknownAttribute(const Record& record, std::string_view attribute, const pugi::xml_node& element) const
    {
        if (const auto name = RecordName(record))
        {
            Debug::LogErrorF("Unknown attribute [{}] found in while deserializing '{}'{}", attribute, *name,
                             Where(element));
        }
        const std::size_t colon = attribute.find(':');
        const std::string_view localName = colon == std::string_view::npos ? attribute : attribute.substr(colon + 1);
        Debug::LogErrorF("Unknown attribute [{}] found in declaration [{}]{}", localName, ShortTypeName(record.Type()),
                         Where(element));
    }

    void UnknownNode(const Record& record, std::string_view nodeName, const pugi::xml_node& node) const
    {
        if (const auto name = RecordName(record))
        {
            const FieldInfo* copyFrom = record.Type().FindField("copyFrom");
            std::string source = TextOf(*copyFrom, record);
            Debug::LogErrorF("Unknown node [{}] found in while deserializing '{}' copyFrom {}{}", nodeName, *name,
                             source.empty() ? "null" : source, Where(node));
        }
        Debug::LogErrorF("Line[{}] Unknown node [{}] found in [{}] definition ({})", Line(node), nodeName,
                         ShortTypeName(record.Type()), m_source);
    }

    static constexpr int MAX_DEPTH = 256;

    std::string_view m_text;
    std::string m_source;
    std::vector<std::size_t> m_lineStarts;
    int m_depth = 0;
    int m_fixedLine = -1;
};

} // namespace

void ReadXml(Record& record, std::string_view text, std::string_view sourceName, std::string_view rootElement)
{
    XmlWalker(text, sourceName).ReadDocument(record, rootElement);
}

void ReadXmlText(const StorageType& type, void* storage, std::string_view text, std::string_view sourceName, int line)
{
    XmlWalker({}, sourceName).ReadText(type, storage, text, line);
}

void ReadXmlFile(Record& record, const std::filesystem::path& path, std::string_view rootElement)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        throw XmlReadError(path.string(), 0, "The file cannot be opened");
    }
    std::ostringstream text;
    text << file.rdbuf();
    ReadXml(record, text.str(), path.string(), rootElement);
}

} // namespace Core::Fields
