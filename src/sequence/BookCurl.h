#pragma once
// One book of a book step: flipping its page starts its actions, makes the
// book non-interactable and reports the flip to the step.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Script.h"
#include "engine/ui/Canvas.h"
#include "sequence/PageCurlBook.h"
#include "sequence/TweenEventModel.h"

namespace game {

class BookCurl : public engine::Script {
  ENGINE_OBJECT(BookCurl, engine::Script)
 public:
  bool m_DoneTask = false;
  engine::Ref<engine::Canvas> m_Canvas;
  engine::Ref<PageCurlBook> m_Book;
  engine::Ref<engine::GameObject> m_TweenOnDoneHolder;  // must be set
  std::vector<engine::Ref<TweenEventModel>> m_ListTweenOnDone;
  std::shared_ptr<engine::AudioClip> m_PageDragSoundFX;
  std::function<void()> m_OnDone;  // set by the step

  // The canvas takes the main camera; the actions come from the holder (an
  // error naming the object when it is missing).
  void Start() override;
  void OnBookFlip();
  void SetInteractable(bool on);
  void PlaySoundDrag();
  void StopSoundDrag();

  static void Reflect(engine::TypeBuilder<BookCurl>& t);
};

}  // namespace game
