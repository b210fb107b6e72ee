/*
 * Launches reward icons and recycles them. A request passes from StartCountFX, which turns a rect
 * into a position, to DoCountFX, which picks template, target and shares, and on to the SpawnIcons
 * coroutine, which takes one icon per share from a pool. Each icon carries a callback leading back
 * to Despawn, so the pools refill themselves. Templates and targets are looked up by kind, but
 * pools by template pointer, so a kind needs a registered template before it can fly.
 */
#include "ui/common/CountFXManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

CountFXManager* CountFXManager::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<CountFXManager>(true)) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(PATH);
  engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
  // Awake of the new copy sets `instance`, so an empty `instance` here means the prefab carries no
  // CountFXManager, and the useless copy is removed.
  if (!go || !instance) {
    engine::Debug::LogError(std::string("CountFXManager: the template \"") + PATH +
                            "\" could not be instantiated with a CountFXManager");
    if (go) engine::Object::Destroy(go);
    return nullptr;
  }
  return instance.get();
}

void CountFXManager::Awake() {
  // The first manager wins; a later one, such as a copy placed in another scene, removes its whole
  // game object.
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void CountFXManager::Start() {
  if (m_PrefGold) {
    CreatePool(m_PrefGold.get(), kGoldPool);
    m_PrefGold->gameObject()->SetActive(false);
    RegisterType(CountType::Gold, m_PrefGold.get());
    // The scale is remembered because SpawnIcons writes it back onto the template before each
    // icon.
    _GoldOriScale = m_PrefGold->transform()->localScale();
  }
  if (m_ServedCustomer) {
    CreatePool(m_ServedCustomer.get(), kServedCustomerPool);
    m_ServedCustomer->gameObject()->SetActive(false);
    RegisterType(CountType::PJServedCustomer, m_ServedCustomer.get());
    _ServedCustomerOriScale = m_ServedCustomer->transform()->localScale();
  }
}

// Registering a kind again replaces its template. Icons already in flight still return to the old
// template's pool, because their callback holds that key.
void CountFXManager::RegisterType(CountType countType, CoinMoveFX* coinMoveFX) { listCoinFx[countType] = coinMoveFX; }

void CountFXManager::InitPrebImage(CountType countType, const std::string& imgName, const std::string& path,
                                   const std::shared_ptr<engine::Sprite>& avatar) {
  if (!m_PrefImageIcon) {
    engine::Debug::LogError("CountFXManager: no image-icon template; \"" + imgName + "\" flies nothing");
    return;
  }
  engine::GameObject* go =
      engine::World::Current().Instantiate(*m_PrefImageIcon->gameObject(), panelHolder ? panelHolder.get() : transform());
  if (!go) return;
  // panelHolder may differ from the template's own parent, so the rect values are taken from the
  // template again after parenting.
  if (auto* rt = go->rectTransform()) MyUtils::CloneRectTransform(rt, m_PrefImageIcon->gameObject()->rectTransform());
  auto* icon = go->GetComponent<CoinMoveFxImage>();
  // No separator is added: "Icons/" and "gem" give "Icons/gem", so `path` must bring its own
  // trailing slash.
  icon->LoadImage(imgName, path + imgName);
  if (!icon->imgIcon || !icon->imgIcon->sprite) {
    engine::Debug::LogError("CountFXManager: the image \"" + path + imgName + "\" could not be loaded" +
                            (avatar ? "; the avatar shows instead" : ""));
    if (avatar) icon->LoadImage(avatar);
  }
  // This copy becomes the kind's template and stays hidden; the icons that fly are copies made
  // from it by CreatePool and Spawn.
  go->SetActive(false);
  go->SetName(imgName);
  auto* fx = go->GetComponent<CoinMoveFX>();
  if (!fx) {
    engine::Debug::LogError("CountFXManager: the image-icon template carries no CoinMoveFX");
    return;
  }
  CreatePool(fx, kImagePool);
  RegisterType(countType, fx);
}

void CountFXManager::SetTargetTransform(engine::RectTransform* startTransForm, CountType countType) {
  lisRectTransform[countType] = startTransForm;
}

// Kinds other than PJServedCustomer, image icons included, share the gold template's scale.
engine::Vector3 CountFXManager::GetOriginalScale(CountType countType) const {
  return countType == CountType::PJServedCustomer ? _ServedCustomerOriScale : _GoldOriScale;
}

void CountFXManager::StartCountFX(engine::RectTransform* startTransForm, CountType countType, int value,
                                  ArriveAction onArrive) {
  if (!startTransForm) return;
  engine::Vector2 start = MyUtils::GetLocalPosFromRectTransform(startTransForm, false);
  if (ApplicationConfig::m_GameEnv == GameEnv::Test)
    SimpleLog::Log(StringLoggingExtensions::Colored("PosStart:(" + std::to_string(start.x) + ", " + std::to_string(start.y) + ")",
                                      Colors::blue));
  DoCountFX(start, countType, value, std::move(onArrive));
}

// Integer division leaves a remainder, which the last share takes so that the sum stays exact. For
// 1234, n is 20 and each share 61, which makes 1220; the last one gets the missing 14 and becomes
// 75. For 7 there are seven shares of 1.
std::vector<int> CountFXManager::SplitValue(int value) {
  if (value <= 0) return {};
  int n = value <= 10 ? value : value <= 499 ? 10 : value <= 1999 ? 20 : 30;
  std::vector<int> shares(static_cast<size_t>(n), value / n);
  shares.back() += std::max(0, value % n);
  return shares;
}

// On each early return nothing flies and `onArrive` is dropped without being called, so a caller
// must not rely on it to learn that the amount was handled.
void CountFXManager::DoCountFX(engine::Vector2 startPos, CountType countType, int value, ArriveAction onArrive) {
  auto icon = listCoinFx.find(countType);
  if (icon == listCoinFx.end() || !icon->second) return;
  engine::RectTransform* target = m_InventoryTransform.get();
  // A kind's own target counts only while it is alive; once destroyed, the flight falls back to
  // the inventory.
  if (auto t = lisRectTransform.find(countType); t != lisRectTransform.end() && t->second) target = t->second.get();
  if (!target) return;
  std::vector<int> shares = SplitValue(value);
  if (shares.empty()) return;
  // The target is read once per flight, so a counter that moves afterwards does not redirect the
  // icons.
  engine::Vector2 targetPos = MyUtils::GetLocalPosFromRectTransform(target, false);
  StartCoroutine(SpawnIcons(icon->second, GetOriginalScale(countType), startPos, targetPos, std::move(shares),
                            std::move(onArrive)));
}

// The parameters are taken by value because the coroutine outlives the call that started it. The
// template is a Ref so that its destruction between two frames can be noticed.
engine::Routine CountFXManager::SpawnIcons(engine::Ref<CoinMoveFX> iconTemplate, engine::Vector3 scale,
                                           engine::Vector2 startPos, engine::Vector2 targetPos, std::vector<int> shares,
                                           ArriveAction onArrive) {
  // Icon i is made 0.01 * i real seconds after the first; a frame longer
  // than that makes every icon that is due.
  double start = engine::Time::unscaledTime;
  // With frames of 16 ms, the frame at 0.016 s makes icon 1 and the one at 0.032 s makes icons 2
  // and 3. The small tolerance keeps rounding from costing an icon an extra frame.
  for (size_t i = 0; i < shares.size(); ++i) {
    while (engine::Time::unscaledTime - start < static_cast<double>(i) * kSpawnGap - 1e-6) co_await engine::NextFrame{};
    if (!iconTemplate) co_return;
    iconTemplate->transform()->SetLocalScale(scale);
    engine::GameObject* go = Spawn(iconTemplate.get());
    if (!go) co_return;
    // A reused icon may sit under an earlier parent and still has the rect values of its last
    // flight, so both are reset from the template.
    go->transform()->SetParent(iconTemplate->transform()->parent(), false);
    if (auto* rt = go->rectTransform()) MyUtils::CloneRectTransform(rt, iconTemplate->gameObject()->rectTransform());
    auto* fx = go->GetComponent<CoinMoveFX>();
    fx->m_OriginScale = scale;
    // Copied, not moved, since every icon of the flight needs its own action to report its share.
    fx->m_OnMoveFinish = onArrive;
    // The callback runs long after this loop, when the manager may be gone; the Ref detects that
    // and the icon is destroyed instead. `key` is only compared as a map key, never dereferenced,
    // so it may outlive the template.
    engine::Ref<CountFXManager> self(this);
    const CoinMoveFX* key = iconTemplate.get();
    fx->m_Despawn = [self, key](engine::GameObject* icon) {
      if (self) self->Despawn(key, icon);
      else engine::Object::Destroy(icon);
    };
    // The delay comes on top of the wait above: icon 10 is made at about 0.1 s and leaves about
    // 0.1 s later.
    fx->DoStartMove(startPos, targetPos, static_cast<float>(i) * kSpawnGap, static_cast<float>(shares[i]));
  }
}

// Each copy enters both lists: `free` holds those waiting, `all` every copy made. A second call
// for the same template enlarges its pool.
void CountFXManager::CreatePool(CoinMoveFX* iconTemplate, int amount) {
  Pool& pool = m_Pools[iconTemplate];
  engine::Transform* parent = iconTemplate->transform()->parent();
  for (int i = 0; i < amount; ++i) {
    engine::GameObject* go = engine::World::Current().Instantiate(*iconTemplate->gameObject(), parent);
    if (!go) break;
    go->SetActive(false);
    pool.free.emplace_back(go);
    pool.all.emplace_back(go);
  }
}

// Entries whose object was destroyed meanwhile are discarded on the way. A copy made for an empty
// pool enters only `all` and joins `free` at its first Despawn. The icon is not activated here;
// DoStartMove shows it.
engine::GameObject* CountFXManager::Spawn(CoinMoveFX* iconTemplate) {
  Pool& pool = m_Pools[iconTemplate];
  while (!pool.free.empty()) {
    engine::Ref<engine::GameObject> go = pool.free.back();
    pool.free.pop_back();
    if (go) return go.get();
  }
  // An empty pool grows.
  engine::GameObject* go = engine::World::Current().Instantiate(*iconTemplate->gameObject(), iconTemplate->transform()->parent());
  if (go) pool.all.emplace_back(go);
  return go;
}

// Hand an icon back once per flight: nothing checks whether it is already in `free`.
void CountFXManager::Despawn(const CoinMoveFX* iconTemplate, engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  m_Pools[iconTemplate].free.emplace_back(go);
}

// Destroyed copies keep their entry in `all`, so live references are counted instead of taking the
// list's size.
int CountFXManager::PoolSize(const CoinMoveFX* iconTemplate) const {
  auto it = m_Pools.find(iconTemplate);
  if (it == m_Pools.end()) return 0;
  int n = 0;
  for (auto& r : it->second.all) n += r ? 1 : 0;
  return n;
}

// The maps by kind and the pools are not listed, as they are filled at run time.
void CountFXManager::Reflect(engine::TypeBuilder<CountFXManager>& t) {
  t.Field("m_PrefGold", &CountFXManager::m_PrefGold)
      .Field("m_ServedCustomer", &CountFXManager::m_ServedCustomer)
      .Field("m_PrefImageIcon", &CountFXManager::m_PrefImageIcon)
      .Field("panelHolder", &CountFXManager::panelHolder)
      .Field("m_GoldFlyCanvas", &CountFXManager::m_GoldFlyCanvas)
      .Field("m_InventoryTransform", &CountFXManager::m_InventoryTransform);
}

ENGINE_REGISTER(CountFXManager)

}  // namespace game
