// Writing records through their field tables (the rules are in Wire.h).

#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Fields/WireScalar.h"

namespace Core::Fields
{

namespace
{

class Writer
{
public:
    explicit Writer(WireOutput& out) : m_out(out) {}

    /// The body of `record` as the writer of `level` produces it: the include of its kind
    /// first when `level` lists subtypes, then the fields of `level` itself.
    void Body(const TypeInfo& level, const Record& record)
    {
        const IncludeInfo* include = level.includes.empty() ? nullptr : IncludeOf(level, record);
        if (include != nullptr)
        {
            m_out.Header(include->tag, WireType::Length);
            const std::size_t mark = m_out.BeginMessage();
            Body(include->type(), record);
            m_out.EndMessage(mark);
        }
        else if (&record.Type() != &level)
        {
            throw WireError(fmt::format("unexpected subtype {} where {} is written", record.Type().name, level.name));
        }
        for (const FieldInfo& field : level.fields)
        {
            if (field.number == 0 || field.Has(NO_WIRE))
            {
                continue;
            }
            const void* member = field.Address(record);
            if (!Integer(field.number, field.flags, *field.type, member))
            {
                Field(field.number, field.flags, *field.type, member);
            }
        }
    }

    /// A record as a length-delimited message through the root of its declared type.
    void Message(std::uint32_t number, const TypeInfo& declared, const Record& record)
    {
        m_out.Header(number, WireType::Length);
        const std::size_t mark = m_out.BeginMessage();
        Body(Wire::RootOf(declared), record);
        m_out.EndMessage(mark);
    }

    /// One member under `number`, skipped when the zero or absence test says so.
    void Field(std::uint32_t number, std::uint32_t flags, const StorageType& type, const void* p)
    {
        if (Integer(number, flags, type, p))
        {
            return;
        }
        switch (type.kind)
        {
        case StorageKind::Text:
        {
            const auto& text = *static_cast<const RecordText*>(p);
            if (text.IsAbsent() || ((flags & WIRE_SKIP_EMPTY_TEXT) != 0 && text.empty()))
            {
                return;
            }
            m_out.Header(number, WireType::Length);
            m_out.Bytes(text.str());
            return;
        }
        case StorageKind::String:
        {
            const auto& text = *static_cast<const std::string*>(p);
            if ((flags & WIRE_SKIP_EMPTY_TEXT) != 0 && text.empty())
            {
                return;
            }
            m_out.Header(number, WireType::Length);
            m_out.Bytes(text);
            return;
        }
        case StorageKind::Bytes:
        {
            const auto& bytes = *static_cast<const RecordBytes*>(p);
            if (!bytes.has_value())
            {
                return;
            }
            m_out.Header(number, WireType::Length);
            m_out.Bytes(bytes->data(), bytes->size());
            return;
        }
        case StorageKind::DateTime:
        {
            m_out.Header(number, WireType::Length);
            const std::size_t mark = m_out.BeginMessage();
            WriteDateTimeBody(m_out, *static_cast<const DateTime*>(p));
            m_out.EndMessage(mark);
            return;
        }
        case StorageKind::Record:
            Message(number, type.record(), *type.ops->record(const_cast<void*>(p)));
            return;
        case StorageKind::Shared:
        {
            const std::shared_ptr<Record> record = type.ops->getShared(p);
            if (record)
            {
                Message(number, type.record(), *record);
            }
            return;
        }
        case StorageKind::Optional:
            if (type.ops->has(p))
            {
                Item(number, flags, *type.element, type.ops->get(const_cast<void*>(p)));
            }
            return;
        case StorageKind::List:
        {
            const std::size_t size = type.ops->size(p);
            for (std::size_t i = 0; i < size; ++i)
            {
                Item(number, flags, *type.element, type.ops->at(const_cast<void*>(p), i));
            }
            return;
        }
        case StorageKind::Map:
        {
            const std::size_t size = type.ops->size(p);
            for (std::size_t i = 0; i < size; ++i)
            {
                m_out.Header(number, WireType::Length);
                const std::size_t mark = m_out.BeginMessage();
                Entry(flags, type, type.ops->keyAt(p, i), type.ops->at(const_cast<void*>(p), i));
                m_out.EndMessage(mark);
            }
            return;
        }
        case StorageKind::Float:
        case StorageKind::Double:
            if ((flags & ALWAYS_WRITE) == 0 && WireScalar::IsZero(type, p))
            {
                return;
            }
            WireScalar::Write(m_out, number, type, p);
            return;
        default:
        {
            // Integers, enums and flags: one load, tested against zero and written as a varint.
            const std::uint64_t value = WireScalar::Load(type, p);
            if (value == 0 && (flags & ALWAYS_WRITE) == 0)
            {
                return;
            }
            m_out.Header(number, WireType::Varint);
            m_out.Varint(value);
            return;
        }
        }
    }

    /// The bulk of every message, 64-bit and 32-bit integers, written as varints unless zero; false
    /// for members of other kinds. Tried in the loop over a table's fields, before the call for the rest.
    [[gnu::always_inline]] bool Integer(std::uint32_t number, std::uint32_t flags, const StorageType& type,
                                        const void* p)
    {
        if (type.kind != StorageKind::Int64 && type.kind != StorageKind::Int32)
        {
            return false;
        }
        const std::uint64_t value = type.kind == StorageKind::Int64
                                        ? std::uint64_t(*static_cast<const std::int64_t*>(p))
                                        : std::uint64_t(std::int64_t{*static_cast<const std::int32_t*>(p)});
        if (value != 0 || (flags & ALWAYS_WRITE) != 0)
        {
            m_out.Header(number, WireType::Varint);
            m_out.Varint(value);
        }
        return true;
    }

    /// A list item or a present optional: written whatever its value, but never absent.
    void Item(std::uint32_t number, std::uint32_t flags, const StorageType& type, const void* p)
    {
        switch (type.kind)
        {
        case StorageKind::Text:
            if (static_cast<const RecordText*>(p)->IsAbsent())
            {
                throw WireError(fmt::format("field {}: a list holds a null text", number));
            }
            break;
        case StorageKind::Shared:
            if (!type.ops->has(p))
            {
                if ((flags & WIRE_SKIP_NULL_ITEMS) != 0)
                {
                    return;
                }
                throw WireError(fmt::format("field {}: a list holds a null {}", number, type.record().name));
            }
            break;
        case StorageKind::List:
        case StorageKind::Map:
        case StorageKind::Optional:
            throw WireError(fmt::format("field {}: a list of lists or maps has no wire form", number));
        default:
            break;
        }
        Field(number, flags | ALWAYS_WRITE, type, p);
    }

    /// The fields of one map entry: 1 the key, 2 the value.
    void Entry(std::uint32_t flags, const StorageType& map, const void* key, const void* value)
    {
        const std::uint32_t scalarFlags =
            (flags & WIRE_PAIR_RECORD) != 0 ? flags | ALWAYS_WRITE : flags & ~ALWAYS_WRITE;
        Member(1, flags, scalarFlags, *map.key, key);
        Member(2, flags, scalarFlags, *map.element, value);
    }

    void Member(std::uint32_t number, std::uint32_t flags, std::uint32_t scalarFlags, const StorageType& type,
                const void* p)
    {
        Field(number, WireScalar::IsScalar(type.kind) ? scalarFlags : flags & ~ALWAYS_WRITE, type, p);
    }

private:
    /// The first include of `level` that `record` is an instance of, or null. Which one it is
    /// depends only on the record's class, so the list is tried once per level and class in a
    /// writing and the answer kept.
    const IncludeInfo* IncludeOf(const TypeInfo& level, const Record& record)
    {
        const std::type_info& exact = typeid(record);
        for (const Resolved& resolved : m_resolved)
        {
            if (resolved.level == &level && *resolved.exact == exact)
            {
                return resolved.include;
            }
        }
        const IncludeInfo* include = nullptr;
        for (const IncludeInfo& candidate : level.includes)
        {
            if (candidate.type().isInstance(record))
            {
                include = &candidate;
                break;
            }
        }
        m_resolved.push_back({&level, &exact, include});
        return include;
    }

    struct Resolved
    {
        const TypeInfo* level;
        const std::type_info* exact;
        const IncludeInfo* include;
    };

    WireOutput& m_out;
    std::vector<Resolved> m_resolved;
};

} // namespace

namespace Wire
{

const TypeInfo& RootOf(const TypeInfo& type)
{
    const TypeInfo* root = &type;
    while (root->Base() != nullptr)
    {
        root = root->Base();
    }
    return *root;
}

std::vector<std::uint8_t> Encode(const Record& record)
{
    WireOutput out;
    Writer(out).Body(RootOf(record.Type()), record);
    return out.Take();
}

std::vector<std::uint8_t> EncodeList(std::span<const std::shared_ptr<Record>> items)
{
    WireOutput out;
    Writer writer(out);
    for (const std::shared_ptr<Record>& item : items)
    {
        if (!item)
        {
            throw WireError("a top-level list holds a null item");
        }
        writer.Message(1, item->Type(), *item);
    }
    return out.Take();
}

std::vector<std::uint8_t> EncodeStrings(std::span<const std::string> items)
{
    WireOutput out;
    for (const std::string& item : items)
    {
        out.Header(1, WireType::Length);
        out.Bytes(item);
    }
    return out.Take();
}

std::vector<std::uint8_t> EncodeEnum(const StorageType& type, const void* value)
{
    if (type.kind != StorageKind::Enum)
    {
        throw WireError("only an enumeration travels as a top-level value");
    }
    WireOutput out;
    WireScalar::Write(out, 1, type, value);
    return out.Take();
}

std::vector<std::uint8_t> EncodeBool(bool value)
{
    WireOutput out;
    if (value)
    {
        out.Header(1, WireType::Varint);
        out.Varint(1);
    }
    return out.Take();
}

} // namespace Wire

} // namespace Core::Fields
