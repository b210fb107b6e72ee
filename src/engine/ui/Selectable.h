#pragma once
// Base of the interactive widgets: the interactable flag and the
// colour-tint transition of its target graphic, faded in unscaled time so it
// animates while the game is paused.
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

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
  // The state the transition shows now (Disabled when not interactable).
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

}  // namespace engine
