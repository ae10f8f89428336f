/*
 * Walks the type lists of the data model and checks, for each type that has a base, how many of
 * the base's includes lead to it. It relies on the type descriptors alone and creates no
 * definitions.
 */
#include <gtest/gtest.h>

#include "TypeModel/Authoring/AuthoringTypes.h"
#include "TypeModel/Buildings/BuildingTypes.h"
#include "TypeModel/Definitions/DefinitionTypes.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Dungeons/DungeonTypes.h"
#include "TypeModel/Economy/EconomyTypes.h"
#include "TypeModel/Localisation/LocalisationTypes.h"
#include "TypeModel/Probability/ProbabilityTypes.h"
#include "TypeModel/Progression/ProgressionTypes.h"

namespace
{
using namespace Core::Fields;

// A definition kind that no include names cannot be written, and would only
// show up when some data file holding one fails to load.
TEST(DefinitionKindsTest, EveryDefinitionKindIsCarriedByTheIncludeOfItsBase)
{
    const std::span<const TypeGetter> LISTS[] = {
        Core::Data::DefinitionTypes(),   Core::Data::EconomyTypes(),   Core::Data::BuildingTypes(),
        Core::Data::ProgressionTypes(),  Core::Data::DungeonTypes(),   Core::Data::ProbabilityTypes(),
        Core::Data::LocalisationTypes(), Core::Data::AuthoringTypes(),
    };
    int checked = 0;
    for (const auto& list : LISTS)
    {
        for (const TypeGetter getter : list)
        {
            const TypeInfo& type = getter();
            const TypeInfo* base = type.Base();
            // A type without a base needs no include, so it is not counted as checked.
            if (base == nullptr)
            {
                continue;
            }
            SCOPED_TRACE(type.name);
            std::vector<std::uint32_t> tags;
            for (const IncludeInfo& include : base->includes)
            {
                // Descriptors are compared by address, which tells types apart even if their names
                // were equal.
                if (&include.type() == &type)
                {
                    tags.push_back(include.tag);
                }
            }
            // An empty list means the kind cannot be written; two tags would make its encoding
            // ambiguous.
            EXPECT_EQ(tags.size(), 1u);
            ++checked;
        }
    }
    // Keeps the test from passing without having compared anything, as it would if the lists were
    // empty.
    EXPECT_GT(checked, 0);
}

} // namespace
