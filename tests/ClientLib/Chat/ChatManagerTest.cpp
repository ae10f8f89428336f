/*
 * Runs Core::ChatManager on a chat database in memory and a local cloud backend. A posted message
 * is written to the database under its channel's name and its time; a change among the global
 * messages comes back through the manager and is announced on OnChatUpdated, where the fixture
 * listens. The second test takes away the database or the application and checks that a post is
 * logged and nothing is written.
 */
#include <tuple>

#include <gtest/gtest.h>

#include "ClientLib/Chat/ChatManager.h"
#include "Platform/CloudStorage/ICloudBackend.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/ManualScheduler.h"

namespace
{

struct ChatFixture
{
    ChatFixture()
    {
        // The database has channel and user entries but no messages, which is why the first start
        // logs a missing messages table.
        database.UpdateChildren({{"channel_info/0", Core::Value("global")}, {"users/1", Core::Value("Ada")}});
        cloud.Setup(dataCenter);
        const auto check = cloud.StartSystem();
        // These frames let the backend finish its dependency check; without it there is no
        // application to take a database from.
        scheduler.Frames(2);
        Core::ChatManager::OnChatUpdated().Add(Core::Delegate<void(Core::ChatMessage)>(
            this, 1, [this](const Core::ChatMessage& message) { heard.push_back(message.message); }));
    }
    ~ChatFixture()
    {
        // The event is static and outlives the fixture, so a listener left behind would write into
        // a destroyed list. Lambdas cannot be compared, so the delegate is built again with the
        // same owner and number to be found.
        Core::ChatManager::OnChatUpdated().Remove(
            Core::Delegate<void(Core::ChatMessage)>(this, 1, [](const Core::ChatMessage&) {}));
    }

    Testing::FakeClock clock;
    Testing::ManualScheduler scheduler{&clock};
    Core::DataCenter dataCenter;
    Platform::MemoryChatDatabase database;
    Platform::LocalCloudStorage storage{{}};
    Core::FirebaseManager cloud{{.backend = &storage,
                                 .clock = &clock,
                                 .dataFolder = {},
                                 .showLoading = {},
                                 .hideLoading = {},
                                 .showAlert = {}}};
    std::vector<std::string> heard;
};

} // namespace

TEST(ChatManagerTest, PostsIntoTheChannelAndHearsTheNewestGlobalMessage)
{
    ChatFixture f;
    Core::ChatManager chat(&f.database, f.cloud, f.scheduler);
    {
        Testing::ExpectLog schema("Messages Table Not Found");
        const auto job = chat.StartSystem();
        f.scheduler.Frame();
        EXPECT_TRUE(job->IsComplete());
    }
    chat.PostMessage({1, "Ada", "local hello", 10});
    // The path is made of the channel's name and the last number of the message: channel 1 and 10
    // give messages/local/10.
    EXPECT_EQ(*(*f.database.Get("messages/local/10").GetMap())->at("message").GetText(), "local hello");
    EXPECT_TRUE(f.heard.empty());

    chat.PostMessage({0, "Ada", "first", 20});
    chat.PostMessage({0, "Bo", "replaced", 30});
    // Same channel and same time as the message before, so it takes over the entry at 30; the
    // listener must still hear both.
    chat.PostMessage({0, "Bo", "second", 30});
    EXPECT_EQ(f.heard, (std::vector<std::string>{"first", "replaced", "second"}));

    // A message without its fields is passed over.
    auto partial = std::make_shared<Core::ValueMap>();
    (*partial)["message"] = Core::Value("no name");
    f.database.UpdateChildren({{"messages/global/40", Core::Value(partial)}});
    // The count stays at three: the incomplete entry is in the database but was not announced.
    EXPECT_EQ(f.heard.size(), 3U);

    Testing::ExpectLog unknown("no channel has the id 7");
    chat.PostMessage({7, "Ada", "nowhere", 50});
}

TEST(ChatManagerTest, PostingWithoutADatabaseWritesNothing)
{
    ChatFixture f;
    // A backend that never ran its dependency check has no application to take a database from.
    Core::FirebaseManager unchecked{{.backend = &f.storage,
                                     .clock = &f.clock,
                                     .dataFolder = {},
                                     .showLoading = {},
                                     .hideLoading = {},
                                     .showAlert = {}}};
    // The first row has a backend that is ready but no database; the second has a database but a
    // backend without an application. Either gap must lead to the same two log lines.
    for (const auto& [what, database, backend] :
         {std::tuple<const char*, Platform::IChatDatabase*, const Core::IFirebaseManager*>{"no database", nullptr,
                                                                                           &f.cloud},
          {"no application", &f.database, &unchecked}})
    {
        SCOPED_TRACE(what);
        Core::ChatManager chat(database, *backend, f.scheduler);
        {
            Testing::ExpectLog missing("Firebase Root DB not found");
            chat.StartSystem();
        }
        Testing::ExpectLog unavailable("Chat Service Unavailable: - DB Not Found");
        chat.PostMessage({0, "Ada", "hello", 1});
        EXPECT_FALSE(f.database.HasChild("messages"));
    }
}
