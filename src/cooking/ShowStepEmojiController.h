#pragma once
// Feedback for a drop that does not belong to the step now running: on each
// release of a watched item it looks at the item's owning step. A drag step
// (single or multi-item) that runs and is not done takes the drop as its
// own move and nothing shows; otherwise (the step ended or has not started)
// the crying face shows for 0.7 s (game time) with the wrong sound. An item
// without an owning step counts as wrong only with m_WrongIfNull. A new
// release restarts the face, so every cry lasts its full time.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Delegate.h"
#include "engine/core/Script.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class DraggableItem;

class ShowStepEmojiController : public engine::Script {
  ENGINE_OBJECT(ShowStepEmojiController, engine::Script)
 public:
  static constexpr float kFaceTime = 0.7f;

  std::vector<engine::Ref<DraggableItem>> m_ListDragItem;
  int m_CurIndex = 0;
  engine::Ref<DraggableItem> m_TargetItem;
  engine::Ref<engine::SkeletonAnimation> m_AnimLove, m_AnimCry;
  std::shared_ptr<engine::AudioClip> m_SoundWrong;  // optional
  bool m_WrongIfNull = false;

  // Watches every listed item's releases (added after its other handlers).
  void Awake() override;
  void OnDestroy() override;
  // One release of a watched item.
  void DragItemTrigger(DraggableItem* item);
  // The crying face is shown now.
  bool IsCrying() const;

  static void Reflect(engine::TypeBuilder<ShowStepEmojiController>& t);

 private:
  engine::Routine ShowCry();
  engine::Routine ShowLove();
  void HideFaces();
  static void ShowFace(engine::SkeletonAnimation* face, const char* animation);
  engine::Coroutine m_Face;
  std::vector<std::pair<engine::Ref<DraggableItem>, engine::DelegateHandle>> m_Handles;
};

}  // namespace game
