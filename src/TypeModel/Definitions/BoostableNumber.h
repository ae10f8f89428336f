#pragma once
/// A tunable number: a base value and the boosts that may modify it. A boost
/// map gives its effective value.
///
/// The boosts are named twice: `boostNames` as authored, `boostIds` as string
/// ids. Ids that came with the record win; when none came, the ids are those
/// of the names, worked out once when the record is completed (decoded,
/// imported or built by Named) and never while it is read.

#include <cstdint>
#include <string>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Containers/DataList.h"

namespace Core::Data
{

class BoostableNumber : public Core::Record
{
    QUARRIN_RECORD(BoostableNumber)

public:
    BoostableNumber() = default;
    explicit BoostableNumber(double number, std::vector<std::int32_t> ids = {});

    /// A number modified by the named boosts, with their ids resolved.
    static BoostableNumber Named(double number, std::vector<std::string> names);

    double value = 0.0;
    std::vector<std::int32_t> boostIds;
    DataList<std::string> boostNames;

    /// The ids of the boosts that apply: `boostIds` when it holds any, else the ids of `boostNames`. Use the
    /// answer at once: for names filled by hand and never completed it is worked out anew on every call.
    const std::vector<std::int32_t>& GetBoostIds() const;

    void AfterRead() override;

private:
    std::vector<std::int32_t> m_namedIds;
};

} // namespace Core::Data
