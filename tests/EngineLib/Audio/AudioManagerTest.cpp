/*
 * Drives the audio manager and its handler inside an offscreen application and reads the results
 * back from audio sources and mixer parameters. The manager takes requests, and the handler
 * supplies the sources, the pool and the mixers they play through. Most effects appear only after
 * a frame, so tests make a request, step frames of known length and then look. The later tests
 * build the same objects from XML documents and templates, where clips and items are found through
 * fetch functions.
 */
#include <gtest/gtest.h>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Frame/Application.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "EngineLib/Audio/AudioAssets.h"
#include "EngineLib/Audio/AudioHandler.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/Audio/AudioTypes.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"

using namespace EngineLib;

namespace
{
// Makes a clip of constant level at 8000 samples per second, so one second is 8000 samples. The
// name matters most, since tests tell clips apart by it.
std::shared_ptr<Engine::AudioClip> Tone(const std::string& name, float seconds = 1.0F)
{
    return Engine::AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1F), 8000, name);
}
} // namespace

class AudioManagerTest : public ::testing::Test
{
protected:
    AudioManagerTest() : app(Settings())
    {
        // A fixed seed makes the random pitch the same on every run.
        Engine::PresentationRandom::Seed(7);
        Engine::SceneObject& object = app.Scenes().ActiveScene().CreateObject("Audio");
        handler = &object.AddComponent<AudioHandler>();
        handler->GlobalBGMSource =
            object.CreateChild("Music").AddComponent<Engine::AudioSource>().HandleAs<Engine::AudioSource>();
        handler->GlobalSFXSource =
            object.CreateChild("SFX").AddComponent<Engine::AudioSource>().HandleAs<Engine::AudioSource>();
        // The application already has this mixer with its groups, so the handler's sources are
        // only pointed at them.
        Engine::AudioMixer* global = app.Audio().FindMixer("GlobalMixer");
        handler->GlobalBGMSource->outputGroup = global->FindGroup("Music");
        handler->GlobalSFXSource->outputGroup = global->FindGroup("SFX");
        settings = std::make_shared<AudioSettings>();
        // Order is rank: "High" has index 0 and "Low" index 1.
        settings->_priorities = {"High", "Low"};
        settings->GlobalMixerSettings.settings = {{"Ambient_Volume", 0}, {"SFX_Volume", 0}, {"SFX_Pitch", 1}};
        handler->_audioSettings = settings;
        handler->preferences = &preferences;
        loading = std::make_shared<AudioItemDefinition>();
        loading->clip = Tone("loading");
        handler->loadingScreenAudio = loading;

        utility.StartSystem();
        systems->RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);
        // The manager is not registered here, so it gets the utility directly, and before
        // StartSystem.
        manager->m_behaviourUtility = &utility;
        manager->StartSystem();
        library = std::make_shared<AudioLibrary>();
        // The category without clips is there for the random pick, which has nothing to choose
        // from.
        library->categories = {{"Village", {Tone("Theme"), Tone("Night")}}, {"Empty", {}}};
        // The library is put together in code, so this is called by hand before the manager
        // receives it.
        library->OnLoaded();
        manager->SetLibrary(library);
        // One frame passes before any test body, and the first test finds the loading music
        // already playing.
        Frame();
    }
    ~AudioManagerTest() override { Core::Systems::GameSystems::ClearStaticInstance(); }

    static Engine::ApplicationSettings Settings() { return Testing::OffscreenSettings(8, 8); }

    void Frame(float seconds = 0.05F) { app.Frame(seconds); }
    // The key must be a parameter the mixer has, because the result is dereferenced directly.
    float Global(const char* key) { return *app.Audio().FindMixer("GlobalMixer")->GetFloat(key); }

    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    Platform::MemoryPreferences preferences;
    // Declared before utility, which is created in this application's scenes.
    Engine::Application app;
    BehaviourUtility& utility = BehaviourUtility::CreateInstance(app.Scenes());
    std::shared_ptr<AudioManager> manager = std::make_shared<AudioManager>();
    // Not owned here; the component belongs to its scene object.
    AudioHandler* handler = nullptr;
    std::shared_ptr<AudioSettings> settings;
    std::shared_ptr<AudioItemDefinition> loading;
    std::shared_ptr<AudioLibrary> library;
};

TEST_F(AudioManagerTest, SlidersMapToDecibelsAndAFreshInstallPlaysTheLoadingMusic)
{
    // A slider from 0 to 1 maps to slider * 50 - 40 decibels: 0 gives -40, 1 gives 10, and 5/7,
    // the position with empty preferences, about -4.29.
    EXPECT_NEAR(Global("Ambient_Volume"), 5.0F / 7.0F * 50.0F - 40.0F, 1e-4F);
    EXPECT_TRUE(handler->GlobalBGMSource->IsPlaying());
    EXPECT_EQ(handler->GlobalBGMSource->clip, loading->clip);
    manager->UpdateAudioSetting("GlobalMixer", "Ambient_Volume", 0.0F);
    EXPECT_FLOAT_EQ(Global("Ambient_Volume"), -40.0F);
    manager->UpdateAudioSetting("GlobalMixer", "SFX_Volume", 1.0F);
    EXPECT_FLOAT_EQ(Global("SFX_Volume"), 10.0F);
    // A key the mixer settings don't have must be tolerated; the test passes when the call
    // returns.
    manager->UpdateAudioSetting("GlobalMixer", "Unknown", 1.0F);
}

TEST_F(AudioManagerTest, LibraryIdsNeedExactlyTwoParts)
{
    // An id is category and clip name with one slash. Three parts or a lone category give null,
    // even though "Village" exists.
    EXPECT_NE(library->GetClip("Village/Night"), nullptr);
    EXPECT_EQ(library->GetClip("Village/Theme/Night"), nullptr);
    EXPECT_EQ(library->GetClip("Village"), nullptr);
    // An empty category gives null instead of an index into an empty list.
    EXPECT_EQ(manager->GetRandomClip("Empty"), nullptr);
    manager->PlaySFX("Village/Theme");
    EXPECT_EQ(handler->GlobalSFXSource->clip->Name(), "Theme");
}

TEST_F(AudioManagerTest, ARandomPitchHoldsForTwoFramesThenReturnsToOne)
{
    manager->PlayRandomPitch(Tone("click"), 0.25F);
    const float shifted = Global("SFX_Pitch");
    // The second argument is the largest distance from normal pitch, so 0.25 allows 0.75 to 1.25.
    EXPECT_LE(std::abs(shifted - 1.0F), 0.25F);
    Frame();
    // The shift outlasts the first frame and is taken back in the second.
    EXPECT_FLOAT_EQ(Global("SFX_Pitch"), shifted);
    Frame();
    EXPECT_FLOAT_EQ(Global("SFX_Pitch"), 1.0F);
}

TEST_F(AudioManagerTest, QueuedItemsGrowThePoolAndUnlistedPrioritiesGoFirst)
{
    std::vector<std::shared_ptr<AudioItemDefinition>> items;
    for (int i = 0; i < 11; ++i)
    {
        auto item = std::make_shared<AudioItemDefinition>();
        item->clip = Tone("item" + std::to_string(i));
        // The item queued last is the one whose priority is not in the settings, so finding it in
        // front shows that the queue is sorted by priority and not by arrival.
        item->priorityLevel = i == 10 ? "unlisted" : "Low";
        items.push_back(item);
        manager->Play(item);
    }
    // Play only queues; this frame hands the items to sources. Eleven items leave a pool of 20
    // sources, with 11 of them playing.
    Frame();
    EXPECT_EQ(handler->Pool()->Sources().size(), 20U);
    // The unlisted item stood first and took the first pooled source.
    EXPECT_EQ(handler->Pool()->Sources()[0]->clip, items[10]->clip);
    int playing = 0;
    for (auto* source : handler->Pool()->Sources())
    {
        playing += source->IsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 11);
    EXPECT_EQ(manager->QueuedCount(), 0U);
}

TEST_F(AudioManagerTest, MusicCrossFadesThroughTheMutedSnapshot)
{
    auto next = Tone("next");
    // The duration covers both halves: 0.75 seconds down to -80 decibels, then 0.75 seconds back
    // up, with the clip changed at the bottom.
    manager->TransitionBGM(next, 1.5F);
    for (int i = 0; i < 7; ++i)
    {
        Frame(0.1F);
    }
    // After 0.7 seconds the fade is at -80 * 0.7 / 0.75, about -74.7. One frame moves it by about
    // 10.7, so the tolerance of 1 would catch a fade that is a frame off.
    EXPECT_NEAR(Global("BGM_Mute"), -80.0F * 0.7F / 0.75F, 1.0F);
    EXPECT_EQ(handler->GlobalBGMSource->clip, loading->clip);
    // Two more frames reach 0.9 seconds, past the middle, so the clip has changed.
    for (int i = 0; i < 2; ++i)
    {
        Frame(0.1F);
    }
    EXPECT_EQ(handler->GlobalBGMSource->clip, next);
    // Nine more reach 1.8 seconds, past the full 1.5, so the music is back at full level.
    for (int i = 0; i < 9; ++i)
    {
        Frame(0.1F);
    }
    EXPECT_FLOAT_EQ(Global("BGM_Mute"), 0.0F);

    // The library has only "Village" and "Empty", nothing for this stage, so the music fades out
    // to no clip at all.
    manager->OnStageChanged("VillageStage");
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.1F);
    }
    EXPECT_EQ(handler->GlobalBGMSource->clip, nullptr);
}

TEST_F(AudioManagerTest, AudioContentIsReadFromDocumentsAndItsItemsPlayThroughTheGroupTheyName)
{
    // The transparent comparison lets the fetch below look up a string view without building a
    // string.
    std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> clips{{"audio/day", Tone("Day")},
                                                                                 {"audio/craft", Tone("Craft")}};
    const AudioFetch fetch = [&](std::string_view address) -> std::shared_ptr<Engine::Asset>
    {
        auto found = clips.find(address);
        if (found == clips.end())
        {
            return nullptr;
        }
        auto asset = std::make_shared<Engine::AudioClipAsset>();
        asset->clip = found->second;
        return asset;
    };

    std::shared_ptr<AudioLibrary> read;
    {
        // Lives only in this block, so the message has to come from this one read.
        const Testing::ExpectLog missing("names no audio clip at 'audio/none'");
        read = ReadAudioLibrary(R"(<AudioLibrary>
  <category name="VillageStage_BGM"><clip>audio/day</clip><clip>audio/none</clip></category>
  <item file="Assets/AssetCatalog/Audio/CraftingComplete.asset"/>
</AudioLibrary>)",
                                "audio/library.xml", fetch);
    }
    // The id uses the clip's own name, "Day", not the address it was fetched from.
    EXPECT_EQ(read->GetClip("VillageStage_BGM/Day"), clips["audio/day"]);
    ASSERT_EQ(read->categories.size(), 1U);
    // The clip that could not be fetched is left out, and the rest of the category stays.
    EXPECT_EQ(read->categories[0].clips.size(), 1U);
    ASSERT_EQ(read->audioItems.size(), 1U);
    // The item is listed under its file name without folder or extension, although the fetch has
    // nothing for it.
    EXPECT_EQ(read->audioItems[0]->assetName(), "CraftingComplete");

    std::shared_ptr<AudioSettings> settingsRead;
    {
        // A mixer that is not known is logged and the read goes on, whereas malformed XML further
        // down throws.
        const Testing::ExpectLog unknown("there is no mixer 'AtticMixer' to set");
        settingsRead = ReadAudioSettings(R"(<AudioSettings>
  <priority>High</priority><priority>Low</priority>
  <mixer id="GlobalMixer"><setting key="Ambient_Volume" value="0.5"/><setting key="SFX_Pitch" value="1"/></mixer>
  <mixer id="AtticMixer"><setting key="Dust" value="1"/></mixer>
</AudioSettings>)",
                                         "audio/settings.xml");
    }
    // The priority is found regardless of case, and the result is its index in the list.
    EXPECT_EQ(settingsRead->GetPriority("low"), 1);
    ASSERT_NE(settingsRead->GetAudioSetting("GlobalMixer", "Ambient_Volume"), nullptr);
    EXPECT_EQ(settingsRead->GetAudioSetting("GlobalMixer", "Ambient_Volume")->settingValue, 0.5F);
    // "MainMixer" has no settings in the document, so the answer is null.
    EXPECT_EQ(settingsRead->GetAudioSetting("MainMixer", "Ambient_Volume"), nullptr);
    EXPECT_THROW(ReadAudioSettings("<AudioSettings><priority>", "audio/broken.xml"), Core::Fields::XmlReadError);

    // An item names its group; the handler finds it when the item plays.
    const auto item =
        ReadAudioItem(R"(<AudioItemDefinition clip="audio/craft" mixerGroup="GlobalMixer/SFX" priorityLevel="High"/>)",
                      "audio/craft_item.xml", fetch);
    EXPECT_EQ(item->clip, clips["audio/craft"]);
    EXPECT_EQ(item->priorityLevel, "High");

    // A template hands the item to a trigger, which plays it through the registered manager when enabled.
    systems->RegisterSystem<IAudioManager>(manager, false);
    Engine::ComponentRegistry registry;
    // The template reader can only create component types that are in the registry, the trigger
    // among them.
    registry.Add(AudioComponentTypes());
    Engine::TemplateLibrary templates(registry);
    templates.SetFetch([&](std::string_view address) -> std::shared_ptr<Engine::Asset>
                       { return address == "audio/craft_item" ? item : nullptr; });
    const auto definition = templates.Read(
        R"(<Object name="Anvil"><AudioTrigger audioItem="audio/craft_item" playOnEnable="true"/></Object>)",
        "stages/anvil.xml");
    Engine::SceneObject& anvil = definition->Instantiate(app.Scenes().ActiveScene());
    EXPECT_EQ(anvil.GetComponent<AudioTrigger>()->audioItem, item);
    // Enabling the trigger only queued the item; this frame gives it a pooled source.
    Frame();
    Engine::AudioSource* source = handler->GetPooledSourcePlayingClip(item->clip);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    // "GlobalMixer/SFX" is read as mixer, then group.
    EXPECT_EQ(source->outputGroup, app.Audio().FindMixer("GlobalMixer")->FindGroup("SFX"));

    auto lost = std::make_shared<AudioItemDefinition>();
    lost->name = "lost";
    // The mixer exists but the group doesn't, so the lookup logs the full path and returns null.
    lost->mixerGroupName = "GlobalMixer/Attic";
    const Testing::ExpectLog noGroup("The audio item 'lost' names no mixer group 'GlobalMixer/Attic'");
    EXPECT_EQ(handler->OutputGroupOf(*lost), nullptr);
}

TEST(AudioHandlerTest, ATemplateWritesTheHandlersSourcesAndMixersWithTheirGroupsAndSnapshots)
{
    Engine::Application app(Testing::OffscreenSettings(8, 8));
    auto loading = std::make_shared<AudioItemDefinition>();
    loading->clip = Tone("loading");
    loading->mixerGroupName = "GlobalMixer/Music";
    Engine::ComponentRegistry registry;
    // Both sets are needed: one for the plain audio sources, the other for the handler.
    registry.Add(Engine::AudioComponentTypes());
    registry.Add(AudioComponentTypes());
    Engine::TemplateLibrary templates(registry);
    templates.SetFetch([&](std::string_view address) -> std::shared_ptr<Engine::Asset>
                       { return address == "audio/loading" ? loading : nullptr; });
    // References starting with # name objects inside the same template. The handler's mixers are
    // written in full: groups with parents, parameters bound to a group, and a snapshot that sets
    // a parameter.
    const auto definition = templates.Read(R"(<Object name="Audio">
  <AudioHandler loadingScreenAudio="audio/loading" GlobalBGMSource="#Music" GlobalSFXSource="#Effects"
                _poolParent="#Pool">
    <mixers>
      <Mixer name="MainMixer">
        <groups><Group name="GlobalMixer"/></groups>
        <parameters><Parameter name="Global_Volume" group="GlobalMixer"/></parameters>
      </Mixer>
      <Mixer name="GlobalMixer" output="MainMixer/GlobalMixer">
        <groups><Group name="Fade"/><Group name="Music" parent="Fade"/><Group name="Lost" parent="Nowhere"/></groups>
        <parameters><Parameter name="BGM_Mute" group="Fade"/><Parameter name="SFX_Pitch" target="Pitch"/></parameters>
        <snapshots>
          <Snapshot name="BGM_Muted"><values><Value parameter="BGM_Mute" value="-80"/></values></Snapshot>
        </snapshots>
      </Mixer>
    </mixers>
  </AudioHandler>
  <Object name="Music"><AudioSource/></Object>
  <Object name="Effects"><AudioSource/></Object>
  <Object name="Pool"/>
</Object>)",
                                           "scenes/audio.xml");
    Engine::SceneObject* audio = nullptr;
    {
        // Only the group with the unknown parent is dropped; the mixer and its other groups are
        // still made.
        const Testing::ExpectLog lost("The mixer 'GlobalMixer' has no group 'Nowhere'");
        audio = &definition->Instantiate(app.Scenes().ActiveScene());
    }
    app.Frame(0.05F);
    auto& handler = *audio->GetComponent<AudioHandler>();
    EXPECT_EQ(handler.GlobalBGMSource.Get(), audio->FindChild("Music")->GetComponent<Engine::AudioSource>());
    // Sources are looked up by the name of their object, not by the field that holds them.
    EXPECT_EQ(handler.GetSource("Effects"), handler.GlobalSFXSource.Get());
    EXPECT_EQ(audio->FindChild("Pool")->ChildCount(), static_cast<std::size_t>(AudioHandler::SOURCE_POOL_SIZE));

    Engine::AudioMixer* global = handler.GetMixerWithId("GlobalMixer");
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global, app.Audio().FindMixer("GlobalMixer"));
    // The output names mixer and group, so this is the group "GlobalMixer" inside "MainMixer", not
    // the mixer of the same name.
    EXPECT_EQ(global->Output(), app.Audio().FindMixer("MainMixer")->FindGroup("GlobalMixer"));
    EXPECT_EQ(global->FindGroup("Music")->Parent(), global->FindGroup("Fade"));
    EXPECT_EQ(global->FindGroup("Lost"), nullptr);
    EXPECT_EQ(handler.GetMixerWithId("VillageMixer"), nullptr) << "the template wrote no village mixer";
    // The loading music plays through the group its item names, and the written snapshot silences it.
    EXPECT_TRUE(handler.GlobalBGMSource->IsPlaying());
    Engine::AudioMixerGroup* music = global->FindGroup("Music");
    EXPECT_EQ(handler.GlobalBGMSource->outputGroup, music);
    EXPECT_FLOAT_EQ(music->Gain(), 1.0F);
    // The snapshot sets BGM_Mute on "Fade", the parent of "Music", so the drop reaches the child
    // through the hierarchy. With a duration of zero it applies at once, and -80 decibels is a
    // gain of 0.0001, below the limit tested.
    global->TransitionTo("BGM_Muted", 0.0F);
    EXPECT_LT(music->Gain(), 0.001F);
    EXPECT_TRUE(global->SetFloat("SFX_Pitch", 1.5F));
    // The parameter names no group, so it acts on the mixer's master.
    EXPECT_FLOAT_EQ(global->Master().pitch, 1.5F);
}

TEST_F(AudioManagerTest, TheStartListensToTheStagesThatComeOnTopUntilTheStop)
{
    // A second manager is used because the fixture's own has already started without a source of
    // stage changes.
    auto other = std::make_shared<AudioManager>();
    int subscribed = 0;
    int ended = 0;
    other->stageChanges = [&](const std::function<void(std::string_view)>& listener)
    {
        ++subscribed;
        EXPECT_TRUE(listener);
        // The callback runs when the subscription ends, which is how the test sees that StopSystem
        // lets go of it.
        return Core::Subscription([&ended] { ++ended; });
    };
    other->m_behaviourUtility = &utility;
    other->StartSystem();
    Frame();
    // Start and the following frame together subscribe exactly once.
    EXPECT_EQ(subscribed, 1);
    other->StopSystem(Core::ResetSettings::Default);
    EXPECT_EQ(ended, 1);
}
