#pragma once
// Button add-ons of the interface templates: MyButton plays the click cue and
// reports the click; TweenButton and TweenRotateButton give press feedback
// by scale or rotation, in real time by default so they work while paused.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Button.h"

namespace game {

class MyButton : public engine::Script {
  ENGINE_OBJECT(MyButton, engine::Script)
 public:
  engine::Ref<engine::Button> m_BtnButton;  // its own object's button when not set
  std::string m_Placement;                  // "Home" when empty

  void Awake() override;
  // Plays the click cue and reports the click (icon: the object's name).
  void OnClick();

  static void Reflect(engine::TypeBuilder<MyButton>& t);
};

namespace Utils {

enum class TweenButtonType { Default = 0, BigXSmallY = 1, Rotate = 2 };

class TweenButton : public engine::Script, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  ENGINE_OBJECT(TweenButton, engine::Script)
 public:
  float duration = 0.1f;
  engine::Ref<engine::GameObject> tweenObject;  // this object when none
  bool ignoreTimeScale = true;
  engine::Vector2 firstScale{1, 1};
  TweenButtonType tweenType = TweenButtonType::Default;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  static void Reflect(engine::TypeBuilder<TweenButton>& t);

 protected:
  engine::Transform* Target();
  // Press feedback only for an enabled button; the release eases back for
  // any button.
  bool CanPress();
  bool CanRelease();
  virtual void Press();
  virtual void Release();
};

class TweenRotateButton : public TweenButton {
  ENGINE_OBJECT(TweenRotateButton, TweenButton)
 public:
  engine::Vector3 firstRotate;  // degrees, each in [0, 360)
  engine::Vector3 rotateAngle{0, 0, -90};

  void Awake() override;

  static void Reflect(engine::TypeBuilder<TweenRotateButton>& t);

 protected:
  void Press() override;
  void Release() override;
};

}  // namespace Utils
}  // namespace game
