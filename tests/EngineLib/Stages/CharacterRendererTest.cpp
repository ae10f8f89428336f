/*
 * Checks bone lookup and the set-up of a character from aesthetic data, using a small asset pack
 * written to a temporary folder. The catalog loads from that pack, and the renderer takes its
 * sprite, bones and animator controller from it over several frames. So a set-up has three stages
 * in the tests: SetupFromAestheticData starts it, Frames() lets the loads finish, and then the
 * result is read. Bones created from a template are looked up through the bone collection that the
 * fixture gives to the renderer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Frame/Application.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Stages/BoneCollection.h"
#include "EngineLib/Stages/CharacterRenderer.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"

using namespace EngineLib;

TEST(BoneCollectionTest, OwnBonesOverrideInheritedOnesAndUnknownNamesGiveTheCollection)
{
    Engine::SceneManager scenes;
    Engine::SceneObject& outer = scenes.ActiveScene().CreateObject("Outer");
    Engine::SceneObject& hand = outer.CreateChild("bone_hand");
    Engine::SceneObject& head = outer.CreateChild("Bone_Head");
    outer.CreateChild("body");
    auto& outerBones = outer.AddComponent<BoneCollection>();
    // The prefix is matched without regard to case, so bone_hand and Bone_Head count and body
    // doesn't: 2.
    outerBones.SetupStaticBonesByPrefixName();
    EXPECT_EQ(outerBones.m_staticBones.size(), 2U);

    Engine::SceneObject& inner = outer.CreateChild("Inner");
    Engine::SceneObject& ownHand = inner.CreateChild("bone_hand");
    auto& innerBones = inner.AddComponent<BoneCollection>();
    innerBones.InputDynamicBones({ownHand.GetHandle()});
    // Both collections know a bone_hand. The inner one finds its own first, falls back to the
    // outer one for Bone_Head, and leaves the outer lookup unchanged.
    EXPECT_EQ(innerBones.GetBone("bone_hand"), &ownHand);
    EXPECT_EQ(innerBones.GetBone("Bone_Head"), &head);
    EXPECT_EQ(outerBones.GetBone("bone_hand"), &hand);
    // An empty or unknown name gives the collection's own object, so callers don't get null for
    // it.
    EXPECT_EQ(innerBones.GetBone(""), &inner);
    EXPECT_EQ(innerBones.GetBone("tail"), &inner);
}

class CharacterRendererTest : public ::testing::Test
{
protected:
    CharacterRendererTest() : app(Settings())
    {
        std::filesystem::create_directories(pack);
        // An 8 by 8 image at the 4 pixels per unit set in the catalog gives a sprite 2 units
        // square, which the radius checks rely on.
        auto writer = Engine::Renderer::CreateOffscreen(8, 8);
        writer->Clear({0, 1, 0, 1});
        writer->SavePng((pack / "goblin.png").string());
        // The prefab rows can name the PNG as their file because the GameObject reader below never
        // opens it; it goes by the address alone.
        std::ofstream(pack / "catalog.tsv")
            << "Assets/AssetCatalog/Sprites/Goblin.png\tSprite\t\tgoblin.png\tppu=4\n"
               "Assets/AssetCatalog/Bones/Biped.prefab\tGameObject\t\tgoblin.png\n"
               "Assets/AssetCatalog/Bones/Quad.prefab\tGameObject\t\tgoblin.png\n"
               "Assets/AssetCatalog/SpriteShadowCaster.prefab\tGameObject\t\tgoblin.png\n"
               "Assets/AssetCatalog/Animation/Goblin.controller\tAnimatorController\t\tgoblin.controller\n";
        std::ofstream(pack / "goblin.controller")
            << R"(<AnimatorController name="goblin"><state name="idle" default="true">)"
               R"(<clip name="idle" length="1" loop="true"/></state></AnimatorController>)";
        systems->RegisterSystem<IAssetCatalogManager>(catalog.AsShared(), false);
        catalog.bundledPack = pack;
        catalog.Content().AddReader("GameObject",
                                    [](const Engine::ContentLocation& location)
                                    {
                                        auto asset = std::make_shared<Engine::TemplateAsset>();
                                        // The address arrives in lower case, without the catalog
                                        // folder or the file extension.
                                        const bool shadow = location.address == "spriteshadowcaster";
                                        // Fills the root of an instance made from the template:
                                        // the shadow gets a sprite renderer, every other template
                                        // a bone_hand child for the lookup checks.
                                        asset->source = {location.address, [shadow](Engine::SceneObject& root)
                                                         {
                                                             if (shadow)
                                                             {
                                                                 root.AddComponent<Engine::SpriteRenderer>();
                                                                 return;
                                                             }
                                                             root.CreateChild("bone_hand");
                                                         }};
                                        return std::vector<std::shared_ptr<Engine::Asset>>{asset};
                                    });
        Testing::ExpectLog noVersion("Could not extract server's expected game data version");
        catalog.Initialize();
        character.AddComponent<Engine::SpriteRenderer>();
        bones = &character.AddComponent<BoneCollection>();
        renderer = &character.AddComponent<CharacterRenderer>();
        renderer->m_boneCollection = bones->HandleAs<BoneCollection>();
    }
    ~CharacterRendererTest() override
    {
        // The destructor body runs before the members are destroyed, so the static instance is
        // cleared while the application still exists.
        Core::Systems::GameSystems::ClearStaticInstance();
        std::filesystem::remove_all(pack);
    }

    static Engine::ApplicationSettings Settings() { return Testing::OffscreenSettings(32, 32); }

    // An empty path leaves out the bones entry altogether, which sets up a character without
    // bones.
    AestheticData::Dictionary Entries(const std::string& bonesPath)
    {
        AestheticData::Dictionary data;
        data["sprite"] = Core::Value(std::make_shared<IndirectSprite>("Assets/AssetCatalog/Sprites/Goblin.png"));
        if (!bonesPath.empty())
        {
            data["bones"] = Core::Value(std::make_shared<IndirectTemplate>(bonesPath));
        }
        return data;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            app.Frame(0.02F);
        }
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path pack =
        std::filesystem::temp_directory_path() / ("quarrin-character-" + std::to_string(::getpid()));
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    // The order of these members matters: the catalog is created from the application's scenes,
    // and the character lives in its active scene.
    Engine::Application app;
    AssetCatalogManager& catalog = AssetCatalogManager::CreateInstance(app.Scenes());
    Engine::SceneObject& character = app.Scenes().ActiveScene().CreateObject("Goblin");
    BoneCollection* bones = nullptr;
    CharacterRenderer* renderer = nullptr;
};

TEST_F(CharacterRendererTest, ASetUpShowsTheSpriteOnlyWithItsBonesInPlace)
{
    int changes = 0;
    auto subscription = renderer->onSpriteChanged.Subscribe([&] { ++changes; });
    renderer->SetupFromAestheticData(Entries("Assets/AssetCatalog/Bones/Biped.prefab"));
    // Hidden as soon as a set-up starts, so the sprite isn't shown before its bones are there.
    EXPECT_FALSE(renderer->m_spriteRenderer->Enabled());
    Frames(8);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(renderer->m_spriteRenderer->Enabled());
    ASSERT_NE(renderer->m_boneRoot.Get(), nullptr);
    EXPECT_EQ(renderer->m_boneRoot->Name(), "Biped");
    EXPECT_EQ(bones->GetBone("bone_hand")->Parent(), renderer->m_boneRoot.Get());
    EXPECT_FLOAT_EQ(renderer->radius(), 1.0F);
    // The shadow's template is loaded once shadows are asked for, not before.
    renderer->m_enableShadows = true;
    Frames(3);
    ASSERT_NE(renderer->shadow(), nullptr);
    EXPECT_EQ(renderer->shadow()->sprite, renderer->m_spriteRenderer->sprite);

    Engine::SceneObject* before = renderer->m_boneRoot.Get();
    renderer->SetupFromAestheticData(Entries("Assets/AssetCatalog/Bones/Biped.prefab"));
    Frames(8);
    // The same template again keeps the existing root, and doesn't scale it a second time.
    EXPECT_EQ(renderer->m_boneRoot.Get(), before);
    EXPECT_EQ(before->GetTransform().LocalScale(), glm::vec3(1.0F));

    renderer->SetupFromAestheticData(Entries("Assets/AssetCatalog/Bones/Quad.prefab"));
    Frames(8);
    EXPECT_EQ(renderer->m_boneRoot->Name(), "Quad");
    EXPECT_EQ(bones->GetBone("bone_hand")->Parent(), renderer->m_boneRoot.Get());
}

// The radius is the smaller of the scaled half width and half height: a scale of 3.5 by 2 gives 2,
// and 3 by 4 gives 3. The size stays at 1 by 1 under these scales. A zero x scale must give 0 for
// both the radius and size.x, and a half turn must not make the radius negative.
TEST_F(CharacterRendererTest, TheRadiusCountsEveryScaleAboveTheSpriteAndTheSizeLeavesTheCharactersOut)
{
    // The sprite is 2 units square; the figure above the character scales it as a fighter's template does.
    struct Case
    {
        const char* name;
        glm::vec3 figureScale;
        glm::vec3 characterScale;
        glm::vec3 figureTurn;
        float radius;
        glm::vec2 size;
    };
    const Case CASES[] = {
        {"unscaled", glm::vec3(1.0F), glm::vec3(1.0F), glm::vec3(0.0F), 1.0F, {1.0F, 1.0F}},
        {"scaled figure", {3.5F, 2.0F, 1.0F}, glm::vec3(1.0F), glm::vec3(0.0F), 2.0F, {1.0F, 1.0F}},
        {"scaled character", glm::vec3(1.0F), {3.0F, 4.0F, 1.0F}, glm::vec3(0.0F), 3.0F, {1.0F, 1.0F}},
        {"turned to face left", {3.5F, 3.5F, 1.0F}, glm::vec3(1.0F), {0.0F, 180.0F, 0.0F}, 3.5F, {1.0F, 1.0F}},
        {"flattened", {0.0F, 2.0F, 1.0F}, glm::vec3(1.0F), glm::vec3(0.0F), 0.0F, {0.0F, 1.0F}},
    };
    renderer->SetupFromAestheticData(Entries(""));
    Frames(8);
    Engine::SceneObject& figure = app.Scenes().ActiveScene().CreateObject("Figure");
    character.SetParent(&figure);
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(test.name);
        figure.GetTransform().SetLocalScale(test.figureScale);
        figure.GetTransform().SetLocalEulerDegrees(test.figureTurn);
        character.GetTransform().SetLocalScale(test.characterScale);
        EXPECT_NEAR(renderer->radius(), test.radius, 1e-5F);
        EXPECT_NEAR(renderer->size().x, test.size.x, 1e-5F);
        EXPECT_NEAR(renderer->size().y, test.size.y, 1e-5F);
    }
}

TEST_F(CharacterRendererTest, AControllerIsInstalledOnceAndItsAbsenceStopsTheAnimator)
{
    auto& animator = character.AddComponent<Engine::Animator>();
    renderer->m_animator = animator.HandleAs<Engine::Animator>();
    AestheticData::Dictionary data = Entries("");
    data["animationController"] =
        Core::Value(std::make_shared<IndirectAnimatorController>("Assets/AssetCatalog/Animation/Goblin.controller"));
    renderer->SetupFromAestheticData(data);
    Frames(8);
    ASSERT_NE(animator.controller, nullptr);
    EXPECT_TRUE(animator.Enabled());
    EXPECT_EQ(animator.CurrentState(), "idle");
    // The same controller is not installed again, which would restart it at a random time.
    const auto installed = animator.controller;
    // With a fixed seed and a start at 0, a controller installed again would show as a jump in
    // time.
    Engine::PresentationRandom::Seed(3);
    animator.Play("idle", 0.0F);
    renderer->SetupFromAestheticData(data);
    Frames(8);
    EXPECT_EQ(animator.controller, installed);
    // The clip is 1 second long, so 8 frames of 0.02 seconds bring it to 0.16; the tolerance
    // allows for about one frame more or less.
    EXPECT_NEAR(animator.NormalizedTime(), 8 * 0.02F, 0.03F);
    renderer->SetupFromAestheticData(Entries(""));
    Frames(8);
    EXPECT_FALSE(animator.Enabled());
}

TEST_F(CharacterRendererTest, WithoutASpriteTheCharacterStaysHiddenAndDestroyingMidSetUpIsClean)
{
    renderer->SetupFromAestheticData(AestheticData::Dictionary{});
    Frames(2);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FALSE(renderer->m_spriteRenderer->Enabled());

    // The set-up without a sprite switched the component off, so it's enabled again before the
    // next one.
    renderer->SetEnabled(true);
    renderer->SetupFromAestheticData(Entries("Assets/AssetCatalog/Bones/Biped.prefab"));
    // Destroyed while its loads are under way. The fixture's renderer and bones pointers are dead
    // once the object is gone and must not be used after this.
    app.Scenes().Destroy(character);
    Frames(8);
    EXPECT_EQ(app.Scenes().ActiveScene().FindRoot("Goblin"), nullptr);
}

TEST_F(CharacterRendererTest, TheBoneRootLeansTowardsItsTargetWithoutAShadow)
{
    Engine::SceneObject& root = character.CreateChild("BoneRoot");
    Engine::SceneObject& target = app.Scenes().ActiveScene().CreateObject("Target");
    target.GetTransform().SetWorldPosition({0.0F, 4.0F, 0.0F});
    renderer->m_boneRoot = root.GetHandle();
    renderer->m_offsetTowards = target.GetHandle();
    renderer->m_offset = 0.5F;
    Frames(1);
    // The target is 4 units up, but only its direction counts: the root moves by m_offset, 0.5,
    // along y.
    EXPECT_EQ(root.GetTransform().WorldPosition(), glm::vec3(0.0F, 0.5F, 0.0F));
}
