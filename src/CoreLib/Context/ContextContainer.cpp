#include "CoreLib/Context/ContextContainer.h"

#include <cmath>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"

namespace Core
{

namespace
{
std::uint32_t SlotOf(StringId id, std::size_t mask)
{
    // Ids are hashes already, but similar names differ mostly in their high bits; spread them.
    return static_cast<std::uint32_t>((static_cast<std::uint32_t>(id) * 0x9E3779B1u) & mask);
}
} // namespace

ContextContainer::ContextContainer() : ContextContainer(nullptr) {}

ContextContainer::ContextContainer(ContextContainerPool* sharedPool) : m_sharedPool(sharedPool)
{
    m_ids.reserve(INITIAL_CAPACITY);
    m_values.reserve(INITIAL_CAPACITY);
}

ContextContainer::~ContextContainer()
{
    if (m_tether != nullptr)
    {
        m_tether->generation.fetch_add(1, std::memory_order_release);
    }
}

void ContextContainer::Set(StringId id, Value content)
{
    const std::ptrdiff_t position = FindPosition(id);
    if (position >= 0)
    {
        m_values[static_cast<std::size_t>(position)] = std::move(content);
        return;
    }
    Append(id, std::move(content));
}

void ContextContainer::Append(StringId id, Value&& content)
{
    m_values.push_back(std::move(content));
    try
    {
        m_ids.push_back(id);
    }
    catch (...)
    {
        m_values.pop_back();
        throw;
    }
    if (!m_index.empty() && m_ids.size() * 2 <= m_index.size())
    {
        IndexInsert(m_ids.size() - 1);
    }
    else if (!m_index.empty() || m_ids.size() > LINEAR_LIMIT)
    {
        RebuildIndex();
    }
}

std::ptrdiff_t ContextContainer::FindIndexed(StringId id) const
{
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = SlotOf(id, mask);; slot = (slot + 1) & mask)
    {
        const std::uint32_t entry = m_index[slot];
        if (entry == 0)
        {
            return -1;
        }
        if (m_ids[entry - 1] == id)
        {
            return static_cast<std::ptrdiff_t>(entry - 1);
        }
    }
}

void ContextContainer::IndexInsert(std::size_t position)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t slot = SlotOf(m_ids[position], mask);
    while (m_index[slot] != 0)
    {
        slot = (slot + 1) & mask;
    }
    m_index[slot] = static_cast<std::uint32_t>(position + 1);
}

void ContextContainer::RebuildIndex()
{
    if (m_ids.size() <= LINEAR_LIMIT)
    {
        m_index.clear();
        return;
    }
    std::size_t slots = 64;
    while (slots < m_ids.size() * 4)
    {
        slots *= 2;
    }
    m_index.assign(slots, 0);
    for (std::size_t position = 0; position < m_ids.size(); ++position)
    {
        IndexInsert(position);
    }
}

const Value& ContextContainer::At(StringId id) const
{
    const Value* stored = Find(id);
    if (stored == nullptr)
    {
        throw ContextKeyError(
            fmt::format("The context holds no entry under key {0} ({1})", StringExtensions::GetFromID(id), id));
    }
    return *stored;
}

bool ContextContainer::Remove(StringId id)
{
    const std::ptrdiff_t position = FindPosition(id);
    if (position < 0)
    {
        return false;
    }
    m_ids.erase(m_ids.begin() + position);
    m_values.erase(m_values.begin() + position);
    if (!m_index.empty())
    {
        RebuildIndex();
    }
    return true;
}

ContextHandle ContextContainer::CreateChild()
{
    return CreateChild(m_sharedPool);
}

ContextHandle ContextContainer::CreateChild(ContextContainerPool* sharedPool)
{
    std::unique_ptr<ContextContainer> child;
    if (m_sharedPool != nullptr)
    {
        child = m_sharedPool->Pop();
        if (child == nullptr)
        {
            // The figure is the stock the rules system starts with, whatever this pool's capacity.
            Debug::LogErrorF("Using a shared pool but had to create more ContextContainers, apparently {0} "
                             "initial wasn't enough",
                             32);
        }
    }
    else if (sharedPool != nullptr)
    {
        // Taken from the pool it will return to: creating one afresh here would grow that pool by one container
        // on every call, for as long as the process runs.
        child = sharedPool->Pop();
    }
    if (child == nullptr)
    {
        child = std::make_unique<ContextContainer>(sharedPool);
    }
    CopyTo(*child);
    return ContextHandle(std::move(child));
}

void ContextContainer::CopyTo(ContextContainer& target)
{
    if (&target == this)
    {
        return;
    }
    if (target.m_ids.empty())
    {
        // The common case, a fresh child: take the layout whole, index included. Assignment reuses the
        // target's storage, so a pooled container that has held this many entries before allocates nothing.
        target.m_ids = m_ids;
        target.m_values = m_values;
        if (!m_index.empty() || !target.m_index.empty())
        {
            target.m_index = m_index;
        }
    }
    else
    {
        for (std::size_t i = 0; i < m_ids.size(); ++i)
        {
            target.Set(m_ids[i], m_values[i]);
        }
    }
    target.SetParent(this);
}

void ContextContainer::SetParent(ContextContainer* parent)
{
    if (parent == nullptr)
    {
        // The tether is kept: the next child of the same parent then costs no reference-count traffic.
        m_parent = nullptr;
        return;
    }
    m_parent = parent;
    if (parent->m_tether == nullptr)
    {
        parent->m_tether = std::make_shared<Tether>();
    }
    if (m_parentTether != parent->m_tether)
    {
        m_parentTether = parent->m_tether;
    }
    m_parentGeneration = parent->m_tether->generation.load(std::memory_order_acquire);
}

void ContextContainer::Clear()
{
    m_values.clear();
    m_ids.clear();
    m_index.clear();
}

void ContextContainer::Dispose()
{
    Clear();
    SetParent(nullptr);
    // Only the thread that uses this container writes its generation, so no read-modify-write is needed.
    if (m_tether != nullptr)
    {
        m_tether->generation.store(m_tether->generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
}

double ContextContainer::CalculateValue(const IStatSource* originEntity, double value, std::string_view valueScaleKey,
                                        std::string_view scaleType, double scale) const
{
    double scaleTo = 1.0;
    if (!valueScaleKey.empty())
    {
        const StringId id = GetID(valueScaleKey);
        std::int32_t whole = 0;
        double real = 0.0;
        if (originEntity != nullptr && originEntity->HasStat(valueScaleKey))
        {
            scaleTo = static_cast<double>(originEntity->GetStat(valueScaleKey));
        }
        // A stored real is taken as an integer first, so it arrives rounded halves to even, as on the server.
        else if (TryGetValueAs<std::int32_t>(id, whole))
        {
            scaleTo = whole;
        }
        else if (TryGetValueAs<double>(id, real))
        {
            scaleTo = real;
        }
    }
    return CalculateValueDirect(value, scale, scaleTo, scaleType);
}

double ContextContainer::CalculateValueDirect(double value, double scale, double scaleTo, std::string_view scaleType)
{
    if (scaleType == "Linear")
    {
        return value * scale * (scaleTo - 1.0) + value;
    }
    if (scaleType == "Compound")
    {
        return std::pow(scale, scaleTo - 1.0) * value;
    }
    if (scaleType == "Additive")
    {
        // Not scale * (scaleTo - 1) + value: the data is balanced against this form, and the server agrees.
        return scale * scaleTo - 1.0 + value;
    }
    return value;
}

void ContextContainer::SetConstructionTrace(std::source_location where)
{
    Set("Construction", fmt::format("{0}:{1} in {2}", where.file_name(), where.line(), where.function_name()));
}

} // namespace Core
