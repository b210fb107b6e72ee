#pragma once
// Interactive widgets: Selectable (interactable flag, colour-tint
// transition of its target graphic in unscaled time, so it animates while
// the game is paused), Button, Toggle and ToggleGroup, Slider.
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Events.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  static void Reflect(TypeBuilder<ColorBlock>& t);
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  ENGINE_OBJECT(Selectable, UIBehaviour)
 public:
  enum class Transition { None, ColorTint };
  // Pressed wins, then Selected (the object that took the last press: the
  // event system's selection), then Highlighted (pointer over it).
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  // Interactable and allowed by every canvas group above.
  bool IsInteractable() const;
  State currentState() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Selectable>& t);

 protected:
  // Applies the transition colour at once (no fade).
  void SnapTransition();

 private:
  Color TargetTint() const;
  bool m_Pressed = false, m_Hovered = false;
  Color m_From, m_To;
  float m_FadeTime = 0;
  bool m_Fading = false;
};

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Button, Selectable)
 public:
  EventList onClick;

  // Clicks the button as a pointer would (nothing when not interactable).
  void Press();
  void OnPointerClick(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Button>& t);
};

class Toggle;

class ToggleGroup : public UIBehaviour {
  ENGINE_OBJECT(ToggleGroup, UIBehaviour)
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

  static void Reflect(TypeBuilder<ToggleGroup>& t);

 private:
  std::vector<Ref<Toggle>> m_Toggles;
};

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_OBJECT(Toggle, Selectable)
 public:
  bool isOn = true;
  // The check mark, shown while on.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  // Code listeners get the new value; the template-bound calls run after.
  Delegate<bool> onValueChanged;
  EventList onValueChangedCalls;

  // Sets the value; listeners run when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerClick(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Toggle>& t);

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  Ref<ToggleGroup> m_RegisteredGroup;
};

class Slider : public Selectable, public IDragHandler {
  ENGINE_OBJECT(Slider, Selectable)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  // The value (set it with SetValue to notify; a direct write is shown
  // from the next frame without notifying).
  float value = 0;
  Delegate<float> onValueChanged;
  EventList onValueChangedCalls;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  // Moves the value to the pointer at `screen`, as a press or drag does.
  void SetFromScreen(Vector2 screen);
  // Places the fill and handle for the current value.
  void UpdateVisuals();

  void OnEnable() override;
  void Update() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  int axis() const { return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

}  // namespace engine
