/*
 * Lets a finger turn the pages of the level book and fills the pages from the level models. A drag
 * start converts the press into a follow point and opens a turn in the base book; while the page
 * is dragged, UpdateBook eases the follow point f after the pointer, and the release leaves it to
 * ReleasePage to finish the turn or send the page back. Both outcomes come back here, to Flip and
 * TweenBack, which also hide the page shadows. A new turn is refused while one is dragged, tweened
 * or run automatically.
 */
#include "ui/home/BookCurlSelectLevel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/application/GameSetting.h"
#include "platform/Haptics.h"
#include "ui/home/BookCurlSelectLevelPage.h"
#include "ui/home/PopupSelectLevel.h"
#include "engine/core/RectTransform.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// The weak haptic pulse of a page press or release, when the player has
// vibration on.
void WeakPulse() {
  if (auto* haptics = MyDeviceVibrationManager::getInstance()) haptics->DoVibration(false);
}

void SetActive(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

template <typename T>
T* GetOrAdd(engine::GameObject* go) {
  if (auto* c = go->GetComponent<T>()) return c;
  return go->AddComponent<T>();
}

}  // namespace

void BookCurlSelectLevel::Start() {
  MyBookPro::Start();
  HidePageShadows();
}

void BookCurlSelectLevel::HidePageShadows() {
  SetActive(RightPageShadow ? RightPageShadow->gameObject() : nullptr, false);
  SetActive(LeftPageShadow ? LeftPageShadow->gameObject() : nullptr, false);
}

// Papers are reused by position, and missing ones are appended. A paper without a front, or one
// that AddPaper could not make, is passed over, and a null model leaves its page as it was. Papers
// beyond the end of the list stay in the book.
void BookCurlSelectLevel::InitBook(const std::vector<std::shared_ptr<HomePageLevelItemModel>>& list_model) {
  for (size_t i = 0; i < list_model.size(); ++i) {
    if (i >= papers.size()) AddPaper(static_cast<int>(i));
    if (i >= papers.size() || !papers[i].Front) continue;
    auto* page = papers[i].Front->GetComponent<BookCurlSelectLevelPage>();
    if (page && list_model[i]) page->LoadModel(list_model[i]);
  }
  // SetCurrentPaper already redraws through EndTurnLayout; the call after it covers a book that
  // was on paper 0 all along.
  if (currentPaper != 0) SetCurrentPaper(0);
  UpdateSprites();
}

// The index serves for the names alone, 3 giving Page6 and Page7. The paper itself goes to the end
// of the list, so the two agree when the caller passes the current paper count.
void BookCurlSelectLevel::AddPaper(int index) {
  engine::RectTransform* book = panel();
  if (!book || !RightPageTransform || !LeftPageTransform) {
    engine::Debug::LogError("BookCurlSelectLevel '" + gameObject()->name() + "': the page frames are not set");
    return;
  }
  auto copy = [&](engine::RectTransform* frame, int number) -> engine::GameObject* {
    engine::GameObject* go = engine::World::Current().Instantiate(*frame->gameObject(), book, false);
    auto* rt = go->rectTransform();
    rt->SetAnchors(frame->anchorMin, frame->anchorMax);
    rt->SetPivot(frame->pivot);
    rt->SetSizeDelta(frame->sizeDelta());
    rt->SetAnchoredPosition(frame->anchoredPosition());
    rt->SetLocalScale(frame->localScale());
    go->SetName("Page" + std::to_string(number));
    GetOrAdd<engine::Image>(go)->color = engine::Color(1, 1, 1, 1.f / 255.f);
    GetOrAdd<engine::Mask>(go)->showMaskGraphic = true;
    GetOrAdd<engine::CanvasGroup>(go);
    go->SetActive(true);
    return go;
  };
  Paper paper;
  paper.Front = copy(RightPageTransform.get(), 2 * index);
  paper.Back = copy(LeftPageTransform.get(), 2 * index + 1);
  papers.push_back(paper);
  // The limit has to follow the list, or DragRightPageToPoint would refuse to turn to the new
  // paper.
  EndFlippingPaper = static_cast<int>(papers.size()) - 1;
  UpdateSprites();
}

void BookCurlSelectLevel::UpdateSprites() {
  MyBookPro::UpdateSprites();
  int n = static_cast<int>(papers.size());
  // With three papers, paper 0 shows the right arrow alone, paper 1 both and paper 2 the left one;
  // an empty book shows neither.
  SetActive(m_LeftBtn.get(), currentPaper > 0);
  SetActive(m_RightBtn.get(), currentPaper < n - 1);
  if (m_PopupSelectLevel && n > 0) m_PopupSelectLevel->SetCurrentPage(currentPaper);
}

void BookCurlSelectLevel::UpdateAllPages() {
  for (size_t i = 0; i < papers.size(); ++i) {
    if (!papers[i].Front) continue;
    if (auto* page = papers[i].Front->GetComponent<BookCurlSelectLevelPage>()) {
      std::shared_ptr<HomePageLevelItemModel> model;
      // Without a model at this index a null goes to UpdatePage, which then refreshes from the
      // model the page already holds.
      if (i < PopupSelectLevel::m_ListHomePageModel.size()) model = PopupSelectLevel::m_ListHomePageModel[i];
      page->UpdatePage(model);
    }
  }
}

void BookCurlSelectLevel::UpdateCurrentPage() {
  if (currentPaper < 0 || currentPaper >= static_cast<int>(papers.size()) || !papers[currentPaper].Front) return;
  if (currentPaper >= static_cast<int>(PopupSelectLevel::m_ListHomePageModel.size())) return;
  if (auto* page = papers[currentPaper].Front->GetComponent<BookCurlSelectLevelPage>())
    page->UpdatePage(PopupSelectLevel::m_ListHomePageModel[currentPaper]);
}

bool BookCurlSelectLevel::CanStartDrag() const {
  // An automatic turn or a page still moving keeps the finger out.
  return interactable && !tweening && !pageDragging && !m_IsAutoFlip;
}

Vector3 BookCurlSelectLevel::PointerInBook() const {
  // Between the start and the end of a drag the position from the drag events counts; otherwise
  // the mouse is read.
  Vector2 screen =
      m_HasPointer ? m_PointerScreen : Vector2{engine::Input::mousePosition().x, engine::Input::mousePosition().y};
  Vector3 p;
  if (!ScreenToBook(screen, p)) return f;
  return p;
}

void BookCurlSelectLevel::OnMouseBeginDragPage() {
  WeakPulse();
  if (!CanStartDrag()) return;
  m_MousePosStartDrag = PointerInBook();
  // Distances from the right edge are multiplied so that the fold, half way between follow point
  // and edge, lands under the finger. In a book from -500 to 500 with a factor of 2, a press at
  // 400 gives 500 - 200 = 300 and a fold at (300 + 500) / 2 = 400.
  Vector3 corner = EndBottomRight();
  Vector3 start = corner + (m_MousePosStartDrag - corner) * m_DragDistMulti;
  DragRightPageToPoint({start.x, corner.y, m_MousePosStartDrag.z * m_DragDistMulti});
}

void BookCurlSelectLevel::OnMouseBeginDragPageBack() {
  WeakPulse();
  if (!CanStartDrag()) return;
  m_MousePosStartDrag = PointerInBook();
  engine::Rect r = BookRect();
  // A backward turn measures from the spine instead: with a factor of 2 and a book from -500 to
  // 500, a press at 100 gives -500 + 200 = -300 and a fold at 100.
  float x = r.x + (m_MousePosStartDrag.x - r.center().x) * m_DragDistMulti;
  DragLeftPageToPoint({x, r.y, m_MousePosStartDrag.z * m_DragDistMulti});
}

void BookCurlSelectLevel::OnMouseDragRightPage() {
  WeakPulse();
  if (!CanStartDrag()) return;
  DragRightPageToPoint(EndBottomRight());
}

void BookCurlSelectLevel::OnMouseDragLeftPage() {
  if (!CanStartDrag()) return;
  engine::Rect r = BookRect();
  DragLeftPageToPoint({r.center().x, r.y, 0});
}

void BookCurlSelectLevel::OnMouseRelease() {
  WeakPulse();
  if (interactable && !m_IsAutoFlip) ReleasePage();
}

void BookCurlSelectLevel::CheckSwitchModeOnDragging(FlipMode newMode) {
  // A backward turn works on the paper before the current one, so a change of direction needs a
  // fresh turn with other pages, not just another mode.
  if (!pageDragging || m_IsAutoFlip || newMode == mode) return;
  // A direction the book cannot turn leaves the running drag as it is.
  if (newMode == FlipMode::RightToLeft)
    DragRightPageToPoint(f);
  else
    DragLeftPageToPoint(f);
}

void BookCurlSelectLevel::UpdateBook() {
  if (!m_IsAutoFlip) {
    // At 60 frames a second this closes about a sixth of the gap per frame. A frame of 0.1 seconds
    // or longer closes it fully, and the clamp prevents overshoot. Unscaled time keeps the page
    // moving while the game is paused.
    float t = std::clamp(kFollowRate * engine::Time::unscaledDeltaTime, 0.f, 1.f);
    Vector3 p = PointerInBook();
    engine::Rect r = BookRect();
    Vector3 target = mode == FlipMode::RightToLeft
                         ? Vector3{r.xMax() + (p.x - r.xMax()) * m_DragDistMulti, r.y, p.z * m_DragDistMulti}
                         : Vector3{r.x + (p.x - r.center().x) * m_DragDistMulti, r.y, p.z * m_DragDistMulti};
    f = f + (target - f) * t;
  }
  UpdateBookToFollowPoint();
}

void BookCurlSelectLevel::TweenBack() {
  KillTween();
  // ReleasePage has already cleared pageDragging, and PlaceTurn does nothing unless one of the two
  // flags is set. This flag also keeps new drags out.
  tweening = true;
  // Stops just short of the corner, at 490 for an edge at 500; OnTweenBackDone then lays the page
  // flat.
  Vector3 end = (mode == FlipMode::RightToLeft ? EndBottomRight() : EndBottomLeft()) * 0.98f;
  engine::Ref<BookCurlSelectLevel> self = this;
  m_Tween = engine::tween::Tweens::To<Vector3>([self] { return self ? self->f : Vector3{}; },
                                               [self](Vector3 v) {
                                                 if (!self) return;
                                                 self->f = v;
                                                 self->UpdateBookToFollowPoint();
                                               },
                                               end, kTweenBackTime)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([self] {
                  if (!self) return;
                  self->OnTweenBackDone();
                  self->HidePageShadows();
                });
}

void BookCurlSelectLevel::Flip() {
  MyBookPro::Flip();
  HidePageShadows();
}

void BookCurlSelectLevel::OnBeginDrag(engine::PointerEventData& e) {
  // The turn has to start where the finger went down, so the press position is stored first and
  // the current one after the handler has read it. A purely vertical drag counts as forward.
  m_PointerScreen = e.pressPosition;
  m_HasPointer = true;
  // A drag towards the right pulls the previous page back over (on the
  // first paper there is none); one towards the left turns the page on.
  if (e.position.x > e.pressPosition.x)
    OnMouseBeginDragPageBack();
  else
    OnMouseBeginDragPage();
  m_PointerScreen = e.position;
}

void BookCurlSelectLevel::OnDrag(engine::PointerEventData& e) {
  m_PointerScreen = e.position;
  m_HasPointer = true;
}

void BookCurlSelectLevel::OnEndDrag(engine::PointerEventData& e) {
  m_PointerScreen = e.position;
  OnMouseRelease();
  m_HasPointer = false;
}

void BookCurlSelectLevel::Reflect(engine::TypeBuilder<BookCurlSelectLevel>& t) {
  t.Field("m_PopupSelectLevel", &BookCurlSelectLevel::m_PopupSelectLevel)
      .Field("m_DragDistMulti", &BookCurlSelectLevel::m_DragDistMulti)
      .Field("m_LeftBtn", &BookCurlSelectLevel::m_LeftBtn)
      .Field("m_RightBtn", &BookCurlSelectLevel::m_RightBtn)
      .Method("OnMouseBeginDragPage", &BookCurlSelectLevel::OnMouseBeginDragPage)
      .Method("OnMouseBeginDragPageBack", &BookCurlSelectLevel::OnMouseBeginDragPageBack)
      .Method("OnMouseDragRightPage", &BookCurlSelectLevel::OnMouseDragRightPage)
      .Method("OnMouseDragLeftPage", &BookCurlSelectLevel::OnMouseDragLeftPage)
      .Method("OnMouseRelease", &BookCurlSelectLevel::OnMouseRelease)
      .Method("UpdateAllPages", &BookCurlSelectLevel::UpdateAllPages);
}

ENGINE_REGISTER(BookCurlSelectLevel)

}  // namespace game
