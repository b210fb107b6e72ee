/*
 * Installs a callback on each assigned book and unlocks it; every flip then recounts the flipped
 * books, and the step ends when the count reaches the list size.
 */
#include "sequence/BookCurlObject.h"

#include "engine/core/Serialize.h"

namespace game {

void BookCurlObject::Start() {
  engine::Ref<BookCurlObject> self = this;
  for (auto& book : m_ListBookCurl) {
    if (!book) continue;
    book->m_OnDone = [self] {
      if (self) self->OnBookDone();
    };
    book->SetInteractable(true);
  }
}

void BookCurlObject::OnBookDone() { CheckDoneTask(); }

void BookCurlObject::CheckDoneTask() {
  size_t done = 0;
  for (auto& book : m_ListBookCurl)
    if (book && book->m_DoneTask) ++done;
  // With three books, two flips give 2 >= 3 and the step goes on; m_IsDone blocks a second end.
  if (done >= m_ListBookCurl.size() && !m_IsDone) OnEndInterativeTask();
}

void BookCurlObject::Reflect(engine::TypeBuilder<BookCurlObject>& t) {
  t.Field("m_ListBookCurl", &BookCurlObject::m_ListBookCurl).Method("CheckDoneTask", &BookCurlObject::CheckDoneTask);
}

ENGINE_REGISTER(BookCurlObject)

}  // namespace game
