// Writing records through their field tables (the rules are in Wire.h).

#include <array>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Fields/WirePlan.h"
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
    void Body(const TypeInfo& level, const Record& record) { Body(level, record, record.Type()); }

    /// The same for a record whose own table is `exact`.
    void Body(const TypeInfo& level, const Record& record, const TypeInfo& exact)
    {
        // A copy: what the include's body resolves may take the same slot.
        const Level resolved = Resolve(level, record, exact);
        if (resolved.include != nullptr)
        {
            m_out.Header(resolved.include->tag, WireType::Length);
            const std::size_t mark = m_out.BeginMessage();
            Body(resolved.include->type(), record, exact);
            m_out.EndMessage(mark);
        }
        const FieldOwner& owner = record;
        Run run{m_out.Cursor(), m_out.Limit()};
        for (const WirePlan::Step& step : resolved.plan->steps)
        {
            Step(step, step.Member(owner), run);
        }
        m_out.Commit(run.at);
    }

    /// Where a record's fields are being written: the output's cursor and the end of its room, kept in
    /// registers while the loop over the record's steps runs (see WireOutput::Cursor).
    struct Run
    {
        std::uint8_t* at;
        std::uint8_t* limit;
    };

    /// One member of a type's own fields, by the code its plan chose. Inlined into the loop over a record's
    /// steps, so that a field costs a jump on its code and no call; numbers, texts and bytes are written
    /// through the run's cursor, anything else through the output.
    [[gnu::always_inline]] void Step(const WirePlan::Step& step, const void* p, Run& run)
    {
        switch (step.op)
        {
        case WirePlan::Op::Int32:
        case WirePlan::Op::Int64:
        {
            // Both widths share one code, so that the jump on the code goes to one place for all of a
            // record's numbers and is foreseen. The width is told by the member's storage, not by the
            // code, which would let the compiler split the two again. An int32 travels sign-extended.
            const std::uint64_t value = step.type->kind == StorageKind::Int64
                                            ? std::uint64_t(*static_cast<const std::int64_t*>(p))
                                            : std::uint64_t(std::int64_t{*static_cast<const std::int32_t*>(p)});
            Varint(step, value, run);
            return;
        }
        case WirePlan::Op::Integer:
            Varint(step, WireScalar::Load(*step.type, p), run);
            return;
        case WirePlan::Op::Float:
            Fixed<float, std::uint32_t>(step, p, run);
            return;
        case WirePlan::Op::Double:
            Fixed<double, std::uint64_t>(step, p, run);
            return;
        case WirePlan::Op::Text:
        {
            const auto& text = *static_cast<const RecordText*>(p);
            if (text.IsAbsent() || ((step.flags & WIRE_SKIP_EMPTY_TEXT) != 0 && text.empty()))
            {
                return;
            }
            PayloadField(step, text.str().data(), text.str().size(), run);
            return;
        }
        case WirePlan::Op::String:
        {
            const auto& text = *static_cast<const std::string*>(p);
            if ((step.flags & WIRE_SKIP_EMPTY_TEXT) != 0 && text.empty())
            {
                return;
            }
            PayloadField(step, text.data(), text.size(), run);
            return;
        }
        case WirePlan::Op::Bytes:
        {
            const auto& bytes = *static_cast<const RecordBytes*>(p);
            if (!bytes.has_value())
            {
                return;
            }
            PayloadField(step, bytes->data(), bytes->size(), run);
            return;
        }
        case WirePlan::Op::SharedList:
            m_out.Commit(run.at);
            SharedList(step, p);
            run = {m_out.Cursor(), m_out.Limit()};
            return;
        case WirePlan::Op::List:
            if (step.type->ops->size(p) != 0)
            {
                m_out.Commit(run.at);
                Field(step.number, step.flags, *step.type, p);
                run = {m_out.Cursor(), m_out.Limit()};
            }
            return;
        case WirePlan::Op::Other:
            m_out.Commit(run.at);
            Field(step.number, step.flags, *step.type, p);
            run = {m_out.Cursor(), m_out.Limit()};
            return;
        }
    }

    /// A float or double member as its bits, skipped when it is zero (either sign) unless always written.
    template <typename Real, typename Bits>
    [[gnu::always_inline]] void Fixed(const WirePlan::Step& step, const void* p, Run& run)
    {
        static_assert(sizeof(Real) == sizeof(Bits));
        const Real value = *static_cast<const Real*>(p);
        if (value == Real{0} && (step.flags & ALWAYS_WRITE) == 0)
        {
            return;
        }
        Bits bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        MakeRoom(run, WireOutput::FIELD_ROOM);
        run.at = WireOutput::PutFixed(WireOutput::PutHeader(run.at, step.header, step.headerSize), bits);
    }

    [[gnu::always_inline]] void Varint(const WirePlan::Step& step, std::uint64_t value, Run& run)
    {
        if (value == 0 && (step.flags & ALWAYS_WRITE) == 0)
        {
            return;
        }
        MakeRoom(run, WireOutput::FIELD_ROOM);
        run.at = WireOutput::PutHeaderAndVarint(run.at, step.header, step.headerSize, value);
    }

    /// A length-delimited field of `count` bytes at `data`.
    [[gnu::always_inline]] void PayloadField(const WirePlan::Step& step, const void* data, std::size_t count, Run& run)
    {
        MakeRoom(run, WireOutput::FIELD_ROOM + count);
        run.at = WireOutput::PutHeaderAndBytes(run.at, step.header, step.headerSize, data, count);
    }

    /// Room for `count` bytes at the run's cursor; the buffer grows, and may move, when it lacks it.
    [[gnu::always_inline]] void MakeRoom(Run& run, std::size_t count)
    {
        if (std::size_t(run.limit - run.at) < count)
        {
            run = Grown(run.at, count);
        }
    }

    /// The run once the output has grown to hold `count` more bytes at `at`; kept out of the loop.
    [[gnu::noinline]] Run Grown(std::uint8_t* at, std::size_t count)
    {
        m_out.Commit(at);
        m_out.Reserve(count);
        return {m_out.Cursor(), m_out.Limit()};
    }

    /// A list of shared records: each item a message through the root of the declared item type.
    void SharedList(const WirePlan::Step& step, const void* p)
    {
        const StorageType& list = *step.type;
        const std::size_t size = list.ops->size(p);
        const StorageType& element = *list.element;
        const ContainerOps& item = *element.ops;
        const TypeInfo& declared = element.record();
        const TypeInfo& root = Wire::RootOf(declared);
        if (size == 0)
        {
            return;
        }
        // An item's record part lies at one distance from the item as the list's declared class holds it,
        // whatever the item's own class: it is measured on the first item, so that the items are reached
        // without a copy of their shared pointers.
        std::ptrdiff_t toRecord = 0;
        bool measured = false;
        // Every list is a vector, so its items lie one after another: each slot is reached from the first
        // by the stride between the first two, with no call of its own.
        char* const first = static_cast<char*>(list.ops->at(const_cast<void*>(p), 0));
        const std::ptrdiff_t stride = size > 1 ? static_cast<char*>(list.ops->at(const_cast<void*>(p), 1)) - first : 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            void* slot = first + std::ptrdiff_t(i) * stride;
            const char* held = static_cast<const char*>(item.get(slot));
            if (held == nullptr)
            {
                if ((step.flags & WIRE_SKIP_NULL_ITEMS) != 0)
                {
                    continue;
                }
                throw WireError(fmt::format("field {}: a list holds a null {}", step.number, declared.name));
            }
            if (!measured)
            {
                toRecord = reinterpret_cast<const char*>(item.getShared(slot).get()) - held;
                measured = true;
            }
            const Record& record = *reinterpret_cast<const Record*>(held + toRecord);
            m_out.Header(step.header, step.headerSize);
            const std::size_t mark = m_out.BeginMessage();
            Body(root, record, record.Type());
            m_out.EndMessage(mark);
        }
    }

    /// A record as a length-delimited message through the root of its declared type.
    void Message(std::uint32_t number, const TypeInfo& declared, const Record& record)
    {
        RootMessage(number, Wire::RootOf(declared), record);
    }

    /// The same with the root already found.
    void RootMessage(std::uint32_t number, const TypeInfo& root, const Record& record)
    {
        RootMessage(number, root, record, record.Type());
    }

    void RootMessage(std::uint32_t number, const TypeInfo& root, const Record& record, const TypeInfo& exact)
    {
        m_out.Header(number, WireType::Length);
        const std::size_t mark = m_out.BeginMessage();
        Body(root, record, exact);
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
    /// How a record of class `exact` is written at `level`: the include of its kind there, if any, and the
    /// plan of the level's own fields.
    struct Level
    {
        const TypeInfo* level = nullptr;
        const TypeInfo* exact = nullptr;
        const IncludeInfo* include = nullptr;
        const WirePlan::Plan* plan = nullptr;
    };

    /// The level for `record`, from the ones this writing met before: a message mostly holds records of a
    /// few kinds, each written through its own level and its root's, so the answer is kept by the pair.
    const Level& Resolve(const TypeInfo& level, const Record& record, const TypeInfo& exact)
    {
        const std::uintptr_t key =
            reinterpret_cast<std::uintptr_t>(&level) * 3 + reinterpret_cast<std::uintptr_t>(&exact);
        Level& slot = m_levels[(key * 0x9E3779B97F4A7C15u) >> (64 - LEVEL_SLOT_BITS)];
        if (slot.level == &level && slot.exact == &exact)
        {
            return slot;
        }
        // Which include carries the record depends only on its class: the first, in ascending tag order,
        // that the record is an instance of.
        const IncludeInfo* include = nullptr;
        for (const IncludeInfo& candidate : level.includes)
        {
            if (candidate.type().isInstance(record))
            {
                include = &candidate;
                break;
            }
        }
        if (include == nullptr && &exact != &level)
        {
            throw WireError(fmt::format("unexpected subtype {} where {} is written", exact.name, level.name));
        }
        slot = {&level, &exact, include, &WirePlan::Of(level, record)};
        return slot;
    }

    static constexpr int LEVEL_SLOT_BITS = 5;

    WireOutput& m_out;
    std::array<Level, std::size_t{1} << LEVEL_SLOT_BITS> m_levels{};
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
    // A file's items are mostly of one or two kinds: the root of the last kind is kept.
    const TypeInfo* kind = nullptr;
    const TypeInfo* root = nullptr;
    for (const std::shared_ptr<Record>& item : items)
    {
        if (!item)
        {
            throw WireError("a top-level list holds a null item");
        }
        const TypeInfo& exact = item->Type();
        if (&exact != kind)
        {
            kind = &exact;
            root = &RootOf(exact);
        }
        writer.RootMessage(1, *root, *item, exact);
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
