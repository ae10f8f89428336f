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
    return boostIds.empty() ? m_namedIds : boostIds;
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
