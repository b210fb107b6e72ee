// The name-keyed pool and the template-keyed recycle bins.
#include "FoundationFixture.h"
#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/utils/Pooling.h"
#include "foundation/utils/TrashMan.h"

using namespace game;

namespace {

// Exercises two ways of reusing objects: Pooling, which keeps them under a name, and TrashMan,
// which keeps a bin for each template. Tests make templates from inline JSON, wake a manager,
// register bins with it, then spawn, despawn and step time while watching free counts, parents and
// active flags. A bin is registered before it is used, and a despawned object returns to a bin
// only if it came from one. The static look-ups by name or template go through the current
// manager.
std::shared_ptr<engine::Prefab> Template(const std::string& name, const std::string& components = "[]") {
  return engine::Prefab::FromJson(R"({"name": ")" + name + R"(", "components": )" + components + "}", name + ".json");
}

class PoolsTest : public FoundationTest {
 protected:
  // A manager placed in a scene, without its periodic cull unless asked.
  TrashMan* Manager(float cullInterval = 0, bool persist = false) {
    auto* go = engine::GameObject::Create("TrashMan");
    // Kept inactive while the component is added and its fields are set, so that the manager wakes
    // on the final activation with these values and not with its defaults.
    go->SetActive(false);
    auto* m = go->AddComponent<TrashMan>();
    m->cullExcessObjectsInterval = cullInterval;
    m->persistBetweenScenes = persist;
    go->SetActive(true);
    return m;
  }
  std::shared_ptr<TrashManRecycleBin> Bin(std::shared_ptr<engine::Prefab> prefab, int preallocate) {
    auto bin = std::make_shared<TrashManRecycleBin>();
    bin->prefab = std::move(prefab);
    // Only a number so far; the instances are made when the bin is registered.
    bin->instancesToPreallocate = preallocate;
    return bin;
  }
};

}  // namespace

TEST_F(PoolsTest, PoolingReturnsAtOnceOrAfterRealTime) {
  auto* pool = Pooling::Instance();
  auto* a = pool->SpawnObject("SoundObject", true, {1, 2, 0});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "SoundObject");
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(a->transform()->position(), engine::Vector3(1, 2, 0));
  pool->ReturnObject("SoundObject", a, 0);
  EXPECT_FALSE(a->activeSelf());
  // A returned object hangs under a node named after its pool, itself a child of the pool object,
  // while one in use has no parent.
  EXPECT_EQ(a->transform()->parent()->gameObject()->name(), "SoundObject");
  EXPECT_EQ(a->transform()->parent()->parent(), pool->transform());

  // The next spawn reuses it; a second one is instantiated.
  auto* b = pool->SpawnObject("SoundObject", true, {3, 0, 0});
  // The only free object has just gone to `b`, so this call must make a new one. Passing false
  // hands it out inactive.
  auto* c = pool->SpawnObject("SoundObject", false);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->transform()->position(), engine::Vector3(3, 0, 0));
  ASSERT_TRUE(c);
  EXPECT_NE(c, a);
  EXPECT_FALSE(c->activeSelf());

  // With game time stopped, only real time can bring the object back: still out after 1.9 seconds,
  // returned by 2.1 for a delay of 2.
  engine::Time::timeScale = 0;
  bool ranWhileActive = false;
  int returns = 0;
  pool->ReturnObject("SoundObject", b, 2, [&] {
    ++returns;
    // The action runs before the object is switched off and put under its pool, so the caller can
    // still work with it in place.
    ranWhileActive = b->activeSelf() && b->transform()->parent() == nullptr;
  });
  world->StepSeconds(1.9);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(returns, 0);
  world->StepSeconds(0.2);
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(ranWhileActive);
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(PoolsTest, AStaleTimedReturnLeavesTheObjectWithItsNewUser) {
  auto* pool = Pooling::Instance();
  auto* obj = pool->SpawnObject("SoundObject", true, {});
  int staleActions = 0;
  pool->ReturnObject("SoundObject", obj, 1, [&] { ++staleActions; });
  // Ends the lease under which the timed return was asked for. The spawn that follows hands out
  // the same object under a new lease.
  pool->ReturnObject("SoundObject", obj, 0);  // returned early by other means
  auto* again = pool->SpawnObject("SoundObject", true, {});
  ASSERT_EQ(again, obj);
  // Passes the one-second mark of the old request, which must drop both its action and the return
  // itself; otherwise the new user would lose the object.
  world->StepSeconds(1.5);
  EXPECT_EQ(staleActions, 0);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(obj->transform()->parent(), nullptr);
  // A return asked for under the current lease still works.
  pool->ReturnObject("SoundObject", obj, 0.5f);
  world->StepSeconds(0.6);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(PoolsTest, BinsPreallocateSpawnAndDespawn) {
  auto* m = Manager();
  auto prefab = Template("Debris");
  auto bin = Bin(prefab, 3);
  int spawned = 0, despawned = 0;
  bin->onSpawnedEvent.Add([&](engine::GameObject*) { ++spawned; });
  bin->onDespawnedEvent.Add([&](engine::GameObject*) { ++despawned; });
  TrashMan::manageRecycleBin(bin);
  // Registration fills the bin without raising the spawn event: the counter reads 1 further down,
  // after a single spawn.
  EXPECT_EQ(bin->freeCount(), 3);
  // False because the name is taken; the check goes by the template's name.
  EXPECT_FALSE(TrashMan::checkBeforeManageRecycleBin("Debris"));
  EXPECT_EQ(TrashMan::RecycleBinForName("Debris"), bin.get());
  EXPECT_EQ(TrashMan::RecycleBinForTemplate(prefab.get()), bin.get());

  auto* go = TrashMan::spawn(prefab, {2, 1, 0});
  ASSERT_TRUE(go);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->name(), "Debris(Clone)");
  EXPECT_EQ(go->transform()->position(), engine::Vector3(2, 1, 0));
  EXPECT_EQ(bin->freeCount(), 2);
  // The manager holds one link for each instance handed out, which is how despawn finds the bin.
  // The link goes when the instance returns.
  EXPECT_EQ(m->links.size(), 1u);
  TrashMan::despawn(go);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(bin->freeCount(), 3);
  EXPECT_TRUE(m->links.empty());
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(despawned, 1);
  EXPECT_EQ(TrashMan::spawn("Debris"), go);  // by pool name, last returned first

  // Not from a bin: spawned fresh and destroyed on despawn.
  auto* loose = TrashMan::spawn(Template("Loose"), {});
  ASSERT_TRUE(loose);
  // A plain pointer can't tell that its object is gone; the reference turns false. The check waits
  // for a step, so that the destruction can take effect.
  engine::Ref<engine::GameObject> ref(loose);
  TrashMan::despawn(loose);
  world->Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(TrashMan::spawn("NoSuchPool"), nullptr);
  EXPECT_TRUE(log.Contains("no pool named \"NoSuchPool\""));
}

TEST_F(PoolsTest, GrowCountBelowOneStillGrowsByOne) {
  Manager();
  struct Case {
    int grow;
    int freeAfterFirstSpawn;
  } cases[] = {{0, 0}, {-3, 0}, {1, 0}, {3, 2}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grow);
    // Each case needs its own name, from "Grow0" to "Grow3", because a name can be registered only
    // once.
    auto bin = Bin(Template("Grow" + std::to_string(n++)), 0);
    bin->instancesToAllocateIfEmpty = c.grow;
    TrashMan::manageRecycleBin(bin);
    ASSERT_EQ(bin->freeCount(), 0);
    EXPECT_TRUE(bin->spawn());
    // An empty bin grows first and then hands one out: a count of 3 leaves 2 free, while 0 and -3
    // are raised to 1 and leave none.
    EXPECT_EQ(bin->freeCount(), c.freeAfterFirstSpawn);
  }
}

TEST_F(PoolsTest, HardLimitRefusesUntilAnInstanceComesBackOrIsDestroyed) {
  Manager();
  auto prefab = Template("Coin");
  auto bin = Bin(prefab, 2);
  bin->imposeHardLimit = true;
  // The limit counts instances in use as well as free ones. Two exist at the start, so the bin may
  // make three more, and the sixth spawn gives null.
  bin->hardLimit = 5;
  TrashMan::manageRecycleBin(bin);
  std::vector<engine::GameObject*> out;
  for (int i = 0; i < 5; ++i) out.push_back(TrashMan::spawn(prefab));
  for (auto* go : out) ASSERT_TRUE(go);
  EXPECT_EQ(TrashMan::spawn(prefab), nullptr);
  // Nothing new is made after this: the returned instance is handed out again, and the bin is then
  // at its limit once more.
  TrashMan::despawn(out[0]);
  EXPECT_EQ(TrashMan::spawn(prefab), out[0]);
  EXPECT_EQ(TrashMan::spawn(prefab), nullptr);
  // One destroyed elsewhere (for example with its scene) frees its place.
  engine::Object::Destroy(out[1]);
  world->Step();
  EXPECT_TRUE(TrashMan::spawn(prefab));
}

TEST_F(PoolsTest, CullingKeepsTheMaintainedCountOncePerInterval) {
  Manager();
  auto bin = Bin(Template("Chunk"), 12);
  bin->cullExcessPrefabs = true;
  bin->instancesToMaintainInPool = 5;
  bin->cullInterval = 10;
  TrashMan::manageRecycleBin(bin);
  ASSERT_EQ(bin->freeCount(), 12);
  // The first cull is not held back by the interval and takes the bin from 12 to 5 at once.
  bin->cullExcessObjects();
  EXPECT_EQ(bin->freeCount(), 5);
  std::vector<engine::GameObject*> out;
  // Eight spawns from five free instances make the bin grow by three, so returning them leaves it
  // above the maintained count again.
  for (int i = 0; i < 8; ++i) out.push_back(bin->spawn());
  for (auto* go : out) bin->despawn(go);
  ASSERT_EQ(bin->freeCount(), 8);
  world->StepSeconds(5);
  bin->cullExcessObjects();
  EXPECT_EQ(bin->freeCount(), 8);  // within the interval
  // Now 11 seconds after the last cull that removed something, beyond the interval of 10, so the
  // surplus of three goes.
  world->StepSeconds(6);
  bin->cullExcessObjects();
  EXPECT_EQ(bin->freeCount(), 5);
}

TEST_F(PoolsTest, PresetBinsComeFromTheSceneAndCullOnTheirOwn) {
  // An interval of 0 never holds this bin back, so the manager's own pass, once a second, sets the
  // pace.
  auto prefab = engine::Prefab::FromJson(R"({"name": "Holder", "components": [
      {"type": "TrashMan", "cullExcessObjectsInterval": 1,
       "recycleBinCollection": [{"prefab": "Prefabs/SoundObject", "instancesToPreallocate": 7,
                                 "cullExcessPrefabs": true, "instancesToMaintainInPool": 2, "cullInterval": 0}]}]})",
                                         "Holder.json");
  ASSERT_TRUE(prefab);
  ASSERT_TRUE(prefab->Instantiate());
  ASSERT_TRUE(TrashMan::instance);
  auto* bin = TrashMan::RecycleBinForName("SoundObject");
  ASSERT_TRUE(bin);
  EXPECT_EQ(bin->freeCount(),
            2);  // 7 made, culled by the pass that runs as the manager wakes
  std::vector<engine::GameObject*> out;
  // Four spawns from two free instances add two more, leaving a surplus of two for the next pass.
  for (int i = 0; i < 4; ++i) out.push_back(TrashMan::spawn(bin->prefab));
  for (auto* go : out) TrashMan::despawn(go);
  EXPECT_EQ(bin->freeCount(), 4);
  world->StepSeconds(1.2);  // the next pass, one interval later
  EXPECT_EQ(bin->freeCount(), 2);
}

TEST_F(PoolsTest, SceneBinsGoWithTheSceneAndPersistentOnesStay) {
  WriteAsset("Scenes/Next.json", R"({"objects": []})");
  // The manager itself has to outlive the scene here; it is what keeps the persistent bin and its
  // free instances.
  auto* m = Manager(0, true);
  auto scenePrefab = Template("Crumb");
  auto keptPrefab = Template("Gold");
  TrashMan::manageRecycleBin(Bin(scenePrefab, 2));
  auto kept = Bin(keptPrefab, 2);
  kept->persistBetweenScenes = true;
  TrashMan::manageRecycleBin(kept);
  EXPECT_EQ(kept->freeCount(), 2);
  auto* crumb = TrashMan::spawn(scenePrefab);
  // One instance of each bin is in use during the load, so the test covers objects handed out as
  // well as free ones.
  auto* gold = TrashMan::spawn(keptPrefab);
  ASSERT_TRUE(crumb && gold);
  engine::Ref<engine::GameObject> crumbRef(crumb);

  world->LoadScene("Next");
  // The scene's bins are checked only after these steps, which let the load and the clean-up take
  // place.
  world->Step();
  world->Step();
  EXPECT_EQ(TrashMan::RecycleBinForName("Crumb"), nullptr);
  EXPECT_EQ(TrashMan::RecycleBinForName("Gold"), kept.get());
  EXPECT_FALSE(crumbRef);  // a root of the old scene
  EXPECT_EQ(m->recycleBinCollection.size(), 1u);
  // The persistent bin's free instance survived under the manager, and the
  // one handed out is still its own.
  EXPECT_EQ(kept->freeCount(), 1);
  TrashMan::despawn(gold);
  EXPECT_EQ(kept->freeCount(), 2);
  auto* gold2 = TrashMan::spawn(keptPrefab);
  ASSERT_TRUE(gold2);
  TrashMan::despawn(gold2);
  // Back under the manager, the free instance is again out of reach of the next scene change.
  EXPECT_EQ(gold2->transform()->parent(), m->transform());

  // A new bin for the scene template registers afresh; an object of the old
  // bin would now be destroyed rather than pooled.
  EXPECT_TRUE(TrashMan::checkBeforeManageRecycleBin("Crumb"));
}

TEST_F(PoolsTest, ParticleObjectsComeBackByThemselves) {
  Manager();
  auto prefab =
      Template("Puff", R"([{"type": "ParticleSystem", "main": {"duration": 1, "startLifetime": {"constant": 0.5}}}])");
  auto bin = Bin(prefab, 1);
  bin->automaticallyRecycleParticleSystems = true;
  TrashMan::manageRecycleBin(bin);
  auto* go = TrashMan::spawn(prefab);
  ASSERT_TRUE(go);
  // The effect lasts its duration plus the particles' lifetime, 1 + 0.5 = 1.5 seconds. At 1.4 it
  // is still out, and at 1.6 it has returned without a despawn call.
  world->StepSeconds(1.4);
  EXPECT_TRUE(go->activeSelf());
  world->StepSeconds(0.2);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(bin->freeCount(), 1);
}

TEST_F(PoolsTest, PrefabManagerRegistersEachTemplateOnce) {
  ApplicationConfig::SHOW_LOG = ApplicationConfig::TEST_MODE = true;
  auto debris = Template("KnifeDebris");
  GamePrefabManager::CreateRecyleBin(debris, 5);  // no manager yet: nothing
  EXPECT_EQ(TrashMan::RecycleBinForName("KnifeDebris"), nullptr);
  Manager();
  GamePrefabManager::CreateRecyleBin(debris, 5);
  GamePrefabManager::CreateRecyleBin(debris, 9);  // the first stays
  auto* bin = TrashMan::RecycleBinForName("KnifeDebris");
  ASSERT_TRUE(bin);
  // Five, not 9 or 14: the second call neither replaces the bin nor adds to it.
  EXPECT_EQ(bin->freeCount(), 5);
  EXPECT_FALSE(bin->persistBetweenScenes);
  EXPECT_TRUE(log.Contains("TrashMan: KnifeDebris"));

  GamePrefabManager::CreateRecyleBinPersist(Template("Gold"), 30);
  EXPECT_TRUE(TrashMan::RecycleBinForName("Gold")->persistBetweenScenes);
  EXPECT_EQ(TrashMan::RecycleBinForName("Gold")->freeCount(), 30);
  EXPECT_TRUE(log.Contains("TrashMan persit item: Gold"));
  // The last argument is the hard limit, and the call also switches the limit on.
  GamePrefabManager::CreateRecyleBinWithHardLimit(Template("Icon"), 2, 3);
  auto* icon = TrashMan::RecycleBinForName("Icon");
  ASSERT_TRUE(icon);
  EXPECT_TRUE(icon->imposeHardLimit);
  EXPECT_EQ(icon->hardLimit, 3);
  EXPECT_TRUE(log.Contains("TrashMan hard limit: Icon"));
}
