/*
 * Lays out the pages of a book and drives a turn from a single follow point, f. A drag start sets
 * f and calls BeginTurn, which picks the pages and the mode; Update re-places them while
 * pageDragging holds, and ReleasePage hands over to a tween of f that ends in Flip or
 * OnTweenBackDone. Both go through EndTurnLayout, which lays the pages flat by way of the virtual
 * UpdateSprites. PlaceTurn does nothing when pageDragging and tweening are both false, so one of
 * them must be set before pages are placed.
 */
#include "ui/home/BookView.h"

#include <algorithm>

#include "engine/core/Serialize.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Graphic.h"
#include "engine/core/RectTransform.h"

namespace game {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

RectTransform* RT(engine::GameObject* go) { return go ? go->rectTransform() : nullptr; }

void SetActive(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
void SetActive(RectTransform* rt, bool on) {
  if (rt) SetActive(rt->gameObject(), on);
}

// Places `rt` under `parent` over the book-space rectangle `r`, its pivot
// at `pivot` of that rectangle.
void PlaceInBook(RectTransform* rt, RectTransform* parent, const RectTransform* book, const Rect& r, Vector2 pivot) {
  if (!rt || !parent || !book) return;
  if (rt->parent() != parent) rt->SetParent(parent, false);
  // With both anchors at one point the size delta is the size itself, whatever the size of the
  // parent.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot(pivot);
  rt->SetLocalScale({1, 1, 1});
  rt->SetLocalEulerAngles({0, 0, 0});
  rt->SetSizeDelta({std::max(0.f, r.width), std::max(0.f, r.height)});
  // The parent may be one of the clips, whose local space is not the book's, so the pivot point
  // goes through world space. A rectangle at x 100 with width 200 and pivot x 1 has that point at
  // x 300.
  Vector3 world = book->TransformPoint({r.x + pivot.x * r.width, r.y + pivot.y * r.height, 0});
  rt->SetLocalPosition(parent->InverseTransformPoint(world));
}

// Lays `rt` under `parent` the way `frame` lies under its own parent.
void PlaceLikeFrame(RectTransform* rt, RectTransform* parent, const RectTransform* frame) {
  if (!rt || !parent || !frame) return;
  if (rt->parent() != parent) rt->SetParent(parent, false);
  // Anchors are relative to the parent's rectangle, so the result matches the frame where `parent`
  // has the same size as the frame's own parent.
  rt->SetAnchors(frame->anchorMin, frame->anchorMax);
  rt->SetPivot(frame->pivot);
  rt->SetSizeDelta(frame->sizeDelta());
  rt->SetAnchoredPosition(frame->anchoredPosition());
  rt->SetLocalScale(frame->localScale());
  rt->SetLocalEulerAngles({0, 0, 0});
}

}  // namespace

void Paper::Reflect(engine::TypeBuilder<Paper>& t) { t.Field("Front", &Paper::Front).Field("Back", &Paper::Back); }

RectTransform* BookView::panel() const { return BookPanel ? BookPanel.get() : rectTransform(); }

Rect BookView::BookRect() const {
  RectTransform* p = panel();
  return p ? p->rect() : Rect{};
}

Vector3 BookView::EndBottomLeft() const {
  Rect r = BookRect();
  return {r.x, r.y, 0};
}

Vector3 BookView::EndBottomRight() const {
  Rect r = BookRect();
  return {r.xMax(), r.y, 0};
}

Vector3 BookView::CurlPoint(Vector3 follow) const {
  Vector3 l = EndBottomLeft(), r = EndBottomRight();
  return {std::clamp(follow.x, l.x, r.x), r.y, follow.z};
}

Vector3 BookView::TangentPoint(Vector3 follow) const {
  Vector3 c = CurlPoint(follow), r = EndBottomRight();
  return {(c.x + r.x) * 0.5f, r.y, 0};
}

bool BookView::ScreenToBook(Vector2 screen, Vector3& out) const {
  RectTransform* p = panel();
  Vector2 local;
  if (!p || !engine::ScreenToLocal(*p, screen, local)) return false;
  out = {local.x, local.y, 0};
  return true;
}

void BookView::Start() { UpdateSprites(); }

void BookView::Update() {
  // A tween needs no call from here, since its setter places the pages itself.
  if (pageDragging) UpdateBook();
}

void BookView::OnEnable() {
  // A book hidden in the middle of a turn lies flat when it shows again.
  if (m_LayoutDirty) EndTurnLayout();
}

void BookView::OnDisable() {
  // The pages are left as they lie; m_LayoutDirty stays set so that OnEnable can flatten them.
  KillTween();
  pageDragging = tweening = false;
}

void BookView::UpdateBook() { UpdateBookToFollowPoint(); }

void BookView::UpdateBookToFollowPoint() {
  if (mode == FlipMode::RightToLeft)
    UpdateBookRTLToPoint(f);
  else
    UpdateBookLTRToPoint(f);
}

void BookView::ShowOnly(std::initializer_list<engine::GameObject*> shown) {
  // A null entry in the list does no harm: it can match nothing but an unset page, and SetActive
  // ignores null.
  for (auto& p : papers)
    for (auto* page : {p.Front.get(), p.Back.get()})
      SetActive(page, std::find(shown.begin(), shown.end(), page) != shown.end());
}

// Both basePaper and basePaper + 1 must be valid indexes, which the two drag starters check. With
// basePaper 2 the base page is the front of paper 2, the lifted page its back, the revealed page
// the front of paper 3, and the back of paper 1 lies on the left. A backward turn from paper 3
// also passes 2, so it uses the same pages as the forward turn from paper 2.
void BookView::BeginTurn(FlipMode m, int basePaper) {
  KillTween();
  tweening = false;
  pageDragging = true;
  mode = m;
  m_LayoutDirty = true;
  Paper& base = papers[basePaper];
  Paper& next = papers[basePaper + 1];
  m_BasePage = base.Front;
  m_LiftedPage = base.Back;
  m_RevealedPage = next.Front;
  // The left-hand page under the turn: the back of the paper before the
  // lifted one.
  engine::GameObject* left = basePaper > 0 ? papers[basePaper - 1].Back.get() : nullptr;
  // PlaceTurn does not touch this page, so it is laid down once here.
  if (left) PlaceLikeFrame(RT(left), panel(), LeftPageTransform.get());
  ShowOnly({m_BasePage.get(), m_LiftedPage.get(), m_RevealedPage.get(), left});
  SetActive(ClippingPlane.get(), true);
  SetActive(NextPageClip.get(), true);
  SetActive(Shadow.get(), enableShadowEffect && m == FlipMode::RightToLeft);
  SetActive(ShadowLTR.get(), enableShadowEffect && m == FlipMode::LeftToRight);
  ShowPageShadows(enableShadowEffect);
}

void BookView::DragRightPageToPoint(Vector3 point) {
  if (currentPaper >= EndFlippingPaper || currentPaper + 1 >= static_cast<int>(papers.size()) || currentPaper < 0)
    return;
  // Set after the checks, so a refused start leaves a running turn and its follow point alone.
  f = point;
  BeginTurn(FlipMode::RightToLeft, currentPaper);
  UpdateBookRTLToPoint(f);
}

void BookView::DragLeftPageToPoint(Vector3 point) {
  if (StartFlippingPaper >= currentPaper || currentPaper > static_cast<int>(papers.size()) - 1 || currentPaper < 1)
    return;
  f = point;
  BeginTurn(FlipMode::LeftToRight, currentPaper - 1);
  UpdateBookLTRToPoint(f);
}

void BookView::UpdateBookRTLToPoint(Vector3 followLocation) {
  f = followLocation;
  mode = FlipMode::RightToLeft;
  PlaceTurn(followLocation);
}

void BookView::UpdateBookLTRToPoint(Vector3 followLocation) {
  f = followLocation;
  mode = FlipMode::LeftToRight;
  PlaceTurn(followLocation);
}

void BookView::PlaceShadow(RectTransform* shadow, RectTransform* parent, float x0, float x1) {
  if (!shadow || !shadow->gameObject()->activeSelf()) return;
  Rect r = BookRect();
  PlaceInBook(shadow, parent, panel(), Rect{x0, r.y, std::max(0.f, x1 - x0), r.height}, {0, 0});
  // Last among its siblings, the shading is drawn over the page it darkens, so the page has to be
  // placed first.
  shadow->SetAsLastSibling();
}

// In a book from -500 to 500 a follow point at x 100 gives c = 100 and a fold at 300. The base
// page spans 0 to 500, the lifted page shows from 100 to 300 and the revealed page from 300 to
// 500. The shadings then cover 55 to 100 on the base page, 210 to 300 on the lifted page and 300
// to 390 on the revealed one.
void BookView::PlaceTurn(Vector3 follow) {
  RectTransform* book = panel();
  if (!book || (!pageDragging && !tweening)) return;
  Rect r = BookRect();
  float spine = r.center().x, right = r.xMax();
  float pageW = right - spine;
  Vector3 c = CurlPoint(follow), t = TangentPoint(follow);
  float fold = std::min(t.x, right);

  // The base page flat on the right, first of the pages.
  if (auto* base = RT(m_BasePage.get())) {
    PlaceLikeFrame(base, book, RightPageTransform.get());
    base->SetAsFirstSibling();
  }
  // The shading the lifted page's free edge casts on the base page.
  if (LeftPageShadow && LeftPageShadow->gameObject()->activeSelf()) {
    // Once the free edge has crossed the spine both ends meet there and the shading shrinks to
    // zero width.
    float x1 = std::max(c.x, spine);
    PlaceShadow(LeftPageShadow.get(), book, std::max(spine, x1 - kShadowWidth * 0.5f), x1);
  }
  // Past the fold: the revealed page, shaded next to the fold.
  if (NextPageClip) {
    PlaceInBook(NextPageClip.get(), book, book, Rect{fold, r.y, right - fold, r.height}, {0, 0});
    NextPageClip->SetAsLastSibling();
    // The page takes its full resting place although its clip starts at the fold, so it seems to
    // lie still while the fold uncovers it.
    PlaceInBook(RT(m_RevealedPage.get()), NextPageClip.get(), book, Rect{spine, r.y, pageW, r.height}, {0, 0});
    PlaceShadow(RightPageShadow.get(), NextPageClip.get(), fold, std::min(right, fold + kShadowWidth));
  }
  // Between the free edge and the fold: the back of the paper being turned,
  // darkening towards the fold.
  if (ClippingPlane) {
    PlaceInBook(ClippingPlane.get(), book, book, Rect{c.x, r.y, fold - c.x, r.height}, {1, 0.35f});
    ClippingPlane->SetAsLastSibling();
    // The lifted page slides with its free edge. At c = -500 in a book from -500 to 500 it covers
    // -500 to 0, just where a turned page lies, so Flip causes no jump.
    PlaceInBook(RT(m_LiftedPage.get()), ClippingPlane.get(), book, Rect{c.x, r.y, pageW, r.height}, {0, 0});
    RectTransform* strip = mode == FlipMode::RightToLeft ? Shadow.get() : ShadowLTR.get();
    PlaceShadow(strip, ClippingPlane.get(), std::max(c.x, fold - kShadowWidth), fold);
  }
}

void BookView::ReleasePage() {
  if (!pageDragging) return;
  pageDragging = false;
  Vector3 c = CurlPoint(f);
  float toLeft = std::abs(c.x - EndBottomLeft().x), toRight = std::abs(c.x - EndBottomRight().x);
  // The nearer end decides. In a book from -500 to 500, a forward turn let go at 100 is 400 from
  // the right and 600 from the left and goes back; at -100 it finishes. A page let go exactly at
  // the middle finishes in both directions.
  bool back = mode == FlipMode::RightToLeft ? toRight < toLeft : toRight > toLeft;
  if (back)
    TweenBack();
  else
    TweenForward();
}

void BookView::KillTween() {
  if (m_Tween.IsActive()) m_Tween.Kill();
  m_Tween = {};
}

// Moves the follow point to `end` in real time, redrawing the pages on the way.
void BookView::TweenFollowPointTo(Vector3 end, std::function<void()> onComplete) {
  KillTween();
  // Takes over from pageDragging, which ReleasePage has cleared; without it PlaceTurn would ignore
  // the moving point.
  tweening = true;
  engine::Ref<BookView> self = this;
  m_Tween = engine::tween::Tweens::To<Vector3>([self] { return self ? self->f : Vector3{}; },
                                               [self](Vector3 v) {
                                                 if (self) self->f = v, self->UpdateBookToFollowPoint();
                                               },
                                               end, kTweenTime)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([self, onComplete = std::move(onComplete)] {
                  if (self) onComplete();
                });
}

void BookView::TweenForward() {
  engine::Ref<BookView> self = this;
  TweenFollowPointTo(mode == FlipMode::RightToLeft ? EndBottomLeft() : EndBottomRight(), [self] {
    // The handle is dropped first, so that KillTween in Flip does not act on the tween whose
    // completion is running. The caller has already checked self.
    self->m_Tween = {};
    self->Flip();
  });
}

void BookView::TweenBack() {
  engine::Ref<BookView> self = this;
  TweenFollowPointTo(mode == FlipMode::RightToLeft ? EndBottomRight() : EndBottomLeft(),
                     [self] { self->OnTweenBackDone(); });
}

void BookView::OnTweenBackDone() {
  m_Tween = {};
  tweening = false;
  pageDragging = false;
  EndTurnLayout();
}

void BookView::Flip() {
  KillTween();
  int last = static_cast<int>(papers.size()) - 1;
  if (mode == FlipMode::RightToLeft)
    currentPaper = std::min(currentPaper + 1, std::max(0, last));
  else
    currentPaper = std::max(currentPaper - 1, 0);
  // Both flags must be down before EndTurnLayout, because UpdateSprites hides the clips and
  // shadings only then.
  pageDragging = false;
  tweening = false;
  EndTurnLayout();
  // Listeners run last and find the new currentPaper and flat pages.
  OnFlip.Invoke();
}

void BookView::EndTurnLayout() {
  m_BasePage = m_LiftedPage = m_RevealedPage = nullptr;
  m_LayoutDirty = false;
  UpdateSprites();
}

void BookView::ShowPageShadows(bool show) {
  SetActive(RightPageShadow.get(), show);
  SetActive(LeftPageShadow.get(), show);
}

void BookView::UpdateSprites() {
  RectTransform* book = panel();
  if (!book) return;
  for (auto& p : papers) {
    // This also moves pages out of the clips and back under the book; left there, they would
    // vanish when the clips are hidden below.
    PlaceLikeFrame(RT(p.Front.get()), book, RightPageTransform.get());
    PlaceLikeFrame(RT(p.Back.get()), book, LeftPageTransform.get());
  }
  if (!pageDragging && !tweening) {
    SetActive(ClippingPlane.get(), false);
    SetActive(NextPageClip.get(), false);
    SetActive(Shadow.get(), false);
    SetActive(ShadowLTR.get(), false);
    ShowPageShadows(false);
  }
  int n = static_cast<int>(papers.size());
  engine::GameObject* right = currentPaper >= 0 && currentPaper < n ? papers[currentPaper].Front.get() : nullptr;
  engine::GameObject* left = currentPaper >= 1 && currentPaper - 1 < n ? papers[currentPaper - 1].Back.get() : nullptr;
  ShowOnly({right, left});
}

// With five papers and a flippable range of 1 to 3, a request for 4 gives 3 and one for 0 gives 1.
// An empty book gives hi = -1, and the max calls keep the clamp's bounds in order, so the result
// is 0 for a start of 0. OnFlip is not raised, as no turn took place.
void BookView::SetCurrentPaper(int paper) {
  KillTween();
  pageDragging = tweening = false;
  int hi = std::min(EndFlippingPaper, static_cast<int>(papers.size()) - 1);
  int lo = std::min(StartFlippingPaper, std::max(hi, 0));
  currentPaper = std::clamp(paper, lo, std::max(lo, hi));
  EndTurnLayout();
}

void BookView::Reflect(engine::TypeBuilder<BookView>& t) {
  t.Field("BookPanel", &BookView::BookPanel)
      .Field("LeftPageTransform", &BookView::LeftPageTransform)
      .Field("RightPageTransform", &BookView::RightPageTransform)
      .Field("ClippingPlane", &BookView::ClippingPlane)
      .Field("NextPageClip", &BookView::NextPageClip)
      .Field("Shadow", &BookView::Shadow)
      .Field("ShadowLTR", &BookView::ShadowLTR)
      .Field("RightPageShadow", &BookView::RightPageShadow)
      .Field("LeftPageShadow", &BookView::LeftPageShadow)
      .Field("papers", &BookView::papers)
      .Field("currentPaper", &BookView::currentPaper)
      .Field("StartFlippingPaper", &BookView::StartFlippingPaper)
      .Field("EndFlippingPaper", &BookView::EndFlippingPaper)
      .Field("interactable", &BookView::interactable)
      .Field("enableShadowEffect", &BookView::enableShadowEffect)
      .Field("hasTransparentPages", &BookView::hasTransparentPages)
      .Field("OnFlip", &BookView::OnFlip)
      .Method("ReleasePage", &BookView::ReleasePage)
      .Method("UpdateSprites", &BookView::UpdateSprites);
}

ENGINE_REGISTER(BookView)

}  // namespace game
