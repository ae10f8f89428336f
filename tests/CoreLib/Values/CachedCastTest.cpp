#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoreLib/Values/CachedCast.h"
#include "CoreLib/Values/Object.h"

namespace Core
{
namespace
{

class IHealable
{
public:
    virtual ~IHealable() = default;
    virtual int Health() const = 0;
};

class Padding
{
public:
    virtual ~Padding() = default;
    long filler[3] = {};
};

// The interface at the start of the object, behind another base, and deeper down behind two.
class First : public Core::Object, public IHealable
{
public:
    int Health() const override { return 1; }
};

class Second : public Core::Object, public Padding, public IHealable
{
public:
    int Health() const override { return 2; }
};

class Third : public Second
{
public:
    int Health() const override { return 3; }
};

template <int N>
class Plain : public Core::Object
{
};

TEST(CachedCastTest, GivesWhatADynamicCastGivesAsTheClassesChange)
{
    std::vector<std::shared_ptr<Core::Object>> objects{
        std::make_shared<First>(),    std::make_shared<Second>(),   std::make_shared<Third>(),
        std::make_shared<Plain<0>>(), std::make_shared<Plain<1>>(), std::make_shared<Plain<2>>(),
        std::make_shared<Plain<3>>(), std::make_shared<Plain<4>>(), std::make_shared<Plain<5>>(),
        std::make_shared<Plain<6>>(), std::make_shared<Plain<7>>(), std::make_shared<Second>(),
    };
    // More classes than the cast remembers, met in turn three times over, so that every class is forgotten and
    // met again; the second Second is another object of a class already remembered.
    for (int round = 0; round < 3; ++round)
    {
        for (const auto& object : objects)
        {
            IHealable* const expected = dynamic_cast<IHealable*>(object.get());
            IHealable* const cast = CachedCast<IHealable>(object.get());
            ASSERT_EQ(cast, expected) << "round " << round;
            if (cast != nullptr)
            {
                EXPECT_EQ(cast->Health(), dynamic_cast<Third*>(object.get()) != nullptr    ? 3
                                          : dynamic_cast<Second*>(object.get()) != nullptr ? 2
                                                                                           : 1);
            }
        }
    }
    EXPECT_EQ(CachedCast<IHealable>(static_cast<Core::Object*>(nullptr)), nullptr);
}

} // namespace
} // namespace Core
