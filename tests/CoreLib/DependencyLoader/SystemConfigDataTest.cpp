/*
 * Parses small configuration texts into a list of named functions with their dependencies, and
 * checks the lookups by name and the treatment of odd or broken input. The tests go through Load,
 * which hands a literal text to the parser as a stream, so they need no file on disk.
 */
#include "CoreLib/DependencyLoader/SystemConfigData.h"

#include <sstream>

#include <gtest/gtest.h>

#include "CoreLib/Fields/XmlReader.h"
#include "Support/LogExpectations.h"

namespace
{
using Core::Dependency::SystemConfigData;

std::shared_ptr<SystemConfigData> Load(const std::string& text)
{
    std::istringstream stream(text);
    return SystemConfigData::Load(stream, "SystemConfig.xml");
}

TEST(SystemConfigDataTest, ReadsEachFunctionWithItsDependenciesInFileOrder)
{
    const auto config = Load(R"(<SystemConfigData>
  <function name="InventoryManager.StartSystem">
    <dependency>CONNECT</dependency>
    <dependency>GameData.StartSystem</dependency>
  </function>
  <function name="CONNECT"/>
  <function name="InventoryManager.StartSystem"><dependency>ignored</dependency></function>
</SystemConfigData>)");

    // A repeated name stays in this list, so it can be longer than the number of distinct names.
    EXPECT_EQ(config->GetSystemIDs(),
              (std::vector<std::string>{"InventoryManager.StartSystem", "CONNECT", "InventoryManager.StartSystem"}));
    EXPECT_EQ(config->GetDependencies("InventoryManager.StartSystem"),
              (std::vector<std::string>{"CONNECT", "GameData.StartSystem"}))
        << "the first entry of a name wins";
    // A known function without dependencies gives an empty list and an unknown one gives nullopt,
    // so a caller can tell the two apart.
    EXPECT_EQ(config->GetDependencies("CONNECT"), std::vector<std::string>{});
    EXPECT_EQ(config->GetDependencies("Unknown"), std::nullopt);
    EXPECT_EQ(config->GetDataForSystem("Unknown"), nullptr);
}

TEST(SystemConfigDataTest, AnExtraAttributeIsLoggedAndTheEntryStillRead)
{
    Testing::ExpectLog attribute("Unknown attribute [priority] found in declaration [FunctionDependencies]");
    const auto config = Load(R"(<SystemConfigData><function name="A" priority="1">
<dependency>B</dependency></function></SystemConfigData>)");
    EXPECT_EQ(config->GetDependencies("A"), std::vector<std::string>{"B"});
}

TEST(SystemConfigDataTest, EmptyAndBrokenDocuments)
{
    EXPECT_TRUE(Load("<SystemConfigData/>")->functions.empty());
    // This text ends before its elements are closed; the next one is well formed but has a
    // different root element.
    EXPECT_THROW(Load("<SystemConfigData><function name='A'>"), Core::Fields::XmlReadError);
    EXPECT_THROW(Load("<Configuration/>"), Core::Fields::XmlReadError);
}

} // namespace
