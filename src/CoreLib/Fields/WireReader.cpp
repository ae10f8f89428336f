// Reading records through their field tables (the rules are in Wire.h).

#include <algorithm>

#include <fmt/format.h>

#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Fields/WirePlan.h"
#include "CoreLib/Fields/WireScalar.h"

namespace Core::Fields
{

namespace
{

/// The record a reader fills: one it was given, or one it created (and then owns).
struct Target
{
    Record* record = nullptr;
    std::shared_ptr<Record> owned;
};

/// Whether `record`, whose own table is `exact`, is of `type` or of a class derived from it.
bool IsA(const Record& record, const TypeInfo& exact, const TypeInfo& type)
{
    // The record's own table and its bases answer without a cast whenever the record is one; a class
    // that has no table of its own is left to the cast.
    for (const TypeInfo* level = &exact; level != nullptr; level = level->Base())
    {
        if (level == &type)
        {
            return true;
        }
    }
    return type.isInstance(record);
}

bool DerivesFrom(const TypeInfo& type, const TypeInfo& ancestor)
{
    for (const TypeInfo* t = type.Base(); t != nullptr; t = t->Base())
    {
        if (t == &ancestor)
        {
            return true;
        }
    }
    return false;
}

void Create(const TypeInfo& type, Target& target)
{
    if (type.IsAbstract())
    {
        throw WireError(fmt::format("cannot create {}: its include must come first", type.name));
    }
    target.owned = type.create();
    target.record = target.owned.get();
}

class Reader
{
public:
    /// Reads a message body as the reader of `level` does, into `target` or into a record it creates.
    static void Body(const TypeInfo& level, Target& target, WireInput& in)
    {
        if (level.includes.empty())
        {
            Fields(level, target, in);
            return;
        }
        const WirePlan::Plan& numbers = WirePlan::NumbersOf(level);
        const WirePlan::Plan* plan = nullptr;
        while (!in.AtEnd())
        {
            const FieldHeader header = in.ReadHeader();
            if (const IncludeInfo* include = numbers.FindInclude(header.number))
            {
                WireInput body = in.Nested(in.ReadMessage(header));
                Include(include->type(), target, body);
                continue;
            }
            if (target.record == nullptr)
            {
                Create(level, target);
            }
            // Measured on the first record at hand: a record that a later include puts in its place is of a
            // class derived from this level, with the level's members at the same places.
            if (plan == nullptr)
            {
                plan = &WirePlan::Of(level, *target.record);
            }
            OneField(*plan, *target.record, header, in);
        }
        if (target.record == nullptr)
        {
            Create(level, target);
        }
    }

    /// A record of a hierarchy read through the root of `declared`, starting from `target`.
    /// Returns the table of the record read.
    static const TypeInfo& Message(const TypeInfo& declared, Target& target, WireInput& in)
    {
        Body(Wire::RootOf(declared), target, in);
        const TypeInfo& exact = target.record->Type();
        if (!IsA(*target.record, exact, declared))
        {
            throw WireError(fmt::format("invalid cast: {} where {} is expected", exact.name, declared.name));
        }
        // Members that do not travel are worked out from those that did, once the whole
        // message is in; nested records were completed when their own messages ended.
        target.record->AfterRead();
        return exact;
    }

private:
    /// A body without includes: whether the record is made at its first field or before it
    /// makes no difference, so it is made first and the loop only reads fields.
    static void Fields(const TypeInfo& level, Target& target, WireInput& in)
    {
        if (target.record == nullptr)
        {
            Create(level, target);
        }
        Record& record = *target.record;
        FieldsOf(WirePlan::Of(level, record), record, in);
    }

    /// The fields of one body, read by `plan`. They nearly always come in the order the plan writes them,
    /// so the header of the step after the one last read is tried first; any other is looked up by number.
    static void FieldsOf(const WirePlan::Plan& plan, Record& record, WireInput& in)
    {
        const WirePlan::Step* const last = plan.steps.data() + plan.steps.size();
        const WirePlan::Step* expected = plan.steps.data();
        while (!in.AtEnd())
        {
            const WirePlan::Step* step = expected;
            FieldHeader header;
            if (step != last && step->readsItsNumber && in.TakeHeader(step->header, step->headerSize))
            {
                header = {step->number, static_cast<WireType>(step->header[0] & 7)};
            }
            else
            {
                header = in.ReadHeader();
                step = plan.FindStep(header.number);
                if (step == nullptr)
                {
                    in.Skip(header);
                    continue;
                }
            }
            expected = step + 1;
            ReadStep(*step, record, header, in);
        }
    }

    static void OneField(const WirePlan::Plan& plan, Record& record, const FieldHeader& header, WireInput& in)
    {
        const WirePlan::Step* step = plan.FindStep(header.number);
        if (step == nullptr)
        {
            in.Skip(header);
            return;
        }
        ReadStep(*step, record, header, in);
    }

    [[gnu::always_inline]] static void ReadStep(const WirePlan::Step& step, Record& record, const FieldHeader& header,
                                                WireInput& in)
    {
        FieldOwner& owner = record;
        void* member = step.Member(owner);
        switch (step.op)
        {
        case WirePlan::Op::Int32:
            if (header.type == WireType::Varint)
            {
                WireScalar::StoreChecked<std::int32_t>(member, std::int64_t(in.ReadVarintOfInt32()), header.number);
                return;
            }
            break;
        case WirePlan::Op::Int64:
            if (header.type == WireType::Varint)
            {
                *static_cast<std::int64_t*>(member) = std::int64_t(in.ReadVarint());
                return;
            }
            break;
        case WirePlan::Op::Text:
            static_cast<RecordText*>(member)->Set(std::string(Chars(Length(in, header))));
            return;
        case WirePlan::Op::String:
        {
            const std::string_view text = Chars(Length(in, header));
            static_cast<std::string*>(member)->assign(text.data(), text.size());
            return;
        }
        case WirePlan::Op::Bytes:
            AppendBytes(Length(in, header), *static_cast<RecordBytes*>(member));
            return;
        case WirePlan::Op::SharedList:
            SharedRun(step, in, header, member);
            return;
        default:
            break;
        }
        Field(in, header, step.flags, *step.type, member);
    }

    static void AppendBytes(std::span<const std::uint8_t> bytes, RecordBytes& member)
    {
        if (!member.has_value())
        {
            member.emplace(bytes.begin(), bytes.end());
            return;
        }
        member->insert(member->end(), bytes.begin(), bytes.end());
    }

    /// The bulk of every message, 64-bit and 32-bit integers as varints, read in the loop over
    /// the fields; false for any other member or wire type, which the call for the rest reads.
    static bool Integer(WireInput& in, const FieldHeader& header, const StorageType& type, void* p)
    {
        if (header.type != WireType::Varint)
        {
            return false;
        }
        if (type.kind == StorageKind::Int64)
        {
            *static_cast<std::int64_t*>(p) = std::int64_t(in.ReadVarint());
            return true;
        }
        if (type.kind == StorageKind::Int32)
        {
            WireScalar::StoreChecked<std::int32_t>(p, std::int64_t(in.ReadVarint()), header.number);
            return true;
        }
        return false;
    }

    static void Include(const TypeInfo& sub, Target& target, WireInput& body)
    {
        if (target.record == nullptr || IsA(*target.record, target.record->Type(), sub))
        {
            Body(sub, target, body);
            return;
        }
        if (!DerivesFrom(sub, target.record->Type()))
        {
            throw WireError(
                fmt::format("an include of {} meets a {} of an unrelated kind", sub.name, target.record->Type().name));
        }
        // The record read so far is of a class the subtype derives from: it moves into a
        // new record of the subtype by writing it out and reading the bytes back.
        Target moved;
        Create(sub, moved);
        const std::vector<std::uint8_t> bytes = Wire::Encode(*target.record);
        WireInput carried(bytes, body.Depth());
        Body(Wire::RootOf(sub), moved, carried);
        Body(sub, moved, body);
        target = std::move(moved);
    }

    static void Field(WireInput& in, const FieldHeader& header, std::uint32_t flags, const StorageType& type, void* p)
    {
        if (Integer(in, header, type, p))
        {
            return;
        }
        switch (type.kind)
        {
        case StorageKind::Text:
            static_cast<RecordText*>(p)->Set(std::string(Chars(Length(in, header))));
            return;
        case StorageKind::String:
            *static_cast<std::string*>(p) = std::string(Chars(Length(in, header)));
            return;
        case StorageKind::Bytes:
            AppendBytes(Length(in, header), *static_cast<RecordBytes*>(p));
            return;
        case StorageKind::DateTime:
            if (header.type == WireType::Fixed64)
            {
                *static_cast<DateTime*>(p) = DateTimeFromEpochTicks(std::int64_t(in.ReadFixed64()));
                return;
            }
            else
            {
                WireInput body = in.Nested(in.ReadMessage(header));
                *static_cast<DateTime*>(p) = ReadDateTimeBody(body);
                return;
            }
        case StorageKind::Record:
        {
            WireInput body = in.Nested(in.ReadMessage(header));
            Target target{type.ops->record(p), nullptr};
            Message(type.record(), target, body);
            if (target.owned)
            {
                throw WireError(fmt::format("a {} held by value cannot change its class", type.record().name));
            }
            return;
        }
        case StorageKind::Shared:
        {
            WireInput body = in.Nested(in.ReadMessage(header));
            Target target;
            if (type.ops->has(p))
            {
                target.owned = type.ops->getShared(p);
                target.record = target.owned.get();
            }
            const std::string_view readName = Message(type.record(), target, body).name;
            if (!type.ops->setShared(p, std::move(target.owned)))
            {
                throw WireError(fmt::format("invalid cast: {} where {} is expected", readName, type.record().name));
            }
            return;
        }
        case StorageKind::Optional:
            Field(in, header, flags, *type.element, type.ops->emplace(p));
            return;
        case StorageKind::List:
            List(in, header, flags, type, p);
            return;
        case StorageKind::Map:
        {
            WireInput body = in.Nested(Length(in, header));
            Entry(body, flags, type, p);
            return;
        }
        default:
            WireScalar::Read(in, header, type, p);
            return;
        }
    }

    /// Occurrences of a list of shared records that follow one another, each a new item read from scratch.
    /// The list grows as a vector does: a count of the items ahead, to size it once, costs more than the moves
    /// it saves.
    static void SharedRun(const WirePlan::Step& step, WireInput& in, const FieldHeader& header, void* list)
    {
        const StorageType& listType = *step.type;
        const TypeInfo& declared = listType.element->record();
        if (listType.ops->appendShared != nullptr && declared.includes.empty() && !declared.IsAbstract() &&
            &Wire::RootOf(declared) == &declared)
        {
            PlainItems(step, declared, in, header, list);
            return;
        }
        FieldHeader next = header;
        do
        {
            SharedItem(in, next, listType, list);
            next = {step.number, WireType::Length};
        } while (in.TakeHeader(step.header, step.headerSize));
    }

    /// The items of a run whose class no include can change: each is made as the declared type and read by
    /// the type's plan, found once for the run.
    static void PlainItems(const WirePlan::Step& step, const TypeInfo& declared, WireInput& in,
                           const FieldHeader& header, void* list)
    {
        const WirePlan::Plan* plan = nullptr;
        std::span<const std::uint8_t> bytes = in.ReadMessage(header);
        for (;;)
        {
            WireInput body = in.Nested(bytes);
            std::shared_ptr<Record> item = declared.create();
            if (plan == nullptr)
            {
                plan = &WirePlan::Of(declared, *item);
            }
            FieldsOf(*plan, *item, body);
            item->AfterRead();
            step.type->ops->appendShared(list, std::move(item));
            if (!in.TakeHeader(step.header, step.headerSize))
            {
                return;
            }
            bytes = in.ReadLength();
        }
    }

    /// One occurrence of a list of shared records: a new item, read from scratch.
    static void SharedItem(WireInput& in, const FieldHeader& header, const StorageType& list, void* p)
    {
        const StorageType& element = *list.element;
        void* slot = list.ops->append(p);
        WireInput body = in.Nested(in.ReadMessage(header));
        Target target;
        const std::string_view readName = Message(element.record(), target, body).name;
        if (!element.ops->setShared(slot, std::move(target.owned)))
        {
            throw WireError(fmt::format("invalid cast: {} where {} is expected", readName, element.record().name));
        }
    }

    static void List(WireInput& in, const FieldHeader& header, std::uint32_t flags, const StorageType& list, void* p)
    {
        const StorageType& element = *list.element;
        if (header.type == WireType::Length && WireScalar::IsScalar(element.kind))
        {
            // The packed form: the items back to back in one length-delimited field.
            WireInput packed(in.ReadLength(), in.Depth());
            const WireType itemType = element.kind == StorageKind::Float    ? WireType::Fixed32
                                      : element.kind == StorageKind::Double ? WireType::Fixed64
                                                                            : WireType::Varint;
            while (!packed.AtEnd())
            {
                WireScalar::Read(packed, FieldHeader{header.number, itemType}, element, list.ops->append(p));
            }
            return;
        }
        if (element.kind == StorageKind::List || element.kind == StorageKind::Map ||
            element.kind == StorageKind::Optional)
        {
            throw WireError(fmt::format("field {}: a list of lists or maps has no wire form", header.number));
        }
        Field(in, header, flags, element, list.ops->append(p));
    }

    /// One map entry {1 key, 2 value}. The key may follow the value, so it is found first.
    static void Entry(WireInput& in, std::uint32_t flags, const StorageType& map, void* p)
    {
        const StorageType& keyType = *map.key;
        const StorageType& valueType = *map.element;
        std::unique_ptr<void, void (*)(void*)> key(map.ops->newKey(), map.ops->destroyKey);
        bool hasKey = false;
        WireInput scan = in;
        while (!scan.AtEnd())
        {
            const FieldHeader header = scan.ReadHeader();
            if (header.number == 1)
            {
                Field(scan, header, flags, keyType, key.get());
                hasKey = true;
                continue;
            }
            scan.Skip(header);
        }

        const bool pairRecord = (flags & WIRE_PAIR_RECORD) != 0;
        const bool textKey = keyType.kind == StorageKind::String || keyType.kind == StorageKind::Text;
        if (pairRecord && textKey && !hasKey)
        {
            throw WireError("a map entry has no key");
        }
        // A valueless entry keeps its key with a zero or empty value, and a record value stays absent, so the
        // entry is written back as it came.
        const bool existed = map.ops->contains(p, key.get());
        if (existed && pairRecord)
        {
            throw WireError("a map entry repeats its key");
        }
        void* value = map.ops->findOrInsert(p, key.get());
        if (existed)
        {
            map.ops->resetValue(value);
        }
        while (!in.AtEnd())
        {
            const FieldHeader header = in.ReadHeader();
            if (header.number == 2)
            {
                Field(in, header, flags, valueType, value);
            }
            else
            {
                in.Skip(header);
            }
        }
    }

    static std::span<const std::uint8_t> Length(WireInput& in, const FieldHeader& header)
    {
        if (header.type != WireType::Length)
        {
            WireScalar::WrongType(header.number, header.type);
        }
        return in.ReadLength();
    }

    static std::string_view Chars(std::span<const std::uint8_t> bytes)
    {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
};

} // namespace

namespace Wire
{

std::shared_ptr<Record> Decode(const TypeInfo& requested, std::span<const std::uint8_t> bytes)
{
    WireInput in(bytes);
    Target target;
    Reader::Message(requested, target, in);
    return target.owned;
}

void DecodeInto(Record& record, std::span<const std::uint8_t> bytes)
{
    WireInput in(bytes);
    Target target{&record, nullptr};
    Reader::Message(record.Type(), target, in);
    if (target.owned)
    {
        throw WireError(fmt::format("a given {} cannot change its class", record.Type().name));
    }
}

std::vector<std::shared_ptr<Record>> DecodeList(const TypeInfo& element, std::span<const std::uint8_t> bytes)
{
    std::vector<std::shared_ptr<Record>> items;
    DecodeList(element, bytes, &items, [](void* list, std::shared_ptr<Record>&& item)
               { static_cast<std::vector<std::shared_ptr<Record>>*>(list)->push_back(std::move(item)); });
    return items;
}

void DecodeList(const TypeInfo& element, std::span<const std::uint8_t> bytes, void* list,
                void (*append)(void* list, std::shared_ptr<Record>&& item))
{
    WireInput in(bytes);
    while (!in.AtEnd())
    {
        const FieldHeader header = in.ReadHeader();
        if (header.number != 1)
        {
            in.Skip(header);
            continue;
        }
        WireInput body = in.Nested(in.ReadMessage(header));
        Target target;
        Reader::Message(element, target, body);
        append(list, std::move(target.owned));
    }
}

std::vector<std::string> DecodeStrings(std::span<const std::uint8_t> bytes)
{
    std::vector<std::string> items;
    WireInput in(bytes);
    while (!in.AtEnd())
    {
        const FieldHeader header = in.ReadHeader();
        if (header.number != 1)
        {
            in.Skip(header);
            continue;
        }
        if (header.type != WireType::Length)
        {
            WireScalar::WrongType(header.number, header.type);
        }
        const auto text = in.ReadLength();
        items.emplace_back(reinterpret_cast<const char*>(text.data()), text.size());
    }
    return items;
}

bool DecodeBool(std::span<const std::uint8_t> bytes)
{
    bool value = false;
    DecodeScalar(StorageOf<bool>(), bytes, &value);
    return value;
}

void DecodeScalar(const StorageType& type, std::span<const std::uint8_t> bytes, void* value)
{
    WireInput in(bytes);
    while (!in.AtEnd())
    {
        const FieldHeader header = in.ReadHeader();
        if (header.number == 1)
        {
            WireScalar::Read(in, header, type, value);
        }
        else
        {
            in.Skip(header);
        }
    }
}

} // namespace Wire

} // namespace Core::Fields
