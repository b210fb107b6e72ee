#pragma once
// A book step: it ends when every one of its books has been flipped.
#include <vector>

#include "sequence/BookCurl.h"
#include "sequence/TweenEventModel.h"

namespace game {

class BookCurlObject : public InteractiveItem {
  ENGINE_OBJECT(BookCurlObject, InteractiveItem)
 public:
  std::vector<engine::Ref<BookCurl>> m_ListBookCurl;

  void Start() override;
  void OnBookDone();
  // Ends the step once every book is flipped.
  void CheckDoneTask();

  static void Reflect(engine::TypeBuilder<BookCurlObject>& t);
};

}  // namespace game
