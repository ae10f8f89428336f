/*
 * Plays the outside advert service by hand and checks what Core::AdsManager tells whoever asked
 * for a video. The manager gives its callbacks to ScriptedAdverts during StartSystem; a test then
 * fires them in a chosen order, sets GameTime and steps frames through the ManualScheduler. No
 * event can be fired before StartSystem, since the scripted service has no callbacks until then.
 * The last test covers the separate demand-only path, which needs a load before a show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClientLib/Adverts/AdsManager.h"
#include "Support/ManualScheduler.h"

namespace
{

/// An advert service whose video the test opens, rewards, closes or fails.
class ScriptedAdverts final : public Platform::IAdvertService
{
public:
    // Keeps the callbacks so that the test can fire them as the service would; the text passed
    // along with them is ignored.
    void Initialize(std::string_view, Events given) override { events = std::move(given); }
    void Shutdown() override { events = {}; }
    void SetPaused(bool) override {}
    bool IsRewardedVideoAvailable() const override { return available; }
    // Counts and does nothing more: a show has no outcome until the test fires an event.
    void ShowRewardedVideo() override { ++shows; }
    void LoadDemandOnlyRewardedVideo(std::string_view instanceId) override { loaded.emplace_back(instanceId); }
    bool IsDemandOnlyRewardedVideoAvailable(std::string_view instanceId) const override
    {
        // A loaded id stays in the list after it is shown, so one load keeps the video available
        // for later shows.
        return std::find(loaded.begin(), loaded.end(), instanceId) != loaded.end();
    }
    void ShowDemandOnlyRewardedVideo(std::string_view instanceId) override { shownDemandOnly.emplace_back(instanceId); }

    Events events;
    bool available = true;
    int shows = 0;
    std::vector<std::string> loaded;
    std::vector<std::string> shownDemandOnly;
};

/// Game time that the test moves.
class GameTime final : public Core::ITime
{
public:
    int CurrentFrame() const override { return 0; }
    float DeltaTime() const override { return 0.0F; }
    float Time() const override { return now; }
    float RealTime() const override { return now; }
    float TimeScale() const override { return 1.0F; }
    // Moves when a test assigns it and not with the frames, so a wait needs both a new time and a
    // frame in which the manager can notice it.
    float now = 0.0F;
};

} // namespace

TEST(AdsManagerTest, EveryCallerIsAnsweredOnceWithItsVideosOutcome)
{
    struct Case
    {
        const char* what;
        std::function<void(ScriptedAdverts&, GameTime&, Testing::ManualScheduler&)> play;
        // A list rather than one bool, so that a missing answer and a repeated one both fail the
        // comparison.
        std::vector<bool> answers;
    };
    const std::vector<Case> cases = {
        {"rewarded then closed",
         [](auto& ads, auto& time, auto& frames)
         {
             // The reward comes before the close here, and the frames at 0.5 and 1.0 let the
             // second after the close run out.
             ads.events.opened();
             ads.events.rewarded();
             ads.events.closed();
             time.now = 0.5F;
             frames.Frame();
             time.now = 1.0F;
             frames.Frame();
         },
         {true}},
        {"closed without reward",
         [](auto& ads, auto& time, auto& frames)
         {
             // Jumping to 2.0 goes past the second in which a late reward would still count, so
             // the answer is false.
             ads.events.closed();
             time.now = 2.0F;
             frames.Frame();
         },
         {false}},
        {"rewarded within the second after closing",
         [](auto& ads, auto& time, auto& frames)
         {
             // The close alone must not settle the answer: a frame passes at time 0, the reward
             // arrives after it, and the caller still hears true once the time is 1.5.
             ads.events.closed();
             frames.Frame();
             ads.events.rewarded();
             time.now = 1.5F;
             frames.Frame();
         },
         {true}},
        {"show failed", [](auto& ads, auto&, auto&) { ads.events.showFailed("no fill"); }, {false}},
        {"stopped while shown", [](auto&, auto&, auto&) {}, {false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedAdverts ads;
        GameTime time;
        Testing::ManualScheduler frames;
        std::vector<bool> answers;
        {
            // The manager lives in an inner block, so an answer given as late as its destruction
            // is in the list before the comparison. The case that fires no event depends on this.
            Core::AdsManager manager(ads, frames, time, "0123abcd");
            manager.StartSystem();
            manager.ShowVideoAd([&](bool rewarded) { answers.push_back(rewarded); });
            c.play(ads, time, frames);
            // Further frames give a manager that would answer twice the chance to do so.
            frames.Frames(3);
        }
        EXPECT_EQ(answers, c.answers);
    }
}

TEST(AdsManagerTest, NoVideoCountsAsWatchedAndAReplacedCallerHearsFalse)
{
    ScriptedAdverts ads;
    GameTime time;
    Testing::ManualScheduler frames;
    Core::AdsManager manager(ads, frames, time, "0123abcd");
    manager.StartSystem();
    std::vector<std::string> answers;
    // With no video to offer, the caller is told true at once and the service is never asked to
    // show one.
    ads.available = false;
    manager.ShowVideoAd([&](bool rewarded) { answers.push_back(rewarded ? "none:true" : "none:false"); });
    EXPECT_EQ(ads.shows, 0);

    ads.available = true;
    manager.ShowVideoAd([&](bool rewarded) { answers.push_back(rewarded ? "first:true" : "first:false"); });
    // Asking again while the first caller still waits answers that one with false; the reward and
    // close fired below then belong to the second caller.
    manager.ShowVideoAd([&](bool rewarded) { answers.push_back(rewarded ? "second:true" : "second:false"); });
    ads.events.rewarded();
    ads.events.closed();
    time.now = 1.0F;
    frames.Frames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"none:true", "first:false", "second:true"}));
}

TEST(AdsManagerTest, TheDemandOnlyVideoIsShownOnlyOnceLoaded)
{
    ScriptedAdverts ads;
    GameTime time;
    Testing::ManualScheduler frames;
    Core::AdsManager manager(ads, frames, time, "0123abcd");
    manager.StartSystem();
    // Nothing has been loaded yet, so this request must be dropped and not kept for later.
    manager.ShowDemandOnlyRewardedVideo();
    EXPECT_TRUE(ads.shownDemandOnly.empty());
    manager.LoadDemandOnlyRewardedVideo();
    manager.ShowDemandOnlyRewardedVideo();
    // The test passes no id, so the "0" comes from the manager, which must use the same one for
    // the load and the show.
    EXPECT_EQ(ads.loaded, std::vector<std::string>{"0"});
    EXPECT_EQ(ads.shownDemandOnly, std::vector<std::string>{"0"});
    EXPECT_EQ(ads.shows, 0);
}
