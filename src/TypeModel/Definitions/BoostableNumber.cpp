#include "TypeModel/Definitions/BoostableNumber.h"

#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(BoostableNumber, "Core.Data.BoostableNumber", void,
                      {Field<&BoostableNumber::value>("value", 1), Field<&BoostableNumber::boostIds>("boostIds", 2),
                       Field<&BoostableNumber::boostNames>("boostNames", 3)})

BoostableNumber::BoostableNumber(double number, std::vector<std::int32_t> ids) : value(number), boostIds(std::move(ids))
{
}

BoostableNumber BoostableNumber::Named(double number, std::vector<std::string> names)
{
    BoostableNumber result(number);
    result.boostNames.assign(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
    result.AfterRead();
    return result;
}

const std::vector<std::int32_t>& BoostableNumber::GetBoostIds() const
{
    if (!boostIds.empty())
    {
        return boostIds;
    }
    if (m_namedIds.size() == boostNames.size())
    {
        return m_namedIds;
    }
    // Names filled by hand and never completed: answer their ids without changing the record, which may be
    // read by several threads. The answer lasts until this thread asks again.
    thread_local std::vector<std::int32_t> unresolved;
    unresolved.clear();
    for (const std::string& name : boostNames)
    {
        unresolved.push_back(Core::GetID(name));
    }
    return unresolved;
}

void BoostableNumber::AfterRead()
{
    m_namedIds.clear();
    m_namedIds.reserve(boostNames.size());
    for (const std::string& name : boostNames)
    {
        m_namedIds.push_back(Core::GetID(name));
    }
}

} // namespace Core::Data
