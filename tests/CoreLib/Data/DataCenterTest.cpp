/*
 * Tests the store that publishes data objects under an interface while their owner keeps a
 * reference to the concrete type. CreateData makes the pair, RetrieveData finds the published
 * half, and ChangeReference swaps the target for both. The last test uses a DataRef alone to fix
 * the order of swap and notification.
 */
#include "CoreLib/Data/DataCenter.h"

#include <gtest/gtest.h>

namespace
{
using Core::DataCenter;
using Core::DataRef;

class IShopSessionData
{
    QUARRIN_SYSTEM_NAME(IShopSessionData, "Test.IShopSessionData")

public:
    virtual ~IShopSessionData() = default;
    virtual int Coins() const = 0;
};

namespace Other
{
// Has the same short name as the interface above but is a different type, so that the two compete
// for one entry.
class IShopSessionData
{
    QUARRIN_SYSTEM_NAME(IShopSessionData, "Other.IShopSessionData")

public:
    virtual ~IShopSessionData() = default;
};
} // namespace Other

// Implements both interfaces, so one class can be published under either.
struct InternalShopSessionData : IShopSessionData, Other::IShopSessionData
{
    explicit InternalShopSessionData(int coins) : coins(coins) {}
    int Coins() const override { return coins; }
    int coins;
};

TEST(DataCenterTest, BothReferencesFollowASwap)
{
    DataCenter center;
    std::shared_ptr<DataRef<IShopSessionData>> published;
    // The published half comes back through the second argument; the returned half exposes the
    // concrete type, which is why coins can be read directly below.
    auto owned = center.CreateData<IShopSessionData>(std::make_shared<InternalShopSessionData>(3), published);
    EXPECT_EQ(center.RetrieveData<IShopSessionData>(), published);
    EXPECT_EQ(published->Ref()->Coins(), 3);

    int swaps = 0;
    published->SubscribeSwapped([&] { ++swaps; });
    const std::shared_ptr<IShopSessionData> kept = published->Ref();
    center.ChangeReference<IShopSessionData>(std::make_shared<InternalShopSessionData>(9));
    EXPECT_EQ(published->Ref()->Coins(), 9);
    EXPECT_EQ(owned->Ref()->coins, 9);
    EXPECT_EQ(kept->Coins(), 3) << "a holder of the old target still reads it whole";
    // The change above raised the first swap and this one, to the target already held, raises the
    // second.
    published->SwapReference(published->Ref());
    EXPECT_EQ(swaps, 2) << "a swap to the same target still raises";
}

TEST(DataCenterTest, InterfacesShareAnEntryByShortName)
{
    DataCenter center;
    EXPECT_EQ(center.RetrieveData<IShopSessionData>(), nullptr);
    center.ChangeReference<IShopSessionData>(std::make_shared<InternalShopSessionData>(1)) /* nothing created */;

    auto first = center.CreateData<IShopSessionData>(std::make_shared<InternalShopSessionData>(1));
    auto second = center.CreateData<Other::IShopSessionData>(std::make_shared<InternalShopSessionData>(2));
    EXPECT_EQ(center.RetrieveData<IShopSessionData>(), nullptr) << "the later pair replaced the earlier one";
    EXPECT_NE(center.RetrieveData<Other::IShopSessionData>(), nullptr);
    EXPECT_EQ(first->Ref()->coins, 1) << "the first owner keeps its own reference";
}

TEST(DataCenterTest, AFailingSwapListenerFailsIntoTheCallerAfterTheSwap)
{
    DataRef<int> reference(std::make_shared<int>(1));
    int later = 0;
    reference.SubscribeSwapped([] { throw std::runtime_error("listener"); });
    reference.SubscribeSwapped([&] { ++later; });
    EXPECT_THROW(reference.SwapReference(std::make_shared<int>(2)), std::runtime_error);
    // Listeners run after the target is replaced, so the new value 2 stays despite the exception.
    // They run in order of subscription, and the throw keeps the second from being called.
    EXPECT_EQ(*reference.Ref(), 2);
    EXPECT_EQ(later, 0);

    const std::shared_ptr<int> target = reference;
    EXPECT_EQ(target, reference.Ref()) << "the reference stands for its target";
}

} // namespace
