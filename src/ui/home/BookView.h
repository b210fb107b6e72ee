#pragma once
// A book of papers whose pages are turned by a follow point: each paper has
// a front page (shown on the right-hand side) and a back page (shown on the
// left-hand side once the paper is turned). Both directions turn over the
// right-hand page, and the page slides flat: the engine clips interface
// subtrees to axis-aligned rectangles, so the fold is a vertical line.
//
// Book space is the panel's own local space, its pivot at the middle of the
// spine: the right-hand page spans [spine, right edge] and the follow point
// runs along the bottom edge between the two bottom end points. During a
// turn, with c the follow point held inside the book and t the fold (half
// way between c and the bottom-right end point):
//   - the base page lies flat on the right-hand side;
//   - the clipping plane [c, t] shows the back of the paper being turned
//     (the lifted page) with a darker strip at the fold;
//   - the next-page clip [t, right edge] shows the page on the far side of
//     the fold (the revealed page), shaded next to the fold.
// A forward turn (right to left) runs c from the right end to the left end;
// a backward turn is the same motion in reverse. Releasing the page finishes
// the turn when c is nearer the end the turn goes to, else the page goes
// back; both run in real time, like the whole book, so it turns while the
// game is paused.
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace game {

// The direction of a turn: right to left turns forward to the next paper,
// left to right back to the previous one.
enum class FlipMode { RightToLeft = 0, LeftToRight = 1 };
inline const std::vector<std::pair<FlipMode, const char*>>& EngineEnumNames(FlipMode*) {
  static const std::vector<std::pair<FlipMode, const char*>> names{{FlipMode::RightToLeft, "RightToLeft"},
                                                                   {FlipMode::LeftToRight, "LeftToRight"}};
  return names;
}

struct Paper {
  engine::Ref<engine::GameObject> Front;  // shown on the right-hand side
  engine::Ref<engine::GameObject> Back;   // shown on the left-hand side once turned
  static void Reflect(engine::TypeBuilder<Paper>& t);
};

class BookView : public engine::UIBehaviour {
  ENGINE_OBJECT(BookView, engine::UIBehaviour)
 public:
  static constexpr float kTweenTime = 0.3f;  // real seconds of a tween back or forward
  static constexpr float kShadowWidth = 90;  // book units of the fold shading

  // The book's rectangle (its own when unset); its pivot is the spine's middle.
  engine::Ref<engine::RectTransform> BookPanel;
  // Where the left-hand and right-hand pages lie.
  engine::Ref<engine::RectTransform> LeftPageTransform;
  engine::Ref<engine::RectTransform> RightPageTransform;
  // The masks of a turn: the lifted page and the page revealed past the fold.
  engine::Ref<engine::RectTransform> ClippingPlane;
  engine::Ref<engine::RectTransform> NextPageClip;
  // The fold strip of the lifted page, forward and backward.
  engine::Ref<engine::RectTransform> Shadow;
  engine::Ref<engine::RectTransform> ShadowLTR;
  // The shading the lifted page casts on the revealed page (right of the
  // fold) and on the base page (left of the lifted page's free edge).
  engine::Ref<engine::RectTransform> RightPageShadow;
  engine::Ref<engine::RectTransform> LeftPageShadow;

  std::vector<Paper> papers;
  int currentPaper = 0;
  int StartFlippingPaper = 0;  // the first paper a turn may go back to
  int EndFlippingPaper = 1;    // the last paper a turn may go forward to
  bool interactable = true;
  bool enableShadowEffect = true;
  bool hasTransparentPages = true;
  // After every completed turn.
  engine::EventList OnFlip;

  // Run-time state.
  bool pageDragging = false;
  bool tweening = false;
  FlipMode mode = FlipMode::RightToLeft;
  engine::Vector3 f;  // the follow point, book space

  engine::RectTransform* panel() const;
  // The book's bottom corners and its rectangle, book space.
  engine::Vector3 EndBottomLeft() const;
  engine::Vector3 EndBottomRight() const;
  engine::Rect BookRect() const;
  // The follow point held inside the book, on its bottom edge.
  engine::Vector3 CurlPoint(engine::Vector3 follow) const;
  // The fold: half way between the curl point and the bottom-right end.
  engine::Vector3 TangentPoint(engine::Vector3 follow) const;
  // A screen point in book space (false when the book is degenerate).
  bool ScreenToBook(engine::Vector2 screen, engine::Vector3& out) const;

  // Starts a forward turn at `point`: nothing when the current paper is at
  // or past the last flippable one.
  virtual void DragRightPageToPoint(engine::Vector3 point);
  // Starts a backward turn at `point`: nothing when the first flippable
  // paper is at or after the current one.
  virtual void DragLeftPageToPoint(engine::Vector3 point);
  // Places the turning pages for the follow point, forward and backward.
  virtual void UpdateBookRTLToPoint(engine::Vector3 followLocation);
  virtual void UpdateBookLTRToPoint(engine::Vector3 followLocation);
  // The placement of the running turn at the follow point.
  void UpdateBookToFollowPoint();
  // Lets go of the page: finishes the turn or sends the page back.
  void ReleasePage();
  virtual void TweenForward();
  virtual void TweenBack();
  // Completes the running turn: the current paper moves on by one.
  virtual void Flip();
  // Shows the current paper's front on the right and the previous paper's
  // back on the left; every other page is hidden.
  virtual void UpdateSprites();
  // Goes to `paper` (held in the flippable range) without a turn.
  void SetCurrentPaper(int paper);

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<BookView>& t);

 protected:
  // The per-frame placement while a page is dragged.
  virtual void UpdateBook();
  // The end of a tween back: the pages lie flat again.
  virtual void OnTweenBackDone();
  void ShowPageShadows(bool show);
  void KillTween();
  void TweenFollowPointTo(engine::Vector3 end, std::function<void()> onComplete);
  engine::tween::Tween m_Tween;

 private:
  void BeginTurn(FlipMode m, int basePaper);
  void PlaceTurn(engine::Vector3 follow);
  void PlaceShadow(engine::RectTransform* shadow, engine::RectTransform* parent, float x0, float x1);
  void EndTurnLayout();
  // Shows these pages and hides every other one.
  void ShowOnly(std::initializer_list<engine::GameObject*> shown);
  engine::Ref<engine::GameObject> m_BasePage, m_RevealedPage, m_LiftedPage;
  bool m_LayoutDirty = false;  // pages still lie as a turn left them
};

}  // namespace game
