/*
 * Drives the real-money push manager with gameplay events and records which offers it asks the
 * screens to show. A fixture supplies three push rules, in-memory preferences, a fake clock and a
 * hand-driven scheduler, and builds managers that share them. Events add points to a rule's
 * category, and frames of the scheduler let a due push reach the recorded screens. Since the
 * preferences belong to the fixture, building a second manager acts as a restart.
 */
#include <gtest/gtest.h>

#include "ClientLib/Offers/RealMoneyPushManager.h"
#include "Platform/Preferences/Preferences.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/ManualScheduler.h"

namespace
{

class RecordedScreens final : public Core::IOfferScreens
{
public:
    bool AnyScreenTransitioning() const override { return transitioning; }
    void PushOffer(std::string templateName, std::string purchaseName) override
    {
        // Template and purchase are joined into one string so that a single comparison checks
        // both.
        pushed.push_back(templateName + ":" + purchaseName);
    }
    bool transitioning = false;
    std::vector<std::string> pushed;
};

struct PushFixture
{
    PushFixture()
    {
        data.Add<Core::Data::GlobalData>("Global");
        Rule("Starter", "Acquire", 1, 3, 2, "StarterOffer");
        Rule("Silent", "Acquire", 1, 100, 1, "");
        // One point against a goal of one: a single Consume event makes this offer due.
        Rule("Other", "Consume", 1, 1, 1, "OtherOffer");
    }

    void Rule(const char* name, const char* event, float points, float target, float multiplier, const char* screen)
    {
        auto rule = data.Add<Core::Data::RealMoneyPushDefinition>(name);
        rule->objectiveType = Core::RecordText(event);
        rule->points = points;
        rule->pointsTarget = target;
        rule->pointsMultiplier = multiplier;
        // The Other rule gets a category of its own, so Consume points do not mix with those the
        // two Acquire rules share.
        rule->pointsCategory = Core::RecordText(std::string(name) == "Other" ? "other" : "gems");
        rule->purchaseName = Core::RecordText("pack");
        rule->templateName = Core::RecordText(screen);
    }

    std::unique_ptr<Core::RealMoneyPushManager> Manager()
    {
        // No conditions are supplied and the draw is fixed at 0, which keeps the showings
        // repeatable.
        auto manager = std::make_unique<Core::RealMoneyPushManager>(
            Core::RealMoneyPushManager::Services{.gameData = data.reference,
                                                 .conditions = nullptr,
                                                 .preferences = &preferences,
                                                 .scheduler = &scheduler,
                                                 .clock = &clock,
                                                 .screens = &screens,
                                                 .draw = [](float) { return 0.0F; }});
        // Started here, so anything a test wants the manager to find in the preferences must be
        // written before this call.
        manager->StartSystem();
        return manager;
    }

    /// The events after which the starter offer showed, counting from 1.
    std::vector<int> ShowsOver(Core::RealMoneyPushManager& manager, int events)
    {
        std::vector<int> shows;
        Core::ContextContainer context;
        for (int i = 1; i <= events; ++i)
        {
            // A showing is recognised by the growth of the recorded list, so the counts hold for a
            // second manager although the list still has the first one's offers.
            const std::size_t before = screens.pushed.size();
            manager.Event("Acquire", context);
            // A frame after each event lets a due push appear before the next event adds points,
            // which ties the showing to its event.
            scheduler.Frame();
            if (screens.pushed.size() > before)
            {
                shows.push_back(i);
            }
        }
        return shows;
    }

    Testing::TestGameData data;
    Testing::FakeClock clock;
    Testing::ManualScheduler scheduler{&clock};
    Platform::MemoryPreferences preferences;
    RecordedScreens screens;
};

} // namespace

TEST(RealMoneyPushManagerTest, TheGoalGrowsWithEveryShowingAndSurvivesARestart)
{
    PushFixture f;
    auto manager = f.Manager();
    Core::ContextContainer context;
    manager->Event("Unheard", context);
    EXPECT_FALSE(f.preferences.HasKey("RealMoneyPushLocalData")) << "an event without rules writes nothing";

    // Both rules of the category add a point per event, the starter's first. 3 points show it and the category
    // restarts at 0 (the silent rule then adds its point); then the goal is 3 x (2 x 1) = 6, then 3 x (2 x 2) = 12.
    // The silent rule, without a screen, never shows anything nor resets the points.
    EXPECT_EQ(f.ShowsOver(*manager, 9), (std::vector<int>{2, 5}));
    EXPECT_EQ(f.screens.pushed.front(), "StarterOffer:pack");
    // The showing at event 5 leaves 1 point from the silent rule; events 6 to 9 add 2 each, giving
    // 9, still short of 12.
    EXPECT_EQ(manager->Stored().pointsByCategory.at("gems"), 9.0F);
    // The first manager is gone before the second starts, so what the second knows comes from the
    // preferences.
    manager.reset();
    auto restarted = f.Manager();
    EXPECT_EQ(restarted->Stored().numShownByName.at("Starter"), 2);
    // From the 9 points kept: 12 at the second event; then 3 x (2 x 3) = 18 from 1 point, at the eleventh.
    EXPECT_EQ(f.ShowsOver(*restarted, 12), (std::vector<int>{2, 11}));
}

TEST(RealMoneyPushManagerTest, AnUnreadableRecordStartsAfreshAndThePushWaitsForTransitions)
{
    PushFixture f;
    f.preferences.SetString("RealMoneyPushLocalData", "{ not json");
    std::unique_ptr<Core::RealMoneyPushManager> manager = f.Manager();
    EXPECT_TRUE(manager->Stored().pointsByCategory.empty());

    f.screens.transitioning = true;
    Core::ContextContainer context;
    manager->Event("Consume", context);
    // The goal is already reached, yet three frames pass without a push while a transition runs.
    f.scheduler.Frames(3);
    EXPECT_TRUE(f.screens.pushed.empty());
    f.screens.transitioning = false;
    // No further event is sent: the push was held back, not dropped, and one frame after the
    // transition is enough.
    f.scheduler.Frame();
    EXPECT_EQ(f.screens.pushed, std::vector<std::string>{"OtherOffer:pack"});
}
