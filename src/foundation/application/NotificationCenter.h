#pragma once
// The in-game event bus: components observe event names; a post calls the
// bound method of the same name on every component of each live observer's
// object. The notification being delivered is readable through
// NotificationCenter::Current() from inside the handler.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace game {

class NotificationCenter : public engine::Script {
  ENGINE_OBJECT(NotificationCenter, engine::Script)
 public:
  using Data = std::map<std::string, std::any>;

  struct Notification {
    engine::Ref<engine::Component> sender;
    std::string name;
    std::shared_ptr<Data> data;  // may be empty
  };

  static inline engine::Ref<NotificationCenter> defaultCenter;
  static NotificationCenter* DefaultCenter();

  void AddObserver(engine::Component* observer, const std::string& name);
  void AddObserver(engine::Component* observer, const std::string& name, engine::Component* sender);
  void RemoveObserver(engine::Component* observer, const std::string& name);

  // Errors raised by handlers are caught and logged.
  void PostNotification(engine::Component* aSender, const std::string& aName);
  void PostNotification(engine::Component* aSender, const std::string& aName, std::shared_ptr<Data> aData);
  // Delivers a ready notification; errors reach the caller.
  void PostNotification(const Notification& aNotification);

  // The notification whose handlers are running (null outside delivery).
  static const Notification* Current();

  bool HasName(const std::string& name) const { return notifications.count(name) > 0; }
  size_t ObserverCount(const std::string& name) const;

  void Awake() override;

 private:
  std::map<std::string, std::vector<engine::Ref<engine::Component>>> notifications;
};

// Event names of the bus.
struct NotificationKey {
#define GAME_NOTIFICATION_KEY(n) static constexpr const char* n = #n;
  GAME_NOTIFICATION_KEY(OnHeroRevive) GAME_NOTIFICATION_KEY(OnHeroRespawn) GAME_NOTIFICATION_KEY(OnHeroRespawnFinish)
  GAME_NOTIFICATION_KEY(OnHeroDie) GAME_NOTIFICATION_KEY(OnEnemyAppear) GAME_NOTIFICATION_KEY(OnEnemyDie)
  GAME_NOTIFICATION_KEY(OnEnemyExpired) GAME_NOTIFICATION_KEY(OnBulletHitEnemy) GAME_NOTIFICATION_KEY(OnBossAppear)
  GAME_NOTIFICATION_KEY(OnBossAppearFinish) GAME_NOTIFICATION_KEY(OnMissionStart) GAME_NOTIFICATION_KEY(OnMissionComplete)
  GAME_NOTIFICATION_KEY(OnMissionFail) GAME_NOTIFICATION_KEY(OnBoxDestroyed) GAME_NOTIFICATION_KEY(OnTrapRemoved)
  GAME_NOTIFICATION_KEY(OnFenceRemoved) GAME_NOTIFICATION_KEY(OnPurchaseEquipsIngame) GAME_NOTIFICATION_KEY(OnCameraZoom)
  GAME_NOTIFICATION_KEY(OnUpdateAssignHeroPatrol) GAME_NOTIFICATION_KEY(OnUpdateAssignHero) GAME_NOTIFICATION_KEY(OnChangeHPBar)
  GAME_NOTIFICATION_KEY(OnRefillHPBar) GAME_NOTIFICATION_KEY(OnBossLoseLife) GAME_NOTIFICATION_KEY(OnEnterBossFight)
  GAME_NOTIFICATION_KEY(OnJoinClanSuccessful) GAME_NOTIFICATION_KEY(OnClanError) GAME_NOTIFICATION_KEY(OnClanUpdateMember)
  GAME_NOTIFICATION_KEY(OnLeaveClan) GAME_NOTIFICATION_KEY(OnChooseClanAvatar) GAME_NOTIFICATION_KEY(OnClaimClanChallengeChest)
  GAME_NOTIFICATION_KEY(OnTransferRoleSuccess) GAME_NOTIFICATION_KEY(OnFriendError) GAME_NOTIFICATION_KEY(OnFriendUpdate)
  GAME_NOTIFICATION_KEY(OnFriendCheckNotiStatus) GAME_NOTIFICATION_KEY(OnArenaError) GAME_NOTIFICATION_KEY(OnChangeSkin)
  GAME_NOTIFICATION_KEY(OnChangePet) GAME_NOTIFICATION_KEY(OnChangeTable) GAME_NOTIFICATION_KEY(OnChangeWall)
  GAME_NOTIFICATION_KEY(OnChangeFood) GAME_NOTIFICATION_KEY(OnChangePetName) GAME_NOTIFICATION_KEY(OnChangeUsername)
  GAME_NOTIFICATION_KEY(OnAppOpenStateChange) GAME_NOTIFICATION_KEY(OnInterstitialStateChange)
  GAME_NOTIFICATION_KEY(OnRewardedVideoStateChange)
#undef GAME_NOTIFICATION_KEY
};

}  // namespace game
