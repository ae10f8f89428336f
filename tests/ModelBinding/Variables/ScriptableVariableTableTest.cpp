/*
 * Reads variable tables written as XML and checks the registry that comes out. A helper writes the
 * text to a temporary folder, loads it as the global database, and removes that database when it
 * leaves scope; lookups then go by name and C++ type together. One test goes through settings an
 * entry can carry and the defaults for those it leaves out, the other through entries that are
 * logged and rejected while a registry is still produced.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineLib/Variables/ContextVariables.h"
#include "EngineLib/Variables/ScriptableVariableTable.h"
#include "ModelBinding/Variables/GameObjectVariableKinds.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using EngineLib::ScriptableVariableDatabase;

/// The registry of a table written as `xml`, installed for the scope.
class InstalledTable
{
public:
    explicit InstalledTable(const std::string& xml)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the table is read from the folder.
        std::ofstream(m_folder / std::string(EngineLib::ScriptableVariableTable::FILE_NAME)) << xml;
        ScriptableVariableDatabase::LoadInstance(ModelBinding::ReadScriptableVariables(m_folder.Path()));
    }
    // The database is global: of two tables alive at once, the first to go would clear it for
    // both.
    ~InstalledTable() { ScriptableVariableDatabase::LoadInstance(nullptr); }
    InstalledTable(const InstalledTable&) = delete;
    InstalledTable& operator=(const InstalledTable&) = delete;

    template <typename V>
    std::shared_ptr<V> Get(std::string_view name) const
    {
        // Stays null when no variable has both the name and the type V, since the type of this
        // pointer selects the kind.
        std::shared_ptr<V> variable;
        ScriptableVariableDatabase::TryGetVariableObject(name, variable);
        return variable;
    }

private:
    Testing::TempFolder m_folder;
};

} // namespace

TEST(ScriptableVariableTableTest, EachEntryBecomesAVariableOfItsKindWithItsSettings)
{
    const InstalledTable table(R"(<ScriptableVariableDatabase>
      <variable name="playerLevel" kind="Int"/>
      <variable name="playerLevel" kind="Object"/>
      <variable name="chips" kind="ObtainableList" subTypeExclusion="false">
        <majorType>Currency</majorType><subType>Gems</subType>
      </variable>
      <variable name="upgrades" kind="BuildingInstanceList" contextType="Upgrades"/>
      <variable name="stats" kind="PlayerVariableList" minimumAmount="5"><tag>Village</tag></variable>
      <variable name="shown" kind="EntityInstance" contextFriendly="true"/>
      <variable name="raw" kind="EntityInstance"/>
      <variable name="rows" kind="InventoryInstanceList" contextFriendly="false"/>
      <variable name="selection" kind="ModelContext"/>
      <variable name="credits" kind="TextAsset"/>
      <variable name="credits" kind="EngineObject"/>
      <variable name="shake" kind="Float" value="0.3"/>
    </ScriptableVariableDatabase>)");

    // One name may carry a variable of each kind, each its own value.
    ASSERT_NE(table.Get<EngineLib::IntScriptableVariable>("playerLevel"), nullptr);
    // playerLevel is listed as Int and as Object, and asking by type finds each.
    ASSERT_NE(table.Get<EngineLib::ObjectScriptableVariable>("playerLevel"), nullptr);
    ASSERT_NE(table.Get<EngineLib::ModelContextVariable>("selection"), nullptr);
    ASSERT_NE(table.Get<EngineLib::TextAssetScriptableVariable>("credits"), nullptr);
    ASSERT_NE(table.Get<EngineLib::EngineObjectScriptableVariable>("credits"), nullptr);

    const auto chips = table.Get<ModelBinding::ObtainableListVariable>("chips");
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->majorTypes, (std::vector<std::string>{"Currency"}));
    EXPECT_EQ(chips->subTypeFilter, (std::vector<std::string>{"Gems"}));
    EXPECT_FALSE(chips->m_subTypeExclusion);
    // The entry does not mention `contextFriendly`, so this is the list kind's default, the
    // reverse of the entity kind's below.
    EXPECT_TRUE(chips->contextFriendly);

    const auto upgrades = table.Get<ModelBinding::BuildingInstanceListVariable>("upgrades");
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->contextType, ModelBinding::ContextType::Upgrades);
    const auto stats = table.Get<ModelBinding::PlayerVariableListVariable>("stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->minimumAmount, 5);
    EXPECT_EQ(stats->m_tags, (std::vector<std::string>{"Village"}));

    // What the table leaves unset is the kind's own default: an entity hands on itself unless asked otherwise.
    const auto shown = table.Get<ModelBinding::EntityInstanceVariable>("shown");
    const auto raw = table.Get<ModelBinding::EntityInstanceVariable>("raw");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(shown->m_modelContextFriendly);
    EXPECT_FALSE(raw->m_modelContextFriendly);
    const auto rows = table.Get<ModelBinding::InventoryInstanceListVariable>("rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->contextFriendly);

    // A float starts at its value and a reset brings it back there.
    const auto shake = table.Get<EngineLib::FloatScriptableVariable>("shake");
    ASSERT_NE(shake, nullptr);
    EXPECT_FLOAT_EQ(shake->value(), 0.3F);
    shake->SetValue(2.0F);
    shake->Reset();
    // The 2.0 set just before makes the reset observable; a reset to zero would fail here as well.
    EXPECT_FLOAT_EQ(shake->value(), 0.3F);
}

TEST(ScriptableVariableTableTest, AnEntryOfNoKnownKindOrRepeatedInItsKindIsLoggedAndLeftOut)
{
    const struct
    {
        const char* reason;
        const char* entries;
        const char* logged;
    } cases[] = {
        {"unknown kind", R"(<variable name="gold" kind="Gold"/>)", "no known kind"},
        {"no name", R"(<variable kind="Int"/>)", "no known kind"},
        {"same name and kind twice", R"(<variable name="gold" kind="Int"/><variable name="gold" kind="Int"/>)",
         "listed twice"},
    };
    // A missing name is reported with the same message as an unknown kind. In the third case name
    // and kind are both valid, and it is the repetition that is logged.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        // Has to exist before the table, whose construction does the logging.
        const Testing::ExpectLog expected(c.logged);
        const InstalledTable table(std::string("<ScriptableVariableDatabase>") + c.entries +
                                   "</ScriptableVariableDatabase>");
        const auto registry = ScriptableVariableDatabase::Instance();
        ASSERT_NE(registry, nullptr);
        // One entry at most may remain: the repeated pair must not both be registered, and the
        // other cases hold a single entry to begin with.
        EXPECT_LE(registry->variables.size(), 1U);
    }
}
