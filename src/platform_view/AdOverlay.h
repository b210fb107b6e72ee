#pragma once
// Draws the ad-mediation stand-in's ads over the game in the window: a
// full-screen ad as a panel with its format, network, a countdown and a
// close button; banners as strips and MRECs as boxes at their positions.
// While a full-screen ad shows it takes every pointer press (the game below
// gets none): a press on the close button closes the ad when it may be
// closed, a press elsewhere on the ad is a click on it.
//
// A layer of its own above the platform stand-ins and the engine's renderer
// and input, so the stand-ins stay free of drawing.
#include <climits>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/render/RenderContext.h"
#include "platform/MaxSdk.h"

namespace platform {

class AdOverlay : public engine::Behaviour, public engine::PointerRaycaster, public engine::IPointerDownHandler {
  ENGINE_OBJECT(AdOverlay, engine::Behaviour)
 public:
  // Above every canvas and overlay.
  static constexpr int kPriority = INT_MAX;

  // Creates the overlay on an object kept across scenes (once per world;
  // later calls answer the same one).
  static AdOverlay* Install();

  // What is on screen and the player's input on it; the ad stand-in by
  // default (tests put in their own).
  std::function<AdScreen()> screen = &MaxSdk::Screen;
  std::function<void()> pressClose = &MaxSdk::PressClose;
  std::function<void()> pressAd = &MaxSdk::PressAd;

  // Screen pixels (y up) of a full-screen ad's parts on a w x h screen.
  static engine::Rect CloseButtonRect(int w, int h);
  static engine::Rect CountdownRect(int w, int h);
  // Where a banner or MREC of `view` lies on a w x h screen, from its
  // position (or top-left point) and size in density-independent pixels.
  static engine::Rect ViewRect(const AdScreen::View& view, int w, int h, float density);

  void Draw(engine::RenderContext& ctx);

  bool Raycast(engine::Vector2 screenPosition, std::vector<engine::PointerHit>& hits) override;
  int Priority() const override { return kPriority; }
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<AdOverlay>&) {}

 private:
  int m_Overlay = -1;
};

}  // namespace platform
