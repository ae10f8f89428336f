/*
 * Drives one ModelContext through writes, clears, searches and copies, and compares what its
 * listeners were told. Writes only queue a notice: a test writes keys, calls Frame() to run
 * pending main thread work and then one frame, and afterwards reads the recorded calls. Searches
 * and copies, and a clear with notice, take effect at once and need no frame. The tests without
 * the fixture cover value conversion alone, where no scene or frame takes part.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelContextCopy.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/Obtainable.h"

using EngineLib::BlackboardValueEventData;
using EngineLib::ModelContext;
using EngineLib::UpdateValueEventType;

namespace
{

// One listener call, reduced to what the tests compare. The defaulted equality lets a whole log be
// matched against an expected vector, so count, order, key and value are checked together.
struct Heard
{
    UpdateValueEventType type;
    std::string key;
    std::optional<Core::Value> value;
    bool operator==(const Heard&) const = default;
};

// Builds a scene with a started behaviour utility and one context. Members are created in
// declaration order before the constructor body runs, so the static GameSystems instance exists
// before the utility is made and registered in it. The destructor body clears that instance while
// the members are still alive.
class ModelContextTest : public ::testing::Test
{
protected:
    ModelContextTest()
    {
        // The thread that runs the test plays the main thread, so the RunPending call in Frame()
        // runs on the bound thread.
        Core::MainThreadContext::BindCurrentThread();
        utility.StartSystem();
        systems->RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);
    }
    ~ModelContextTest() override { Core::Systems::GameSystems::ClearStaticInstance(); }

    // Work posted to the main thread runs before the frame itself, so whatever it queues for this
    // frame is there in time.
    void Frame()
    {
        Core::MainThreadContext::RunPending();
        frames.Frame();
    }

    /// Records what the listeners of `key` hear.
    std::vector<Heard>& Listen(const std::string& key)
    {
        // The listener keeps a reference to this log. References to std::map elements stay valid
        // when further keys are added, which a vector or a flat map would not promise. Indexing
        // also creates the empty log, so a key that hears nothing compares as empty.
        auto& log = heard[key];
        // The context is the owner of each registration made here, and the counter gives each one
        // a number of its own.
        context.RegisterForKeyChanged(key, {&context, ++nextListener, [&log](const BlackboardValueEventData& e)
                                            { log.push_back({e.eventType, e.key, e.value}); }});
        return log;
    }

    // Declared first because the members below are initialised after it, and the constructor
    // registers the utility in it.
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    Engine::SceneManager manager;
    Testing::ManualFrames frames{manager};
    EngineLib::BehaviourUtility& utility = EngineLib::BehaviourUtility::CreateInstance(manager);
    // A reference to a component that lives in the scene, so the manager has to be declared above
    // it.
    ModelContext& context = manager.ActiveScene().CreateObject("Screen").AddComponent<ModelContext>();
    std::map<std::string, std::vector<Heard>> heard;
    std::uint64_t nextListener = 0;
};

// Wraps the entries in a shared ValueMap that converts to a Core::Value, so calls can be nested:
// Map({{"k", Map({{"m", 1}})}}) gives a map in which the path k/m leads to 1.
Core::Value Map(std::initializer_list<std::pair<std::string, Core::Value>> entries)
{
    return std::make_shared<Core::ValueMap>(entries);
}

} // namespace

// Writes to one key are merged until the frame. After 1 and 2 the single call carries 2; after a
// write of 3 and a clear the single call says the key is gone, and the 3 is not heard.
TEST_F(ModelContextTest, ListenersHearOncePerFrameWithTheLastWrite)
{
    auto& gold = Listen("Gold");
    context.SetValue("Gold", 1);
    context.SetValue("Gold", 2);
    EXPECT_TRUE(gold.empty());
    Frame();
    EXPECT_EQ(gold, (std::vector<Heard>{{UpdateValueEventType::Modified, "Gold", Core::Value(2)}}));

    context.SetValue("Gold", 3);
    context.ClearValue("Gold");
    Frame();
    EXPECT_EQ(gold.back(), (Heard{UpdateValueEventType::NonExistent, "Gold", std::nullopt}));
    EXPECT_EQ(gold.size(), 2U);
    // A frame with no write before it tells nobody, so the log stays at two calls.
    Frame();
    EXPECT_EQ(gold.size(), 2U);
}

// A write to x/y/z is told to the listeners of the full path and of the bare names y and z, each
// with the written value 5. The first segment x and the partial path x/y hear nothing, so a view
// bound to either would not refresh on such a write.
TEST_F(ModelContextTest, APathWriteTellsTheFullPathAndTheBareSegmentNames)
{
    for (const char* key : {"x", "x/y", "x/y/z", "y", "z"})
    {
        Listen(key);
    }
    context.SetValue("x/y/z", 5);
    Frame();
    for (const char* key : {"x/y/z", "y", "z"})
    {
        SCOPED_TRACE(key);
        ASSERT_EQ(heard[key].size(), 1U);
        EXPECT_EQ(heard[key][0].value, Core::Value(5));
    }
    EXPECT_TRUE(heard["x"].empty());
    EXPECT_TRUE(heard["x/y"].empty());
    // The index operator does not walk paths: it finds no entry for the literal name "x/y/z".
    // SearchWithKey does follow the path and returns the 5.
    EXPECT_FALSE(context["x/y/z"].has_value());
    int z = 0;
    EXPECT_TRUE(context.SearchWithKey("x/y/z", z));
    EXPECT_EQ(z, 5);
}

// Listeners of paths below a written map are told too, although only X was set. The event names
// the entry by its last segment, so the listener of X/k/m receives the key "m" and not its full
// path.
TEST_F(ModelContextTest, WritingAMapTellsEveryNestedPath)
{
    auto& k = Listen("X/k");
    auto& m = Listen("X/k/m");
    context.SetValue("X", Map({{"k", Map({{"m", 1}})}}));
    Frame();
    EXPECT_EQ(k.size(), 1U);
    EXPECT_EQ(m, (std::vector<Heard>{{UpdateValueEventType::Modified, "m", Core::Value(1)}}));
}

TEST_F(ModelContextTest, APathThatTheMapAboveItNoLongerHoldsIsToldItIsGone)
{
    // A view of "X/k/m" that is not told keeps showing the earlier map's value (a picture in the last palette).
    struct Change
    {
        const char* name;
        std::function<void()> make;
        bool keepsSibling;
        // A removal tells a nested path that it is gone without a key; a write names the path's own entry.
        const char* goneKey;
    };
    // Four ways for X/k/m to disappear. In the first, X/k is still there but holds an empty map;
    // in the second and third a plain number takes the place of a map on the path; in the last X
    // itself goes. Only the second and the last also take X/kept away.
    const Change CHANGES[] = {
        {"a map without it", [&] { context.SetValue("X", Map({{"k", Map({})}, {"kept", 3}})); }, true, "m"},
        {"a value that is no map", [&] { context.SetValue("X", 4); }, false, "m"},
        {"a path write of its parent", [&] { context.SetValue("X/k", 5); }, true, "m"},
        {"a clear", [&] { context.ClearValue("X"); }, false, ""},
    };
    auto& m = Listen("X/k/m");
    auto& kept = Listen("X/kept");
    for (const Change& change : CHANGES)
    {
        SCOPED_TRACE(change.name);
        // Each case starts by putting the nested value back, because the case before it removed
        // it. The assertion after the frame makes sure the listener really heard 1 again, so that
        // the later "gone" belongs to this change.
        context.SetValue("X", Map({{"k", Map({{"m", 1}})}, {"kept", 2}}));
        Frame();
        ASSERT_EQ(m.back().value, Core::Value(1));
        // The log of the sibling runs on across the cases, so its last entry may be a removal from
        // an earlier one. Comparing sizes makes only calls heard after this change count.
        const std::size_t keptHeard = kept.size();
        change.make();
        Frame();
        EXPECT_EQ(m.back(), (Heard{UpdateValueEventType::NonExistent, change.goneKey, std::nullopt}));
        const bool siblingGone = kept.size() > keptHeard && kept.back().type == UpdateValueEventType::NonExistent;
        EXPECT_EQ(siblingGone, !change.keepsSibling);
    }
}

// ClearValues(true) calls the listeners itself, so no Frame() follows. The two writes were still
// waiting for a flush, and their Modified events are not heard: each log holds the removal alone.
// The nested path B/c is told although only B was written, while a key that was never held stays
// silent.
TEST_F(ModelContextTest, ClearingWithNoticeTellsEveryHeldKeyBeforeItReturns)
{
    auto& held = Listen("A");
    auto& nested = Listen("B/c");
    auto& absent = Listen("Never");
    context.SetValue("A", 1);
    context.SetValue("B", Map({{"c", 2}}));
    context.ClearValues(true);
    EXPECT_EQ(held, (std::vector<Heard>{{UpdateValueEventType::NonExistent, "", std::nullopt}}));
    EXPECT_EQ(nested.size(), 1U);
    EXPECT_TRUE(absent.empty());
    EXPECT_TRUE(context.Empty());
}

// A listener that writes causes another flush in the same frame, up to MAX_FLUSHES_PER_FRAME; the
// rest waits for the next frame, so two listeners that keep triggering each other cannot hang a
// frame.
TEST_F(ModelContextTest, KeysWrittenByAListenerArriveInAFollowingFlushWithACapPerFrame)
{
    auto& echo = Listen("Echo");
    int heardCount = 0;
    context.RegisterForKeyChanged("Count", {&context, 999, [&](const BlackboardValueEventData&)
                                            {
                                                ++heardCount;
                                                context.SetValue("Echo", heardCount);
                                                // Writing its own key again keeps the chain going
                                                // without end, so only the cap stops it.
                                                context.SetValue("Count", heardCount);
                                            }});
    context.SetValue("Count", 0);
    Frame();
    EXPECT_EQ(heardCount, ModelContext::MAX_FLUSHES_PER_FRAME);
    ASSERT_FALSE(echo.empty());
    // Echo lags one flush behind. With a cap of 3, the calls would write Echo as 1, 2 and 3; the 1
    // arrives in the second flush, the 2 in the third, and the 3 is left for the next frame, so
    // the last heard value is the cap minus one.
    EXPECT_EQ(echo.back().value, Core::Value(ModelContext::MAX_FLUSHES_PER_FRAME - 1));
    Frame();
    EXPECT_EQ(heardCount, 2 * ModelContext::MAX_FLUSHES_PER_FRAME);
}

// The context must not go on believing that a flush is queued once the utility has dropped it, or
// the key would stay silent for good. Two frames leave room for queuing the flush anew and
// delivering it, and the listener still hears the write once.
TEST_F(ModelContextTest, AFlushThatWasDroppedIsQueuedAgain)
{
    auto& gold = Listen("Gold");
    context.SetValue("Gold", 7);
    // A soft restart drops the work queued for the end of the frame.
    utility.Dispose();
    utility.StartSystem();
    Frame();
    Frame();
    EXPECT_EQ(gold.size(), 1U);
}

// The recorded thread ids check two things at once: the vector has one element, so both writes
// were merged, and that element is the test thread, so the call did not run on the worker.
TEST_F(ModelContextTest, AWriteFromAWorkerGivesOneCallOnTheMainThread)
{
    std::vector<std::thread::id> threads;
    context.RegisterForKeyChanged(
        "Gold", {&context, 1, [&](const BlackboardValueEventData&) { threads.push_back(std::this_thread::get_id()); }});
    std::thread worker(
        [&]
        {
            context.SetValue("Gold", 1);
            context.SetValue("Gold", 2);
        });
    // Joining first means that both writes are complete before the frame, so the count does not
    // depend on timing.
    worker.join();
    Frame();
    Frame();
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

TEST_F(ModelContextTest, SearchesByKeyPathAndDepthFirst)
{
    context.SetValue("A/B", 1);
    // The number is cleared without notice, so the text found below can come only from the map
    // passed to SetValues.
    context.ClearValues(false);
    context.SetValues(Core::ValueMap{{"A/B", Core::Value("top")}});
    context.SetValue("X", Map({{"Z", Map({{"K", 1}})}}));
    context.SetValue("Y", Map({{"K", 2}}));
    context.SetValue("Seven", 7);
    context.SetValue("Twelve", "12");

    std::string text;
    EXPECT_TRUE(context.SearchWithKey("A/B", text));
    EXPECT_EQ(text, "top");

    int k = 0;
    // K exists only inside nested maps, so the plain search fails. The recursive one goes down
    // through X and Z to 1 before it looks into Y, where K is 2.
    EXPECT_FALSE(context.SearchWithKey("K", k));
    EXPECT_TRUE(context.SearchWithKey("K", k, true));
    EXPECT_EQ(k, 1);
    // The recursive flag does not let a path begin deeper down: Z lies under X, so Z/K is not
    // found, while the path from the top, X/Z/K, is.
    EXPECT_FALSE(context.SearchWithKey("Z/K", k, true));
    EXPECT_TRUE(context.SearchWithKey("X/Z/K", k));

    // A found value is converted to the type of the target: the integer 7 is read as a float, and
    // the text "12" is parsed as an integer.
    float seven = 0;
    EXPECT_TRUE(context.SearchWithKey("Seven", seven));
    EXPECT_EQ(seven, 7.0F);
    int twelve = 0;
    EXPECT_TRUE(context.SearchWithKey("Twelve", twelve));
    EXPECT_EQ(twelve, 12);

    context.SetValue("Word", "abc");
    const Testing::ExpectLog cast("Error while trying to cast element with key [Word]");
    // Starting from 3 shows that a failed conversion resets the target to 0 and does not leave the
    // old value in it.
    int word = 3;
    EXPECT_FALSE(context.SearchWithKey("Word", word));
    EXPECT_EQ(word, 0);
}

// The search meets K = "abc" in X first and cannot convert it. It then gives up on X as a whole,
// so the 5 under X/Later is not tried, and goes on to Y, which gives 2. A result of 5 would mean
// that the search had stayed inside X.
TEST_F(ModelContextTest, AMatchThatDoesNotConvertEndsOnlyTheSearchOfItsOwnMap)
{
    context.SetValue("X", Map({{"K", "abc"}, {"Later", Map({{"K", 5}})}}));
    context.SetValue("Y", Map({{"K", 2}}));
    const Testing::ExpectLog cast("Error while trying to cast element from type");
    int k = 0;
    EXPECT_TRUE(context.SearchWithKey("K", k, true));
    EXPECT_EQ(k, 2) << "past the rest of the map that failed, on with the next entry around it";
}

TEST_F(ModelContextTest, AFailedCastNamesTheTypesSimplyForAKeyAndWithTheirNamespacesOnAPathOrInDepth)
{
    context.SetValue("Word", "abc");
    // 1 << 40 is far above the largest 32 bit integer, 2147483647, so the number is found but
    // cannot be read as an Int32.
    context.SetValue("Nested", Map({{"Flag", true}, {"Big", std::int64_t{1} << 40}}));
    // The message depends on how the value was found. A top level key gives short type names, a
    // path gives the key with qualified names, and a recursive search gives qualified names
    // without the key.
    const struct
    {
        const char* key;
        bool recursive;
        const char* message;
    } CASES[] = {
        {"Word", false,
         "Error while trying to cast element with key [Word] from type [String] to type [Int32]\n"
         "The value does not fit or does not parse as Int32."},
        {"Nested/Big", false,
         "Error while trying to cast element with key [Nested/Big] from type [Core::Value::Int64] to type "
         "[Core::Value::Int32]\nThe value does not fit or does not parse as Int32."},
        {"Big", true,
         "Error while trying to cast element from type [Core::Value::Int64] to type [Core::Value::Int32]\n"
         "The value does not fit or does not parse as Int32."},
    };
    for (const auto& [key, recursive, message] : CASES)
    {
        SCOPED_TRACE(key);
        const Testing::ExpectLog failed(message);
        int value = 5;
        EXPECT_FALSE(context.SearchWithKey(key, value, recursive));
        EXPECT_EQ(value, 0);
    }
    // A map has no conversion to a list, so the second line of the message differs from that of a
    // value that does not fit or parse.
    const Testing::ExpectLog noConversion("from type [Dictionary] to type [List]\nThe value is not a List.");
    std::shared_ptr<Core::ValueList> list;
    EXPECT_FALSE(context.SearchWithKey("Nested", list));
}

// With only the nested object present, the search goes down two maps and finds id 1. Once an
// object stands at the top level it wins with id 2, even though Outer was written earlier.
TEST_F(ModelContextTest, SearchForTypeFindsTheTopLevelFirstThenLooksDeeper)
{
    struct Marker : Core::Object
    {
        int id = 0;
    };
    auto deep = std::make_shared<Marker>();
    deep->id = 1;
    auto top = std::make_shared<Marker>();
    top->id = 2;
    context.SetValue("Outer", Map({{"Inner", Map({{"Instance", Core::Value(deep)}})}}));

    std::shared_ptr<Marker> found;
    EXPECT_TRUE(context.SearchForType(found));
    EXPECT_EQ(found->id, 1);
    context.SetValue("Instance", Core::Value(top));
    EXPECT_TRUE(context.SearchForType(found));
    EXPECT_EQ(found->id, 2);
}

// Each Execute reads the source anew and puts the snapshot under "Copy" in the target, so the
// second run replaces the 1 with 2. The value copier instead looks up one key in the source and
// writes it under the target key.
TEST_F(ModelContextTest, CopiesTakeASnapshotOrOneFoundValue)
{
    Engine::SceneObject& other = manager.ActiveScene().CreateObject("Other");
    ModelContext& target = other.AddComponent<ModelContext>();
    auto& copier = other.AddComponent<EngineLib::CopyModelContextTo>();
    copier.m_from = context.HandleAs<ModelContext>();
    copier.m_to = target.HandleAs<ModelContext>();
    context.SetValue("A", 1);
    copier.Execute();
    context.SetValue("A", 2);
    copier.Execute();
    int first = 0;
    EXPECT_TRUE(target.SearchWithKey("Copy/A", first));
    EXPECT_EQ(first, 2);

    auto& value = other.AddComponent<EngineLib::CopyModelContextValue>();
    value.sourceContext = context.HandleAs<ModelContext>();
    value.targetContext = target.HandleAs<ModelContext>();
    value.sourceKey = "A";
    value.CopyValue();
    EXPECT_FALSE(target["B"].has_value());
    value.targetKey = "B";
    value.CopyValue();
    EXPECT_EQ(target["B"], Core::Value(2));
}

// Contrasts three ways to move a whole blackboard. Adopting keeps the very object that was passed
// in and tells no listener; copying out adds to the receiver and leaves its other entries alone;
// copying in goes through normal writes, so listeners hear it on the next frame.
TEST_F(ModelContextTest, BlackboardsAreAdoptedQuietlyCopiedOutShallowAndCopiedInAsWrites)
{
    auto& gold = Listen("Gold");
    auto& level = Listen("Hero/Level");
    auto adopted = std::make_shared<EngineLib::ModelContextBlackboard>();
    adopted->emplace("Gold", 7);
    context.SetBlackboard(adopted);
    Frame();
    EXPECT_TRUE(gold.empty()) << "adopting a blackboard tells nobody";
    EXPECT_EQ(context.Blackboard(), adopted);

    EngineLib::ModelContextBlackboard out{{"Other", Core::Value(1)}};
    context.CopyBlackboardTo(out);
    EXPECT_EQ(out.at("Gold"), Core::Value(7));
    // The entry that was already there survives next to Gold, which makes two.
    EXPECT_EQ(out.size(), 2U);

    const EngineLib::ModelContextBlackboard in{{"Hero/Level", Core::Value(3)}};
    context.CopyBlackboardFrom(in);
    Frame();
    EXPECT_EQ(level, (std::vector<Heard>{{UpdateValueEventType::Modified, "Hero/Level", Core::Value(3)}}));
    int found = 0;
    EXPECT_TRUE(context.SearchWithKey("Hero/Level", found));
    EXPECT_EQ(found, 3);
}

TEST(ModelContextUtilityTest, ConvertToGivesTheValueOrLogsAndGivesTheDefault)
{
    EXPECT_EQ(EngineLib::ModelContextUtility::ConvertTo<std::int32_t>(Core::Value(std::int64_t{12})), 12);
    // The uneven spacing belongs to the logged text, so it has to be kept exactly as it is.
    const Testing::ExpectLog failed("Error while trying to cast element with from type  [");
    EXPECT_EQ(EngineLib::ModelContextUtility::ConvertTo<std::int32_t>(Core::Value("twelve")), 0);
}

// A stored object can be searched as if it were a map of its fields: Instance/amount reads 250 and
// Instance/subType reads 9. An unknown field, or a step below a plain number, makes the search
// fail and leaves 0 in the target.
TEST_F(ModelContextTest, ObjectsAreShownThroughTheirFieldsAndTextMapsAsTexts)
{
    const auto reward = std::make_shared<Core::Data::Obtainable>(3, 9, 250);
    context.SetValue("Instance", reward);
    const struct
    {
        const char* key;
        std::optional<std::int64_t> amount;
    } cases[] = {{"Instance/amount", 250},
                 {"Instance/subType", 9},
                 {"Instance/missing", std::nullopt},
                 {"Instance/amount/deeper", std::nullopt}};
    for (const auto& c : cases)
    {
        std::int64_t amount = 0;
        EXPECT_EQ(context.SearchWithKey(c.key, amount), c.amount.has_value()) << c.key;
        EXPECT_EQ(amount, c.amount.value_or(0)) << c.key;
    }

    auto& amount = Listen("amount");
    // Passing the object itself spreads its fields out as top level keys, so a listener of the
    // bare name "amount" hears 250.
    context.SetValues(*reward);
    context.SetValues(tsl::ordered_map<std::string, std::string>{{"Title", "Chest"}});
    Frame();
    EXPECT_EQ(amount, (std::vector<Heard>{{UpdateValueEventType::Modified, "amount", Core::Value(std::int64_t{250})}}));
    EXPECT_EQ(context["Title"], Core::Value("Chest"));
}

// Numbers are converted without asking, while text needs the extra flag: "12" gives the default -1
// without it and 12 with it. A value that cannot be converted, such as a list read as a float,
// gives the default.
TEST(BlackboardValueEventDataTest, UnboxingConvertsPrimitivesAlwaysAndOtherValuesOnlyWhenAsked)
{
    using EngineLib::BlackboardValueEventData;
    const auto event = [](Core::Value value)
    { return BlackboardValueEventData{EngineLib::UpdateValueEventType::Modified, "Key", std::move(value)}; };
    EXPECT_EQ(event(Core::Value(std::int64_t{7})).UnBoxValue<std::int32_t>(-1), 7);
    EXPECT_EQ(event(Core::Value(std::int64_t{7})).UnBoxValue<std::string>("none"), "7");
    EXPECT_EQ(event(Core::Value(std::string("12"))).UnBoxValue<std::int32_t>(-1), -1) << "text is no primitive";
    EXPECT_EQ(event(Core::Value(std::string("12"))).UnBoxValue<std::int32_t>(-1, true), 12);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Truncation would give 3
    // for the second.
    EXPECT_EQ(event(Core::Value(2.5)).UnBoxValue<std::int32_t>(-1), 2);
    EXPECT_EQ(event(Core::Value(3.5)).UnBoxValue<std::int32_t>(-1), 4);
    EXPECT_EQ(event(Core::Value(std::make_shared<Core::ValueList>())).UnBoxValue<float>(5.0F), 5.0F);

    // A pending value is waited for, and its result read by the same rules; the wait keeps its own record.
    Core::TaskSource<Core::Value> text;
    // The lambda runs at once and its event is destroyed when it returns, while the task is still
    // waiting. The wait therefore must not refer back to the event.
    Core::Task<std::string> waited = [&text, &event]
    {
        const BlackboardValueEventData pending =
            event(Core::Value(std::make_shared<EngineLib::PendingValue>(text.GetTask())));
        return pending.UnBoxValueAsync<std::string>("none");
    }();
    EXPECT_FALSE(waited.IsCompleted());
    // Setting the result finishes the waiting task within this call; no frame is run in between.
    text.TrySetResult(Core::Value(std::string("A description")));
    ASSERT_TRUE(waited.IsCompletedSuccessfully());
    EXPECT_EQ(waited.Get(), "A description");
    Core::Task<std::int32_t> ready = event(Core::Value(std::int32_t{3})).UnBoxValueAsync<std::int32_t>(0);
    ASSERT_TRUE(ready.IsCompletedSuccessfully()) << "nothing to wait for: done before it returns";
    EXPECT_EQ(ready.Get(), 3);
}
