#pragma once
// The home level book: one paper per page model, each front page filled
// with the page's level tiles. A finger drag on the book turns a page: the
// fold follows the finger (m_DragDistMulti 2 puts the fold under it), a
// drag that starts towards the left turns forward, one towards the right
// turns back. The arrows show only where there is a page to turn to, and
// the popup's page dots follow the page shown. Starting a drag on the page
// and letting go give a weak haptic pulse.
#include <memory>
#include <vector>

#include "engine/input/EventSystem.h"
#include "ui/home/HomePageLevelItemModel.h"
#include "ui/home/MyBookPro.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace game {

class PopupSelectLevel;

class BookCurlSelectLevel : public MyBookPro,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
  ENGINE_OBJECT(BookCurlSelectLevel, MyBookPro)
 public:
  static constexpr float kTweenBackTime = 0.3f;
  static constexpr float kFollowRate = 10;  // the follow point's easing per real second

  engine::Ref<PopupSelectLevel> m_PopupSelectLevel;
  float m_DragDistMulti = 2;
  engine::Vector3 m_MousePosStartDrag;  // where the press started, book space
  engine::Ref<engine::GameObject> m_LeftBtn;
  engine::Ref<engine::GameObject> m_RightBtn;

  // A paper per model (added when missing), each front page showing its
  // model; then back to the first paper.
  void InitBook(const std::vector<std::shared_ptr<HomePageLevelItemModel>>& list_model);
  // Appends a paper: copies of the right and left page frames named
  // "Page" + 2 * index and "Page" + (2 * index + 1).
  void AddPaper(int index);
  // Every front page re-reads its tiles' progress from its model.
  void UpdateAllPages();
  void UpdateCurrentPage();

  // Pointer handlers, bound to the pages' pointer events (the drag
  // handlers below call them).
  void OnMouseBeginDragPage();      // a forward turn from the press
  void OnMouseBeginDragPageBack();  // a backward turn from the press
  void OnMouseDragRightPage();      // a forward turn from the bottom-right corner
  void OnMouseDragLeftPage();       // a backward turn from the spine
  void OnMouseRelease();
  // Restarts the running drag in the other direction at the follow point.
  void CheckSwitchModeOnDragging(FlipMode newMode);

  void UpdateSprites() override;
  void TweenBack() override;
  void Flip() override;

  void Start() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  static void Reflect(engine::TypeBuilder<BookCurlSelectLevel>& t);

 protected:
  void UpdateBook() override;

 private:
  bool CanStartDrag() const;
  // The pointer in book space: the latest drag position, else the mouse.
  engine::Vector3 PointerInBook() const;
  void HidePageShadows();
  engine::Vector2 m_PointerScreen;
  bool m_HasPointer = false;
};

}  // namespace game
