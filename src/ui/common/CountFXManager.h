#pragma once
// The reward-flight manager: per kind of count it knows which icon template
// flies and to which counter. A flight splits the rewarded amount between up
// to 30 icons that burst out of the start point and fly to the counter (see
// CoinMoveFX); each arriving icon hands its share to the caller's arrival
// action, so a counter can count up as the icons land. Icons are kept in
// pools of their template and reused. One instance, kept across scenes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Script.h"
#include "ui/common/CoinMoveFX.h"
#include "ui/common/CoinMoveFxImage.h"

namespace engine {
class Sprite;
}

namespace game {

class CountFXManager : public engine::Script {
  ENGINE_OBJECT(CountFXManager, engine::Script)
 public:
  enum class CountType { None = -1, EXP = 0, Gold = 1, PJServedCustomer = 2 };
  using ArriveAction = std::function<void(float share)>;
  static constexpr const char* PATH = "Prefabs/UI/Common/CountFXManager";
  static constexpr int kGoldPool = 30, kServedCustomerPool = 20, kImagePool = 15;
  static constexpr float kSpawnGap = 0.01f;  // real seconds between two icons
  static inline engine::Ref<CountFXManager> instance;

  engine::Ref<CoinMoveFX> m_PrefGold, m_ServedCustomer;  // icon templates (hidden)
  engine::Ref<CoinMoveFxImage> m_PrefImageIcon;          // template of icons showing a loaded image
  engine::Ref<engine::Transform> panelHolder;            // where image icons are made
  engine::Ref<engine::Transform> m_GoldFlyCanvas;
  std::map<CountType, engine::Ref<engine::RectTransform>> lisRectTransform;  // targets by kind
  engine::Ref<engine::RectTransform> m_InventoryTransform;                   // the default target
  std::map<CountType, engine::Ref<CoinMoveFX>> listCoinFx;                   // icon templates by kind
  engine::Vector3 _GoldOriScale{1, 1, 1}, _ServedCustomerOriScale{1, 1, 1};

  // The kept instance, else one in the loaded scenes, else a copy of the
  // template (null, with an error line, when it cannot be made).
  static CountFXManager* getInstance();

  void RegisterType(CountType countType, CoinMoveFX* coinMoveFX);
  // An icon of kind `countType` showing the packaged image `path` + `imgName`
  // (or `avatar` when that image cannot be loaded), with a pool of 15.
  void InitPrebImage(CountType countType, const std::string& imgName, const std::string& path,
                     const std::shared_ptr<engine::Sprite>& avatar);
  void SetTargetTransform(engine::RectTransform* startTransForm, CountType countType);
  engine::Vector3 GetOriginalScale(CountType countType) const;
  // A flight from the centre of `startTransForm`.
  void StartCountFX(engine::RectTransform* startTransForm, CountType countType, int value, ArriveAction onArrive = {});
  // A flight from `startPos` (canvas units) to the kind's counter, else the
  // inventory; nothing without an icon or a target, or for a value <= 0.
  void DoCountFX(engine::Vector2 startPos, CountType countType, int value, ArriveAction onArrive = {});

  // The icons' shares of `value`: the value itself up to 10 icons, 10 up to
  // 499, 20 up to 1999, else 30; the last one also carries the remainder.
  static std::vector<int> SplitValue(int value);

  // Live copies of a template (in flight or waiting in its pool).
  int PoolSize(const CoinMoveFX* iconTemplate) const;

  void Awake() override;
  void Start() override;

  static void Reflect(engine::TypeBuilder<CountFXManager>& t);

 private:
  struct Pool {
    std::vector<engine::Ref<engine::GameObject>> free;
    std::vector<engine::Ref<engine::GameObject>> all;
  };
  void CreatePool(CoinMoveFX* iconTemplate, int amount);
  engine::GameObject* Spawn(CoinMoveFX* iconTemplate);
  void Despawn(const CoinMoveFX* iconTemplate, engine::GameObject* go);
  engine::Routine SpawnIcons(engine::Ref<CoinMoveFX> iconTemplate, engine::Vector3 scale, engine::Vector2 startPos,
                             engine::Vector2 targetPos, std::vector<int> shares, ArriveAction onArrive);
  std::map<const CoinMoveFX*, Pool> m_Pools;
};

}  // namespace game
