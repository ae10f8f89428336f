#pragma once
/// The check of "BoostGroup.tsv" that every importer relies on when it reads
/// a boost group: a group that lists one boost twice would count it twice.
#include <string_view>

namespace Core::Data
{
class DataBag;

class BoostsJSONData
{
public:
    static constexpr std::string_view BOOST_GROUP_SOURCE = "BoostGroup.tsv";
    /// Named for the boosts' display packages, which the check does not read.
    static constexpr std::string_view BOOST_DISPLAY_PACKAGE_SOURCE = "BoostDisplayPackage.tsv";
    static constexpr std::string_view COLUMN_NAME = "Name";
    static constexpr std::string_view COLUMN_BOOST = "Boost";

    /// Logs every repeated pair of group and boost, then stops when there was one.
    static void ValidateBoostsData(DataBag& bag);

    /// Whether the last check found a repeated pair.
    static inline bool duplicateFound = false;
};

} // namespace Core::Data
