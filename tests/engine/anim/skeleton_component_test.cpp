/*
 * Runs skeleton components inside a test world, from loading an asset to the quads they hand out
 * for drawing. Objects are set inactive, given their components and settings, then activated,
 * because activation is when the skeleton gets built from its asset. From there world steps
 * advance the animation, and the tests read back bones, notices, quads or ghost copies. Loading
 * failures are checked through the world's log, where an expected error must be allowed before the
 * final check for errors.
 */
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_asset.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SkeletonAnimation, SampleSkeletonPlaysInTheWorldWithACombinedSkin) {
    testing::World world;
    GameObject* go = GameObject::Create("Mascot");
    go->transform()->SetLocalPosition({2, 0, 0});
    // Set up while inactive, as a template would: Awake builds from the asset.
    go->SetActive(false);
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataAsset = SkeletonDataAsset::Load("Skeletons/Mascot");
    skeleton->initialSkinName = "hat_red";
    go->SetActive(true);
    ASSERT_TRUE(skeleton->IsValid());

    auto combined = std::make_shared<Skin>("hat_blue");
    // FindSkin's result is dereferenced at once, so both names must exist in the sample file.
    for (const char* name : {"hat_blue", "glow"})
        combined->AddSkin(*skeleton->GetSkeleton()->Data()->FindSkin(name));
    skeleton->GetSkeleton()->SetSkin(combined);
    skeleton->GetSkeleton()->SetSlotsToSetupPose();

    std::vector<std::string> notices;
    TrackEntryPtr entry = skeleton->GetAnimationState()->SetAnimation(0, "jump", false);
    // The handlers go on the entry after SetAnimation but before the first step, so nothing has
    // played yet that they could miss.
    entry->UserEvent += [&](TrackEntry&, const SkeletonEvent& e) { notices.push_back(e.Name()); };
    entry->Complete += [&](TrackEntry&) { notices.push_back("complete"); };
    world.StepSeconds(0.3);
    // Mid-jump the root is 80 pixels up: 0.8 world units above the object.
    const Bone* root = skeleton->GetSkeleton()->FindBone("root");
    EXPECT_NEAR(root->worldY, 80.0f, 2.0f);
    // Brings the total to 0.9 s, past the end of the 0.8 s jump, so the landing event and the
    // completion have both been sent.
    world.StepSeconds(0.6);
    EXPECT_EQ(notices, (std::vector<std::string>{"land", "complete"}));

    // The list is in drawing order. The combined skin replaces the body image with the glowing one
    // and adds the blue hat, while the red hat of the initial skin must be gone.
    std::vector<std::string> images;
    for (const AttachmentQuad& quad : skeleton->WorldQuads())
        images.push_back(quad.image);
    EXPECT_EQ(images, (std::vector<std::string>{"Mascot/Arm", "Mascot/Arm", "Mascot/BodyGlow", "Mascot/Head",
                                                "Mascot/HatBlue"}));
    // Index 2 is the body in the list above. Corners 0 and 2 are opposite, so their midpoint is
    // the quad's centre, whatever its rotation.
    const AttachmentQuad body = skeleton->WorldQuads()[2];
    const Vector2 centre = (body.corners[0] + body.corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 2.0f, 1e-3f);              // on the object
    EXPECT_NEAR(centre.y, (40 + 30) * 0.01f, 1e-3f); // body bone at 40, attachment 30 along it
    world.ExpectNoErrors();
}

TEST(SkeletonAnimation, MissingAssetLogsOnceAndLeavesAnEmptyComponent) {
    testing::World world;
    world.AllowError("Nobody.json");
    // Loaded once and shared by both objects: the failure must be remembered in the asset, or the
    // second object or a later frame would log it again.
    auto asset = SkeletonDataAsset::Load("Skeletons/Nobody");
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create("Ghost");
        go->SetActive(false);
        auto* graphic = go->AddComponent<SkeletonGraphic>();
        graphic->skeletonDataAsset = asset;
        go->SetActive(true);
        EXPECT_FALSE(graphic->IsValid());
        EXPECT_TRUE(graphic->WorldQuads().empty());
    }
    world.Step(3);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "Nobody.json"), 1);
    world.ExpectNoErrors();
}

TEST(ResourceFiles, AnimationAndSkeletonPathsCannotLeaveTheResourceFolder) {
    testing::World world;
    // Real files of each kind, outside the resource folder, named by a path of "..".
    std::string escape;
    for (int i = 0; i < 40; ++i)
        escape += "../";
    // Forty steps up reach the root of the file system from any resource folder less deep than
    // that, and further ".." stay there. Dropping the leading slash of the data path then joins it
    // on as a relative path.
    escape += world.dataPath().substr(1) + "/";
    const std::string resources = std::string(RINGSTEP_CONTENT_DIR) + "/Resources/";
    std::filesystem::copy_file(resources + "Animations/PopupAnimator.json",
                               world.dataPath() + "/Controller.json");
    std::filesystem::copy_file(resources + "Animations/PopupOpen.json", world.dataPath() + "/Clip.json");
    std::filesystem::copy_file(resources + "Skeletons/Mascot.json", world.dataPath() + "/Skeleton.json");
    // Shows that the copied skeleton file loads by its full path, so the null result below comes
    // from the path and not from the content.
    ASSERT_NE(SkeletonData::LoadFile(world.dataPath() + "/Skeleton.json"), nullptr);

    world.AllowError("leaves the resource folder");
    EXPECT_EQ(AnimatorController::Load(escape + "Controller"), nullptr);
    EXPECT_EQ(AnimationClip::Load(escape + "Clip"), nullptr);
    // Unlike the other two loaders, this one returns an asset even for a refused path; the null
    // appears when its data is asked for.
    EXPECT_EQ(SkeletonDataAsset::Load(escape + "Skeleton")->GetSkeletonData(), nullptr);
    EXPECT_EQ(world.log().Count(LogLevel::Error, "leaves the resource folder"), 3);
    world.ExpectNoErrors();
}

TEST(SkeletonGhost, TrailSpawnsFadesAndKeepsAtMostItsMaximum) {
    testing::World world;
    GameObject* go = GameObject::Create("Runner");
    go->SetActive(false);
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataAsset = SkeletonDataAsset::Load("Skeletons/Mascot");
    auto* ghost = go->AddComponent<SkeletonGhost>();
    // One second at this interval gives time for about ten spawns, well over the limit of 3, so
    // old ghosts have to make way.
    ghost->spawnInterval = 0.1f;
    ghost->maximumGhosts = 3;
    ghost->fadeSpeed = 1.0f;
    ghost->color = Color(1, 0, 1, 0.5f);
    go->SetActive(true);

    world.StepSeconds(1.0);
    ASSERT_EQ(ghost->Ghosts().size(), 3u);
    // Newest last and brightest; every copy is tinted.
    EXPECT_GT(ghost->Ghosts().back().alpha, ghost->Ghosts().front().alpha);
    EXPECT_FLOAT_EQ(ghost->Ghosts().back().quads.at(0).color.g, 0.0f);

    // Switching off stops new ghosts, but those already there must go on fading until they are
    // removed.
    ghost->ghostingEnabled = false;
    world.StepSeconds(1.1);
    EXPECT_TRUE(ghost->Ghosts().empty());
}

} // namespace
} // namespace engine
