// The equipment preview components: part skins combined into one, grafted
// attachments, and the animation preview's lists, scrubbing and playback.
#include "foundation/FoundationFixture.h"
#include "engine/render/Sprite.h"
#include "foundation/utils/EquipmentPreview.h"

using namespace game;

namespace {

// Nine skins, counting "default", and two animations, numbers the tests rely on. The part skins
// map a slot straight to an image name; "Template" instead names its hand attachment "weapon", the
// name that slot asks for.
constexpr const char* kHero = R"({"name": "Hero",
 "slots": [{"name": "body", "attachment": "body"}, {"name": "fin", "attachment": "fin"},
           {"name": "jaw", "attachment": "jaw"}, {"name": "tail", "attachment": "tail"},
           {"name": "hand", "attachment": "weapon"}],
 "skins": {"default": {"body": "body_plain"},
           "Body/Body_Normal": {"body": "body_normal"}, "Body/Body_Legend": {"body": "body_legend"},
           "Fin/Fin_Normal": {"fin": "fin_normal"}, "Fin/Gold": {"fin": "fin_gold"},
           "Jaw/Jaw_Normal": {"jaw": "jaw_normal"}, "Tail/Tail_Normal": {"tail": "tail_normal"},
           "Weapon/Sword": {"hand": "sword"}, "Template": {"hand": {"weapon": "weapon_template"}}},
 "animations": {"idle": {"duration": 1.0}, "swim": {"duration": 0.5}}})";

class EquipmentTest : public FoundationTest {
 protected:
  // Each test gets the skeleton file written first, since Skeleton() loads it by path.
  void SetUp() override {
    FoundationTest::SetUp();
    WriteAsset("Spine/Hero.skeleton.json", kHero);
  }
  // The data asset is assigned before Initialize, which builds the skeleton from it.
  engine::SkeletonAnimation* Skeleton(const char* name) {
    auto* go = engine::GameObject::Create(name);
    auto* sa = go->AddComponent<engine::SkeletonAnimation>();
    sa->skeletonDataAsset = engine::Resources::Load<engine::spine::SkeletonData>("Spine/Hero");
    sa->Initialize(true);
    return sa;
  }
  // Returns the attachment's own name, such as "fin_gold", not the name the slot asks for. A
  // missing slot and an empty one both give "".
  static std::string Shown(engine::SkeletonAnimation* sa, const char* slot) {
    auto* s = sa->Skeleton()->FindSlot(slot);
    return s && s->GetAttachment() ? s->GetAttachment()->Name : "";
  }
};

TEST_F(EquipmentTest, PartSkinsCombineOnBothSkeletonsAndSwapByType) {
  auto* hero = Skeleton("Hero");
  auto* shadow = Skeleton("Shadow");
  auto* mgr = engine::GameObject::Create("Equip")->AddComponent<HeroEquipmentManager>();
  mgr->skeletonAnimation = hero;
  mgr->skeleton_Shadow = shadow;
  mgr->m_EnableRightWeapon = true;
  mgr->m_WeaponRight = "Weapon/Sword";
  // The fields are set before this step; the skin list is checked after it.
  world->Step();
  EXPECT_EQ(mgr->listOfSkins.size(), 9u);

  mgr->SetSkin("Template");
  EXPECT_EQ(mgr->templateSkinName, "Template");
  for (auto* sa : {hero, shadow}) {
    // The skeletons do not wear "Template" itself but a combined skin named BaseSkin, filled with
    // the normal parts.
    EXPECT_EQ(sa->Skeleton()->GetSkin()->Name(), "BaseSkin");
    EXPECT_EQ(Shown(sa, "body"), "body_normal");
    EXPECT_EQ(Shown(sa, "fin"), "fin_normal");
    EXPECT_EQ(Shown(sa, "tail"), "tail_normal");
  }

  // The pointer is compared because a successful change installs another skin object, while a
  // refused one leaves the current one in place.
  auto* before = hero->Skeleton()->GetSkin();
  mgr->ChangeEquip("fins", "Missing");  // no such skin: nothing changes
  EXPECT_EQ(hero->Skeleton()->GetSkin(), before);
  // The type "fins" and the name "Gold" together select the skin "Fin/Gold".
  mgr->ChangeEquip("fins", "Gold");
  EXPECT_NE(hero->Skeleton()->GetSkin(), before);
  EXPECT_EQ(Shown(hero, "fin"), "fin_gold");
  EXPECT_EQ(Shown(shadow, "fin"), "fin_normal");  // the character only
  // This name matches none of the skins above; what is checked is that the blade default ends up
  // as the legend body.
  mgr->ChangeEquip("blade", "FinsVoid");
  EXPECT_EQ(mgr->m_Blade_Default, "Body/Body_Legend");
}

TEST_F(EquipmentTest, GraftedAttachmentsAreClonedOnceAndShown) {
  auto* hero = Skeleton("Hero");
  auto* mgr = engine::GameObject::Create("Equip")->AddComponent<HeroEquipmentManager>();
  mgr->skeletonAnimation = hero;
  // "Template" is the skin with a "weapon" attachment on the hand slot, the names the axe below
  // refers to.
  mgr->SetSkin("Template");
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->path = "Images/Equip/axe";
  EquipAsset axe("hand", sprite, "weapon");
  mgr->EquipSlot(axe, "weapon");
  EXPECT_EQ(Shown(hero, "hand"), "Images/Equip/axe");
  EXPECT_EQ(mgr->cachedAttachments.size(), 1u);
  // Equipping the same asset again must reuse the cached clone, so the count stays at 1.
  mgr->EquipSlot(axe, "weapon");
  EXPECT_EQ(mgr->cachedAttachments.size(), 1u);

  EquipAsset nowhere("no_slot", sprite, "weapon");
  mgr->EquipSlot(nowhere, "weapon");
  EXPECT_TRUE(log.Contains("no slot 'no_slot'"));
  // An unknown slot is only logged; the axe equipped earlier stays visible.
  EXPECT_EQ(Shown(hero, "hand"), "Images/Equip/axe");
}

TEST_F(EquipmentTest, PreviewListsScrubsAndPlays) {
  auto* sa = Skeleton("Preview");
  // The object is inactive while the component is added, so selectedSkinName is already set when
  // activation starts the preview and applies it.
  sa->gameObject()->SetActive(false);
  auto* preview = sa->gameObject()->AddComponent<PreviewSkeletonAnim>();
  preview->selectedSkinName = "Fin/Gold";
  sa->gameObject()->SetActive(true);
  EXPECT_EQ(preview->AvailableAnimations(), (std::vector<std::string>{"idle", "swim"}));
  EXPECT_EQ(preview->AvailableSkins().size(), 9u);
  EXPECT_EQ(preview->selectedAnimationName, "idle");
  EXPECT_TRUE(log.Contains("Applied skin: Fin/Gold"));
  EXPECT_TRUE(log.Contains("Total animations found: 2"));

  preview->SetTime(5);
  EXPECT_EQ(preview->CurrentTime(), 1);  // clamped to the duration
  preview->SetTime(-1);
  EXPECT_EQ(preview->CurrentTime(), 0);
  // One frame is 1/30 s. From 0 the time moves to about 0.033, and the animation track itself must
  // follow, not just the preview's own clock.
  preview->NextFrame();
  EXPECT_NEAR(preview->CurrentTime(), 1 / 30.f, 1e-6);
  EXPECT_EQ(sa->AnimationState()->GetCurrent(0)->AnimationName(), "idle");
  EXPECT_NEAR(sa->AnimationState()->GetCurrent(0)->TrackTime, 1 / 30.f, 1e-6);

  preview->SetAnimation("swim");
  preview->loop = false;
  preview->isPlaying = true;
  // "swim" lasts 0.5 s, so 0.6 s in steps of 0.05 runs past the end: without looping, playback
  // stops and holds exactly 0.5.
  world->StepSeconds(0.6, 0.05f);
  EXPECT_FALSE(preview->IsPlaying());
  EXPECT_EQ(preview->CurrentTime(), 0.5f);
  preview->loop = true;
  preview->isPlaying = true;
  // Playback resumes from the end, so with looping it has to wrap round; staying at 0.5 or
  // stopping would fail the checks.
  world->StepSeconds(0.3, 0.05f);
  EXPECT_TRUE(preview->IsPlaying());
  EXPECT_LT(preview->CurrentTime(), 0.5f);

  preview->SetSkin("Nope");
  EXPECT_TRUE(log.Contains("Skin 'Nope' not found!"));
}

TEST_F(EquipmentTest, PreviewWithoutASkeletonSaysSo) {
  // The message is already there once the component is added, without a world step.
  engine::GameObject::Create("Bare")->AddComponent<PreviewSkeletonAnim>();
  EXPECT_TRUE(log.Contains("needs a SkeletonAnimation on the same object"));
}

}  // namespace
