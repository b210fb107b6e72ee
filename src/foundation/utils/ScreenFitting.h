#pragma once
// Fitting the interface to the device: the safe area (applied once) and the
// design resolution of 640 x 1136 through the canvas scaler and the
// aspect-ratio fitter of the object carrying the component.
#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/core/RectTransform.h"

namespace game {

// Anchors the object's rectangle to the screen's safe area, once.
class MySafeAreaDetector : public engine::Script {
  ENGINE_OBJECT(MySafeAreaDetector, engine::Script)
 public:
  engine::Ref<engine::RectTransform> m_RectTransform;
  bool m_AppliedSafeArea = false;

  void Awake() override;
  void Update() override;
  // The anchors for a safe rectangle on a screen of the given size.
  virtual engine::Vector2 AnchorMax(const engine::Rect& safe, float width, float height) const;
  void ApplySafeArea();

  static void Reflect(engine::TypeBuilder<MySafeAreaDetector>& t);
};

// The same, except that the anchor maximum's y is the screen height over the
// safe area's top (1 or more): the panel reaches into the strip above.
class MyUnSafeAreaDetector : public MySafeAreaDetector {
  ENGINE_OBJECT(MyUnSafeAreaDetector, MySafeAreaDetector)
 public:
  engine::Vector2 AnchorMax(const engine::Rect& safe, float width, float height) const override;
  static void Reflect(engine::TypeBuilder<MyUnSafeAreaDetector>&) {}
};

enum class MatchType { Width = 0, Middle = 1, Height = 2 };

// Sets the canvas scaler to the design resolution and picks its
// width-or-height match from the screen's aspect: tall phones match width,
// everything wider height.
class MyCanvasScaler : public engine::Script {
  ENGINE_OBJECT(MyCanvasScaler, engine::Script)
 public:
  static inline engine::Vector2 DESIGN_SIZE{640, 1136};
  MatchType m_MatchType = MatchType::Width;
  MatchType m_MT_Square = MatchType::Height;  // aspect 0.65 or more
  MatchType m_MT_Medium = MatchType::Height;  // between the design aspect and 0.65
  MatchType m_MT_Long = MatchType::Width;     // up to the design aspect
  float ratio = 0;

  void Awake() override;
  void UpdateScaler();
  void Normalize();
  static MatchType GetMatchType(int value);
  static float GetMatchTypeValue(MatchType type);

  static void Reflect(engine::TypeBuilder<MyCanvasScaler>& t);
};

// Sets the object's aspect-ratio fitter to envelope its parent at 640 / 1136.
class MyAspectRatioScaler : public engine::Script {
  ENGINE_OBJECT(MyAspectRatioScaler, engine::Script)
 public:
  static inline engine::Vector2 DESIGN_SIZE{640, 1136};
  void Awake() override;
  void UpdateScaler();
  static void Reflect(engine::TypeBuilder<MyAspectRatioScaler>& t);
};

}  // namespace game
