/*
 * Handles the moment a book's page is flipped. Start gathers the actions found under the holder,
 * and OnBookFlip later starts them, locks the book and calls the callback that the owning step
 * installed. Both entry points for the drag sound do nothing without a clip.
 */
#include "sequence/BookCurl.h"

#include "engine/camera/Camera.h"
#include "engine/core/Serialize.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

void BookCurl::Start() {
  if (m_Canvas) m_Canvas->worldCamera = engine::Camera::main();
  if (!m_TweenOnDoneHolder) {
    SimpleLog::LogError("BookCurl on '" + GetName() + "': field m_TweenOnDoneHolder is not set");
    return;
  }
  m_ListTweenOnDone.clear();
  for (auto* a : HolderActions(m_TweenOnDoneHolder.get())) m_ListTweenOnDone.emplace_back(a);
}

void BookCurl::OnBookFlip() {
  // Set before the callback runs, because BookCurlObject::CheckDoneTask counts this flag during
  // the report; set afterwards, the last flip would not be counted.
  m_DoneTask = true;
  StartActions(m_ListTweenOnDone);
  SetInteractable(false);
  if (m_OnDone) {
    // Calling a copy keeps the callable alive even if the report replaces or clears m_OnDone.
    auto report = m_OnDone;
    report();
  }
}

void BookCurl::SetInteractable(bool on) {
  if (m_Book) m_Book->interactable = on;
}

void BookCurl::PlaySoundDrag() {
  if (m_PageDragSoundFX) SoundManager::getInstance()->PlaySound(m_PageDragSoundFX, true, 1);
}

void BookCurl::StopSoundDrag() {
  if (m_PageDragSoundFX) SoundManager::getInstance()->StopSoundLoop(m_PageDragSoundFX);
}

void BookCurl::Reflect(engine::TypeBuilder<BookCurl>& t) {
  t.Field("m_DoneTask", &BookCurl::m_DoneTask)
      .Field("m_Canvas", &BookCurl::m_Canvas)
      .Field("m_Book", &BookCurl::m_Book)
      .Field("m_TweenOnDoneHolder", &BookCurl::m_TweenOnDoneHolder)
      .Field("m_PageDragSoundFX", &BookCurl::m_PageDragSoundFX)
      .Method("OnBookFlip", &BookCurl::OnBookFlip)
      .Method("PlaySoundDrag", &BookCurl::PlaySoundDrag)
      .Method("StopSoundDrag", &BookCurl::StopSoundDrag);
}

ENGINE_REGISTER(BookCurl)

}  // namespace game
