#pragma once
// Tap and hold steps: ClickObject waits for one tap on its ClickObjectItem;
// ClickHold waits until its own collider has been held pressed for a total
// time.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Script.h"
#include "sequence/TweenEventModel.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioClip;
}

namespace game {

// The tappable object: a tap is a release after a press on its collider.
class ClickObjectItem : public engine::Script {
  ENGINE_OBJECT(ClickObjectItem, engine::Script)
 public:
  bool ACTIVE = true;
  bool IS_CLICKED = false;
  engine::Ref<engine::GameObject> m_TweenOnDoneHolder;
  engine::Ref<engine::GameObject> m_TweenOnClickHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;  // collected; nothing starts them
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnClick;
  bool m_HideOnDone = true;
  bool m_DisableOnDone = true;
  engine::Delegate<> m_OnClickObject;

  void Start() override;
  void OnMouseUp() override;

  static void Reflect(engine::TypeBuilder<ClickObjectItem>& t);
};

class ClickObject : public InteractiveItem {
  ENGINE_OBJECT(ClickObject, InteractiveItem)
 public:
  engine::Ref<ClickObjectItem> m_ClickObject;
  engine::Ref<engine::GameObject> m_SoundOnClick;  // not read
  engine::Ref<engine::GameObject> m_TweenClickHolder;
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnClick;
  bool m_DisableOnDone = false;
  bool m_HideOnDone = false;
  bool m_InfiniteActive = false;

  void Start() override;
  engine::Routine IETween() override;
  // The tap report of the item.
  void OnClick();

  static void Reflect(engine::TypeBuilder<ClickObject>& t);

 private:
  void CollectOnClick();
  void Arm(bool replaceHandlers);
  engine::DelegateHandle m_Handler;
};

class ClickHold : public InteractiveItem {
  ENGINE_OBJECT(ClickHold, InteractiveItem)
 public:
  float m_TotalTime = 2;
  float m_CurTime = 0;
  float percentProgress = 0;
  std::vector<engine::Ref<TweenEventModel>> m_TweenFirstClick;
  bool firstClick = true;
  std::shared_ptr<engine::AudioClip> m_Audio;
  bool isHold = false;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void OnDisable() override;
  // m_CurTime / m_TotalTime, at most 1 (a total of 0 or less counts as full).
  float GetProgress();

  static void Reflect(engine::TypeBuilder<ClickHold>& t);
};

}  // namespace game
