#include "CoreLib/Fields/WirePlan.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "CoreLib/Fields/Wire.h"

namespace Core::Fields::WirePlan
{

namespace
{

// Field numbers up to this one are found by index; the few larger ones (version stamps of 100001) by a scan.
constexpr std::uint32_t INDEXED_NUMBERS = 4096;

Op OpOf(const StorageType& type)
{
    switch (type.kind)
    {
    case StorageKind::Int32:
        return Op::Int32;
    case StorageKind::Int64:
        return Op::Int64;
    case StorageKind::Bool:
    case StorageKind::UInt8:
    case StorageKind::UInt32:
    case StorageKind::UInt64:
    case StorageKind::Enum:
        return Op::Integer;
    case StorageKind::Float:
        return Op::Float;
    case StorageKind::Double:
        return Op::Double;
    case StorageKind::Text:
        return Op::Text;
    case StorageKind::String:
        return Op::String;
    case StorageKind::Bytes:
        return Op::Bytes;
    case StorageKind::List:
        return type.element->kind == StorageKind::Shared ? Op::SharedList : Op::List;
    default:
        return Op::Other;
    }
}

WireType WireTypeOf(Op op)
{
    switch (op)
    {
    case Op::Float:
        return WireType::Fixed32;
    case Op::Double:
        return WireType::Fixed64;
    case Op::Text:
    case Op::String:
    case Op::Bytes:
    case Op::SharedList:
    case Op::List:
    case Op::Other:
        return WireType::Length;
    default:
        return WireType::Varint;
    }
}

void Measure(Plan& plan, const FieldOwner& owner)
{
    for (Step& step : plan.steps)
    {
        step.offset = reinterpret_cast<const char*>(step.field->Address(owner)) - reinterpret_cast<const char*>(&owner);
    }
    plan.measured = true;
}

std::unique_ptr<Plan> Make(const TypeInfo& level)
{
    auto plan = std::make_unique<Plan>();
    plan->type = &level;
    std::uint32_t largest = 0;
    for (const FieldInfo& field : level.fields)
    {
        if (field.number == 0 || field.Has(NO_WIRE))
        {
            continue;
        }
        Step step;
        step.field = &field;
        step.type = field.type;
        step.number = field.number;
        step.flags = field.flags;
        step.op = OpOf(*field.type);
        std::uint64_t header = (std::uint64_t{field.number} << 3) | std::uint8_t(WireTypeOf(step.op));
        while (header >= 0x80)
        {
            step.header[step.headerSize++] = std::uint8_t(header | 0x80);
            header >>= 7;
        }
        step.header[step.headerSize++] = std::uint8_t(header);
        plan->steps.push_back(step);
        largest = std::max(largest, field.number);
    }
    for (const IncludeInfo& include : level.includes)
    {
        largest = std::max(largest, include.tag);
    }

    plan->m_byNumber.assign(std::min(largest, INDEXED_NUMBERS) + 1, 0);
    // Includes first, so that a field sharing an include's number is read as the include, as the root's
    // reader always has; among fields of one number the first one reads it.
    for (std::size_t i = 0; i < level.includes.size(); ++i)
    {
        const std::uint32_t tag = level.includes[i].tag;
        if (tag < plan->m_byNumber.size() && plan->m_byNumber[tag] == 0)
        {
            plan->m_byNumber[tag] = std::int16_t(-std::int32_t(i) - 1);
        }
    }
    for (std::size_t i = 0; i < plan->steps.size(); ++i)
    {
        const std::uint32_t number = plan->steps[i].number;
        if (number < plan->m_byNumber.size() && plan->m_byNumber[number] == 0)
        {
            plan->m_byNumber[number] = std::int16_t(i + 1);
        }
    }
    for (Step& step : plan->steps)
    {
        step.readsItsNumber = plan->FindStep(step.number) == &step;
    }
    return plan;
}

struct Made
{
    std::mutex lock;
    std::unordered_map<const TypeInfo*, std::unique_ptr<Plan>> plans;
};

Made& MadePlans()
{
    static Made made;
    return made;
}

// The plans a thread used last, by type; a record's plan is nearly always found here.
constexpr std::size_t CACHED_PLANS = 64;

struct Cached
{
    const TypeInfo* type = nullptr;
    const Plan* plan = nullptr;
};

} // namespace

const Step* Plan::FindStepBeyond(std::uint32_t number) const
{
    if (FindIncludeBeyond(number) != nullptr)
    {
        return nullptr;
    }
    for (const Step& step : steps)
    {
        if (step.number == number)
        {
            return &step;
        }
    }
    return nullptr;
}

const IncludeInfo* Plan::FindIncludeBeyond(std::uint32_t number) const
{
    for (const IncludeInfo& include : type->includes)
    {
        if (include.tag == number)
        {
            return &include;
        }
    }
    return nullptr;
}

namespace
{
/// The plan of a type, made on first use and then found through this thread's cache. A measured plan also
/// knows its fields' sizes, which takes an owner; each kind keeps a cache of its own, so a plan found for its
/// numbers alone never answers for a measured one.
template <bool MEASURED>
const Plan& CachedPlan(const TypeInfo& level, const FieldOwner* owner)
{
    thread_local std::array<Cached, CACHED_PLANS> cache{};
    Cached& slot = cache[(reinterpret_cast<std::uintptr_t>(&level) >> 4) % CACHED_PLANS];
    if (slot.type == &level)
    {
        return *slot.plan;
    }
    Made& made = MadePlans();
    const std::lock_guard guard(made.lock);
    std::unique_ptr<Plan>& plan = made.plans[&level];
    if (!plan)
    {
        plan = Make(level);
    }
    if constexpr (MEASURED)
    {
        if (!plan->measured)
        {
            Measure(*plan, *owner);
        }
    }
    slot = {&level, plan.get()};
    return *plan;
}
} // namespace

const Plan& Of(const TypeInfo& level, const FieldOwner& owner)
{
    return CachedPlan<true>(level, &owner);
}

const Plan& NumbersOf(const TypeInfo& level)
{
    return CachedPlan<false>(level, nullptr);
}

} // namespace Core::Fields::WirePlan
