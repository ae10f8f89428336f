#include "CoreLib/Fields/JsonWalker.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"

namespace Core::Fields
{
namespace
{
using Json = nlohmann::ordered_json;

constexpr std::string_view BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        const std::size_t left = bytes.size() - i;
        std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
        chunk |= left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0;
        chunk |= left > 2 ? bytes[i + 2] : 0;
        out += BASE64[(chunk >> 18) & 63];
        out += BASE64[(chunk >> 12) & 63];
        out += left > 1 ? BASE64[(chunk >> 6) & 63] : '=';
        out += left > 2 ? BASE64[chunk & 63] : '=';
    }
    return out;
}

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yoe = year - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t EnumValue(const StorageType& type, const void* storage)
{
    // Narrow enumerations are written unsigned, wide ones signed, as their usual underlying types are.
    switch (type.size)
    {
    case 1:
        return *static_cast<const std::uint8_t*>(storage);
    case 2:
        return *static_cast<const std::uint16_t*>(storage);
    case 4:
    {
        std::int32_t value = 0;
        std::memcpy(&value, storage, 4);
        return value;
    }
    default:
    {
        std::int64_t value = 0;
        std::memcpy(&value, storage, 8);
        return value;
    }
    }
}

// ---------------------------------------------------------------------------
// Writing.

class Writer
{
public:
    explicit Writer(const JsonWriteOptions& options) : m_options(options) {}

    Json WriteRecord(const Record& record, const TypeInfo* declared) const
    {
        Json object = Json::object();
        const TypeInfo& type = record.Type();
        if (declared != nullptr && declared != &type)
        {
            object[std::string(JSON_TYPE_MEMBER)] = std::string(type.name);
        }
        WriteFields(object, type, record);
        return object;
    }

    Json WriteDynamic(const Value& value) const
    {
        switch (value.GetKind())
        {
        case Value::Kind::None:
            return nullptr;
        case Value::Kind::Bool:
            return *value.Get<bool>();
        case Value::Kind::Int32:
            return *value.Get<std::int32_t>();
        case Value::Kind::UInt32:
            return *value.Get<std::uint32_t>();
        case Value::Kind::Int64:
            return *value.Get<std::int64_t>();
        case Value::Kind::UInt64:
            return *value.Get<std::uint64_t>();
        case Value::Kind::Float:
        {
            float number = *value.Get<float>();
            return WriteValue(StorageOf<float>(), &number);
        }
        case Value::Kind::Double:
            return *value.Get<double>();
        case Value::Kind::Text:
            return *value.GetText();
        case Value::Kind::List:
        {
            Json array = Json::array();
            for (const Value& item : **value.GetList())
            {
                array.push_back(WriteDynamic(item));
            }
            return array;
        }
        case Value::Kind::Map:
        {
            Json object = Json::object();
            for (const auto& [key, item] : **value.GetMap())
            {
                object[key] = WriteDynamic(item);
            }
            return object;
        }
        case Value::Kind::Object:
        {
            const std::shared_ptr<Record> record = value.GetObject<Record>();
            if (record)
            {
                return WriteRecord(*record, nullptr);
            }
            if (*value.GetObjectBase() == nullptr)
            {
                return nullptr;
            }
            if (m_options.nameObjectsWithoutTable)
            {
                return std::string(value.TypeName());
            }
            throw JsonError(fmt::format("a {} has no field table to write", value.TypeName()));
        }
        }
        return nullptr;
    }

private:
    void WriteFields(Json& object, const TypeInfo& type, const Record& record) const
    {
        if (const TypeInfo* base = type.Base())
        {
            WriteFields(object, *base, record);
        }
        for (const FieldInfo& field : type.fields)
        {
            const std::string name(field.name);
            if (m_options.maskSecrets && field.Has(SECRET))
            {
                object[name] = std::string(SECRET_MASK);
                continue;
            }
            object[name] = WriteValue(*field.type, field.Address(record));
        }
    }

    Json WriteValue(const StorageType& type, const void* storage) const
    {
        auto* mutableStorage = const_cast<void*>(storage);
        switch (type.kind)
        {
        case StorageKind::Bool:
            return *static_cast<const bool*>(storage);
        case StorageKind::UInt8:
            return *static_cast<const std::uint8_t*>(storage);
        case StorageKind::Int32:
            return *static_cast<const std::int32_t*>(storage);
        case StorageKind::UInt32:
            return *static_cast<const std::uint32_t*>(storage);
        case StorageKind::Int64:
            return *static_cast<const std::int64_t*>(storage);
        case StorageKind::UInt64:
            return *static_cast<const std::uint64_t*>(storage);
        case StorageKind::Float:
        {
            // Through its shortest text, so 0.1f reads 0.1 and not its widened double.
            const float value = *static_cast<const float*>(storage);
            if (!std::isfinite(value))
            {
                return nullptr;
            }
            return std::stod(fmt::format("{}", value));
        }
        case StorageKind::Double:
            return *static_cast<const double*>(storage);
        case StorageKind::Text:
        {
            const auto& text = *static_cast<const RecordText*>(storage);
            return text.IsAbsent() ? Json(nullptr) : Json(text.str());
        }
        case StorageKind::String:
            return *static_cast<const std::string*>(storage);
        case StorageKind::Bytes:
        {
            const auto& bytes = *static_cast<const RecordBytes*>(storage);
            return bytes.has_value() ? Json(EncodeBase64(*bytes)) : Json(nullptr);
        }
        case StorageKind::DateTime:
        {
            const auto& date = *static_cast<const Core::DateTime*>(storage);
            return FormatDate(date, "o");
        }
        case StorageKind::Enum:
            return EnumValue(type, storage);
        case StorageKind::Record:
            return WriteRecord(*type.ops->record(mutableStorage), nullptr);
        case StorageKind::Shared:
        {
            const std::shared_ptr<Record> record = type.ops->getShared(storage);
            return record ? WriteRecord(*record, &type.record()) : Json(nullptr);
        }
        case StorageKind::Optional:
            return type.ops->has(storage) ? WriteValue(*type.element, type.ops->get(mutableStorage)) : Json(nullptr);
        case StorageKind::List:
        {
            Json array = Json::array();
            const std::size_t size = type.ops->size(storage);
            for (std::size_t i = 0; i < size; ++i)
            {
                array.push_back(WriteValue(*type.element, type.ops->at(mutableStorage, i)));
            }
            return array;
        }
        case StorageKind::Map:
        {
            Json object = Json::object();
            const std::size_t size = type.ops->size(storage);
            for (std::size_t i = 0; i < size; ++i)
            {
                const Json key = WriteValue(*type.key, type.ops->keyAt(storage, i));
                object[key.is_string() ? key.get<std::string>() : key.dump()] =
                    WriteValue(*type.element, type.ops->at(mutableStorage, i));
            }
            return object;
        }
        case StorageKind::Custom:
            // Engine members (vectors, scene references) are not carried by JSON.
            return nullptr;
        }
        return nullptr;
    }

    JsonWriteOptions m_options;
};

// ---------------------------------------------------------------------------
// Reading.

class Reader
{
public:
    void ReadRecord(Record& record, const Json& json, const std::string& path) const
    {
        if (!json.is_object())
        {
            Fail(path, "expected an object");
        }
        const TypeInfo& type = record.Type();
        for (const auto& [name, value] : json.items())
        {
            if (name == JSON_TYPE_MEMBER)
            {
                continue;
            }
            const FieldInfo* field = type.FindField(std::string_view(name));
            if (field == nullptr)
            {
                Debug::LogErrorF("{}: '{}' has no member '{}'; it is skipped", path, type.name, name);
                continue;
            }
            ReadValue(*field->type, field->address(record), value, Join(path, name));
        }
        record.AfterRead();
    }

    std::shared_ptr<Record> NewRecord(const TypeInfo& declared, const Json& json, const std::string& path) const
    {
        const TypeInfo* type = &declared;
        if (json.is_object() && json.contains(JSON_TYPE_MEMBER))
        {
            const Json& named = json[std::string(JSON_TYPE_MEMBER)];
            type = named.is_string() ? FindSubtype(declared, named.get<std::string>()) : nullptr;
            if (type == nullptr)
            {
                Fail(path, fmt::format("{} is not a type that a '{}' may hold", named.dump(), declared.name));
            }
        }
        if (type->IsAbstract())
        {
            Fail(path, fmt::format("'{}' is abstract and no \"$type\" names a concrete one", type->name));
        }
        std::shared_ptr<Record> record = type->create();
        ReadRecord(*record, json, path);
        return record;
    }

private:
    [[noreturn]] static void Fail(const std::string& path, std::string_view message)
    {
        throw JsonError(fmt::format("{}: {}", path.empty() ? "(root)" : path, message));
    }

    static std::string Join(const std::string& path, std::string_view member)
    {
        return path.empty() ? std::string(member) : fmt::format("{}.{}", path, member);
    }

    static const TypeInfo* FindSubtype(const TypeInfo& type, std::string_view wanted)
    {
        if (type.name == wanted)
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

    template <typename T>
    static void ReadInteger(void* storage, const Json& json, const std::string& path)
    {
        bool fits = false;
        if (json.is_number_unsigned())
        {
            const auto value = json.get<std::uint64_t>();
            fits = value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
        else if (json.is_number_integer())
        {
            const auto value = json.get<std::int64_t>();
            fits = value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   (value < 0 ||
                    static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
        }
        else
        {
            Fail(path, fmt::format("expected an integer, found {}", json.dump()));
        }
        if (!fits)
        {
            Fail(path, fmt::format("{} does not fit the member", json.dump()));
        }
        *static_cast<T*>(storage) = json.get<T>();
    }

    static double ReadReal(const Json& json, const std::string& path)
    {
        if (json.is_null())
        {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (!json.is_number())
        {
            Fail(path, fmt::format("expected a number, found {}", json.dump()));
        }
        return json.get<double>();
    }

    static const std::string& ReadString(const Json& json, const std::string& path)
    {
        if (!json.is_string())
        {
            Fail(path, fmt::format("expected a string, found {}", json.dump()));
        }
        return json.get_ref<const std::string&>();
    }

    static std::vector<std::uint8_t> DecodeBase64(std::string_view text, const std::string& path)
    {
        std::vector<std::uint8_t> bytes;
        std::uint32_t buffer = 0;
        int bits = 0;
        for (const char c : text)
        {
            if (c == '=')
            {
                break;
            }
            const std::size_t digit = BASE64.find(c);
            if (digit == std::string_view::npos)
            {
                Fail(path, "the bytes are not valid base64");
            }
            buffer = (buffer << 6) | static_cast<std::uint32_t>(digit);
            bits += 6;
            if (bits >= 8)
            {
                bits -= 8;
                bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
            }
        }
        return bytes;
    }

    /// "yyyy-MM-ddTHH:mm:ss[.fffffff][Z]", as the writer gives it.
    static Core::DateTime ParseDate(std::string_view text, const std::string& path)
    {
        std::size_t used = 0;
        const auto number = [&](std::size_t digits, auto& out)
        {
            if (used + digits > text.size() ||
                std::from_chars(text.data() + used, text.data() + used + digits, out).ptr !=
                    text.data() + used + digits)
            {
                Fail(path, fmt::format("'{}' is not a date and time", text));
            }
            used += digits;
        };
        const auto expect = [&](char c)
        {
            if (used >= text.size() || text[used] != c)
            {
                Fail(path, fmt::format("'{}' is not a date and time", text));
            }
            ++used;
        };
        std::int64_t year = 0;
        unsigned month = 0;
        unsigned day = 0;
        unsigned hour = 0;
        unsigned minute = 0;
        unsigned second = 0;
        number(4, year);
        expect('-');
        number(2, month);
        expect('-');
        number(2, day);
        expect('T');
        number(2, hour);
        expect(':');
        number(2, minute);
        expect(':');
        number(2, second);
        std::int64_t fraction = 0;
        if (used < text.size() && text[used] == '.')
        {
            ++used;
            std::int64_t scale = DateTime::TICKS_PER_SECOND / 10;
            while (used < text.size() && text[used] >= '0' && text[used] <= '9')
            {
                fraction += (text[used++] - '0') * scale;
                scale /= 10;
            }
        }
        Core::DateTime date;
        if (used < text.size() && text[used] == 'Z')
        {
            date.kind = DateTimeKind::Utc;
            ++used;
        }
        if (used != text.size() || year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
            minute > 59 || second > 59)
        {
            Fail(path, fmt::format("'{}' is not a date and time", text));
        }
        const std::int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1);
        date.ticks = days * DateTime::TICKS_PER_DAY +
                     (hour * 3600 + minute * 60 + second) * DateTime::TICKS_PER_SECOND + fraction;
        return date;
    }

    void ReadEnum(const StorageType& type, void* storage, const Json& json, const std::string& path) const
    {
        std::int64_t value = 0;
        ReadInteger<std::int64_t>(&value, json, path);
        const int bits = type.size * 8;
        if (bits < 64 && (value < -(std::int64_t{1} << (bits - 1)) || value >= (std::int64_t{1} << bits)))
        {
            Fail(path, fmt::format("{} does not fit an enumeration of {} bits", value, bits));
        }
        std::memcpy(storage, &value, type.size);
    }

    void ReadKey(const StorageType& type, void* key, const std::string& text, const std::string& path) const
    {
        if (type.kind == StorageKind::String || type.kind == StorageKind::Text)
        {
            return ReadValue(type, key, Json(text), path);
        }
        Json parsed;
        try
        {
            parsed = Json::parse(text);
        }
        catch (const Json::exception&)
        {
            Fail(path, fmt::format("'{}' is not a key of this map", text));
        }
        ReadValue(type, key, parsed, path);
    }

    void ReadValue(const StorageType& type, void* storage, const Json& json, const std::string& path) const
    {
        switch (type.kind)
        {
        case StorageKind::Bool:
            if (!json.is_boolean())
            {
                Fail(path, fmt::format("expected true or false, found {}", json.dump()));
            }
            *static_cast<bool*>(storage) = json.get<bool>();
            return;
        case StorageKind::UInt8:
            return ReadInteger<std::uint8_t>(storage, json, path);
        case StorageKind::Int32:
            return ReadInteger<std::int32_t>(storage, json, path);
        case StorageKind::UInt32:
            return ReadInteger<std::uint32_t>(storage, json, path);
        case StorageKind::Int64:
            return ReadInteger<std::int64_t>(storage, json, path);
        case StorageKind::UInt64:
            return ReadInteger<std::uint64_t>(storage, json, path);
        case StorageKind::Float:
            *static_cast<float*>(storage) = static_cast<float>(ReadReal(json, path));
            return;
        case StorageKind::Double:
            *static_cast<double*>(storage) = ReadReal(json, path);
            return;
        case StorageKind::Text:
            if (json.is_null())
            {
                static_cast<RecordText*>(storage)->Reset();
                return;
            }
            static_cast<RecordText*>(storage)->Set(ReadString(json, path));
            return;
        case StorageKind::String:
            *static_cast<std::string*>(storage) = ReadString(json, path);
            return;
        case StorageKind::Bytes:
            if (json.is_null())
            {
                static_cast<RecordBytes*>(storage)->reset();
                return;
            }
            *static_cast<RecordBytes*>(storage) = DecodeBase64(ReadString(json, path), path);
            return;
        case StorageKind::DateTime:
            *static_cast<Core::DateTime*>(storage) = ParseDate(ReadString(json, path), path);
            return;
        case StorageKind::Enum:
            return ReadEnum(type, storage, json, path);
        case StorageKind::Record:
            return ReadRecord(*type.ops->record(storage), json, path);
        case StorageKind::Shared:
            if (json.is_null())
            {
                type.ops->reset(storage);
                return;
            }
            type.ops->setShared(storage, NewRecord(type.record(), json, path));
            return;
        case StorageKind::Optional:
            if (json.is_null())
            {
                type.ops->reset(storage);
                return;
            }
            return ReadValue(*type.element, type.ops->emplace(storage), json, path);
        case StorageKind::List:
        {
            if (!json.is_array())
            {
                Fail(path, fmt::format("expected an array, found {}", json.dump()));
            }
            type.ops->clear(storage);
            std::size_t index = 0;
            for (const Json& item : json)
            {
                ReadValue(*type.element, type.ops->append(storage), item, fmt::format("{}[{}]", path, index++));
            }
            return;
        }
        case StorageKind::Map:
        {
            if (!json.is_object())
            {
                Fail(path, fmt::format("expected an object, found {}", json.dump()));
            }
            type.ops->clear(storage);
            for (const auto& [keyText, item] : json.items())
            {
                const std::string itemPath = fmt::format("{}[{}]", path, keyText);
                const std::unique_ptr<void, void (*)(void*)> key(type.ops->newKey(), type.ops->destroyKey);
                ReadKey(*type.key, key.get(), keyText, itemPath);
                ReadValue(*type.element, type.ops->findOrInsert(storage, key.get()), item, itemPath);
            }
            return;
        }
        case StorageKind::Custom:
            Fail(path, fmt::format("a {} has no JSON form", type.custom->name));
        }
    }
};

Json Parse(std::string_view text)
{
    try
    {
        return Json::parse(text);
    }
    catch (const Json::exception& error)
    {
        throw JsonError(fmt::format("malformed JSON: {}", error.what()));
    }
}
} // namespace

std::string WriteJson(const Record& record, const JsonWriteOptions& options)
{
    try
    {
        return Writer(options).WriteRecord(record, nullptr).dump(options.indent);
    }
    catch (const Json::exception& error)
    {
        throw JsonError(error.what());
    }
}

std::string WriteJson(const Value& value, const JsonWriteOptions& options)
{
    try
    {
        return Writer(options).WriteDynamic(value).dump(options.indent);
    }
    catch (const Json::exception& error)
    {
        throw JsonError(error.what());
    }
}

void ReadJson(Record& record, std::string_view text)
{
    Reader().ReadRecord(record, Parse(text), "");
}

std::shared_ptr<Record> ReadJson(std::string_view text, const TypeInfo& declared)
{
    return Reader().NewRecord(declared, Parse(text), "");
}

} // namespace Core::Fields
