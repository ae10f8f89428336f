/*
 * Exercises the game system container from registration to shutdown: lookup by name, field
 * injection, start jobs, stop methods and destruction order. Small fake systems describe their
 * injected fields and their start, stop and post-injection methods through Describe, and append a
 * line to the shared journal g_calls when one of those methods runs. Tests then compare the
 * journal with the exact sequence expected. The fixture empties the journal before each test and
 * drops the static container afterwards, so neither leaks into the next test.
 */
#include "CoreLib/Systems/GameSystems.h"

#include <gtest/gtest.h>

#include "Support/LogExpectations.h"

namespace
{
using namespace Core::Systems;
using Core::ResetSettings;
using Core::Dependency::JobExecutionState;

class IAlpha
{
    // The interface carries a different name from the class implementing it, Test.IAlpha against
    // Test.Alpha. Registration, lookup and removal go by this name, so the two are separate keys
    // even for one object.
    QUARRIN_SYSTEM_NAME(IAlpha, "Test.IAlpha")

public:
    virtual ~IAlpha() = default;
};

class IBeta
{
    QUARRIN_SYSTEM_NAME(IBeta, "Test.IBeta")

public:
    virtual ~IBeta() = default;
};

// No test registers a system under this interface, so a field of this type shows how optional and
// required injection differ when nothing is found.
class IMissing
{
    QUARRIN_SYSTEM_NAME(IMissing, "Test.IMissing")

public:
    virtual ~IMissing() = default;
};

std::vector<std::string> g_calls;

class Alpha : public GameSystem, public IAlpha
{
public:
    QUARRIN_SYSTEM(Alpha, "Test.Alpha")

    std::shared_ptr<JobExecutionState> StartSystem()
    {
        g_calls.push_back("Alpha.StartSystem");
        return JobExecutionState::Completed();
    }
    void Stop(ResetSettings reset)
    {
        g_calls.push_back("Alpha.Stop " + std::to_string(static_cast<int>(reset)));
        // The journal entry is written before the throw, so a failing stop still leaves a trace to
        // compare.
        if (throwOnStop)
        {
            throw std::runtime_error("stuck");
        }
    }
    void StopAgain(ResetSettings) { g_calls.push_back("Alpha.StopAgain"); }
    void OnPostInjection() { g_calls.push_back("Alpha.OnPostInjection"); }

    bool throwOnStop = false;
};

class Beta : public GameSystem, public IBeta
{
public:
    QUARRIN_SYSTEM(Beta, "Test.Beta")

    void OnPostInjection();
    void Stop(ResetSettings) { g_calls.push_back("Beta.Stop"); }

    // Injected fields are plain pointers that own nothing. The objects behind them are kept alive
    // by the shared pointers in the test and in the container.
    IAlpha* alpha = nullptr;
    IMissing* missing = nullptr;
    // Gamma is defined further down, so the field declares the class in place. For the same reason
    // OnPostInjection is only declared here and gets its body once Gamma is complete.
    class Gamma* gamma = nullptr;
    bool sawGammaFilled = false;
};

class Gamma : public GameSystem
{
public:
    QUARRIN_SYSTEM(Gamma, "Test.Gamma")

    void OnPostInjection() { g_calls.push_back("Gamma.OnPostInjection"); }

    IBeta* beta = nullptr;
    IMissing* missing = nullptr;
};

void Beta::OnPostInjection()
{
    // Every system is filled before any post-injection step runs.
    sawGammaFilled = gamma != nullptr && gamma->beta != nullptr;
    g_calls.push_back("Beta.OnPostInjection");
}

void Alpha::Describe(SystemDescription& d)
{
    // The same method is described twice. The first entry takes the default job name, class plus
    // method, which gives Alpha.StartSystem; the second overrides it with CONNECT. One object
    // therefore contributes two jobs.
    d.Start("StartSystem", &Alpha::StartSystem);
    d.Start("StartSystem", &Alpha::StartSystem, {.jobName = "CONNECT", .flags = 0});
    d.Stop("Stop", &Alpha::Stop);
    // Described after Stop, so it is reached only if Stop returns normally.
    d.Stop("StopAgain", &Alpha::StopAgain);
    // Alpha describes a post-injection step but no injected field, and the injection test relies
    // on exactly that combination to show that the step is then left out.
    d.PostInjection(&Alpha::OnPostInjection);
}

void Beta::Describe(SystemDescription& d)
{
    d.Inject(&Beta::alpha);
    // An absent optional system leaves the field null without a complaint, while Gamma asks for
    // the same type with Inject and gets a log message naming Test.Gamma.
    d.InjectOptional(&Beta::missing);
    d.Inject(&Beta::gamma);
    d.Stop("Stop", &Beta::Stop);
    d.PostInjection(&Beta::OnPostInjection);
}

void Gamma::Describe(SystemDescription& d)
{
    d.Inject(&Gamma::beta);
    d.Inject(&Gamma::missing);
    d.PostInjection(&Gamma::OnPostInjection);
}

class GameSystemsTest : public ::testing::Test
{
protected:
    GameSystemsTest() { g_calls.clear(); }
    ~GameSystemsTest() override { GameSystems::ClearStaticInstance(); }
};

TEST_F(GameSystemsTest, LookupsAnswerByRegistrationName)
{
    GameSystems::ClearStaticInstance();
    EXPECT_EQ(GameSystems::Get<IAlpha>(), nullptr) << "no container: null, nothing logged";
    EXPECT_FALSE(GameSystems::Exists<IAlpha>());

    auto systems = GameSystems::CreateStaticInstance();
    auto alpha = std::make_shared<Alpha>();
    systems->RegisterSystem<IAlpha>(alpha);
    // The same object is now held under a second, free-form name. The last argument leaves its
    // description out, so this entry adds no second set of start and stop methods.
    systems->RegisterSystem(alpha, "QuestManager", false);

    EXPECT_EQ(GameSystems::Get<IAlpha>().get(), static_cast<IAlpha*>(alpha.get()));
    EXPECT_EQ(GameSystems::Get<Alpha>("QuestManager"), alpha);
    // The container can be found through its own interface although the test never registered it,
    // which is also why IGameSystems appears in the list of available systems below.
    EXPECT_EQ(GameSystems::Get<IGameSystems>().get(), static_cast<IGameSystems*>(systems.get()));
    EXPECT_EQ((GameSystems::GetAs<IAlpha, Alpha>()), alpha);
    // The name exists but its object is not an IBeta. That is an exception, unlike an unknown
    // name, which yields null.
    EXPECT_THROW(systems->GetSystem<IBeta>("Test.IAlpha"), SystemCastError);

    std::shared_ptr<Alpha> byName;
    EXPECT_FALSE(GameSystems::TryGet<Alpha>("Nobody", byName)) << "a name not registered, whatever T is";
    EXPECT_EQ(byName, nullptr);
    std::shared_ptr<IAlpha> byType;
    EXPECT_TRUE(GameSystems::TryGet<IAlpha>(byType));
    EXPECT_NE(byType, nullptr);

    // Passing the object looks for Test.Alpha, but the entries are Test.IAlpha and QuestManager,
    // so nothing is removed.
    EXPECT_FALSE(systems->Unregister(*alpha)) << "the object's own class is not what it is registered under";
    EXPECT_TRUE(systems->Unregister<IAlpha>());
    EXPECT_FALSE(GameSystems::Exists<IAlpha>());

    Testing::ExpectLog missing("Unable to find system [Test.IBeta], available systems are\n [\n  \"IGameSystems\",\n"
                               "  \"QuestManager\"\n]");
    EXPECT_EQ(GameSystems::Get<IBeta>(), nullptr);
}

TEST_F(GameSystemsTest, FillsEveryFieldBeforeAnyPostInjectionStep)
{
    auto systems = GameSystems::CreateStaticInstance();
    auto alpha = std::make_shared<Alpha>();
    auto beta = std::make_shared<Beta>();
    auto gamma = std::make_shared<Gamma>();
    systems->RegisterSystem<Beta>(beta);
    systems->RegisterSystem<IAlpha>(alpha);
    systems->RegisterSystem<Gamma>(gamma);
    // Beta is now registered twice, with its description only the first time. Its post-injection
    // step must still run once, as the journal below shows.
    systems->RegisterSystem<IBeta>(beta, false);

    Testing::ExpectLog missing("No object of type Test.IMissing exists in game systems when injecting into Test.Gamma");
    systems->InjectDependenciesIntoSystems();

    EXPECT_EQ(beta->alpha, alpha.get());
    EXPECT_EQ(beta->gamma, gamma.get());
    EXPECT_EQ(gamma->beta, beta.get()) << "a system registered without its description is still injected";
    EXPECT_TRUE(beta->sawGammaFilled);
    // The steps follow registration order, Beta before Gamma. Alpha was registered between them
    // and is absent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Beta.OnPostInjection", "Gamma.OnPostInjection"}))
        << "a class without injected fields gets no post-injection step";
}

TEST_F(GameSystemsTest, InjectsIntoAnObjectThatIsNotRegistered)
{
    auto systems = GameSystems::CreateStaticInstance();
    auto beta = std::make_shared<Beta>();
    systems->RegisterSystem<IBeta>(beta, false);
    // The target lives on the stack and the container never owns it; only its fields are filled
    // and its post-injection step run.
    Gamma target;
    Testing::ExpectLog missing("No object of type Test.IMissing");
    GameSystems::InjectDependenciesIntoTarget(target);
    EXPECT_EQ(target.beta, beta.get());
    EXPECT_EQ(g_calls, std::vector<std::string>{"Gamma.OnPostInjection"}) << "done when the call returns";
}

TEST_F(GameSystemsTest, StartMethodsBecomeJobsNamedAfterTheirClass)
{
    auto systems = GameSystems::CreateStaticInstance();
    systems->RegisterSystem<IAlpha>(std::make_shared<Alpha>());
    Core::Dependency::SystemConfigData config;
    config.functions.push_back({});
    config.functions.back().name = "Alpha.StartSystem";
    // Makes the default-named job wait for CONNECT. The name must match the job name given in
    // Describe, not a method name.
    config.functions.back().dependencies = {"CONNECT"};
    systems->BuildDependencyMap(&config);

    auto& loader = systems->dependencyLoader();
    ASSERT_EQ(loader.JobCount(), 2);
    EXPECT_EQ(loader.GetJobData("Alpha.StartSystem")->Dependencies(), std::vector<std::string>{"CONNECT"});
    EXPECT_EQ(loader.GetJobData("CONNECT")->Flags(), 0u);
    loader.Start();
    // Both jobs call the same method, so the journal holds two equal entries and says nothing
    // about their order. Each returns a completed state, so the loader is finished when Start
    // returns and no frame has to be pumped.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Alpha.StartSystem", "Alpha.StartSystem"}));
    EXPECT_EQ(loader.State(), Core::Dependency::DependencyLoaderState::Finished);

    Testing::ExpectLog none("No system data information was passed into StartSystems()");
    systems->BuildDependencyMap(nullptr);
}

TEST_F(GameSystemsTest, StopMethodsRunOnTheObjectTheyWereFoundOn)
{
    auto systems = GameSystems::CreateStaticInstance();
    auto first = std::make_shared<Alpha>();
    first->throwOnStop = true;
    systems->RegisterSystem<IAlpha>(first);
    systems->RegisterSystem<IBeta>(std::make_shared<Beta>());
    // A Beta object is stored under Gamma's name, and Unregister<Gamma> removes it again, because
    // removal looks at the name and not at the class of the object.
    systems->RegisterSystem(std::make_shared<Beta>(), "Test.Gamma", true);
    systems->Unregister<Gamma>();

    {
        Testing::ExpectLog error("Error while shutting down Test.IAlpha");
        Testing::ExpectLog cause("stuck");
        // The combined flags reach the stop method unchanged; cast to int they give the 5 in the
        // expected "Alpha.Stop 5".
        systems->EndSystems(ResetSettings::Default | ResetSettings::KeepPlayerID);
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Alpha.Stop 5", "Beta.Stop"}))
        << "a throwing stop ends that system's stopping only; an unregistered system is skipped";

    g_calls.clear();
    // Registering under a name already in use replaces the entry. One Beta.Stop then comes from
    // the Test.IBeta entry and one from this replacement, and no Alpha line may appear.
    systems->RegisterSystem(std::make_shared<Beta>(), "Test.IAlpha", true);
    systems->EndSystems(ResetSettings::None);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Beta.Stop", "Beta.Stop"}))
        << "the replaced object's stop methods are gone with it";
}

} // namespace

namespace
{
/// Writes down when it goes.
class Journaled : public GameSystem
{
public:
    QUARRIN_SYSTEM(Journaled, "Test.Journaled")

    explicit Journaled(std::string name) : m_name(std::move(name)) {}
    // The test keeps no pointer of its own, so this runs when the container lets go of the object.
    ~Journaled() override { g_calls.push_back(m_name + " gone"); }

private:
    std::string m_name;
};

void Journaled::Describe(SystemDescription&) {}
} // namespace

TEST_F(GameSystemsTest, SystemsGoInTheReverseOfTheirRegistration)
{
    {
        // A local container rather than the static one, so that the end of the block destroys it
        // and the journal can be read right after.
        GameSystems systems;
        for (const char* name : {"Connection", "Inventory", "Users"})
        {
            systems.RegisterSystem(std::make_shared<Journaled>(name), name, false);
        }
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Users gone", "Inventory gone", "Connection gone"}));
}
