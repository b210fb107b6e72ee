#pragma once
// The canvas sorting orders of the interface, lowest drawn first, and the
// component that gives a canvas its order.
#include "engine/core/Script.h"
#include "engine/ui/Canvas.h"

namespace game {

enum class PopupOrder {
  FullScreen = 100,
  UIHeader = 200,
  Transparent = 300,
  TransparentInfo = 450,
  TransparentInfo2 = 500,
  TransparentInfo3 = 600,
  Noti = 800,
  Loading = 900,
  TransparentInfo4 = 7000,
};

class PopupOrderController : public engine::Script {
  ENGINE_OBJECT(PopupOrderController, engine::Script)
 public:
  PopupOrder m_PopupOrder = PopupOrder::Transparent;
  int m_Offset = 0;
  engine::Ref<engine::Canvas> m_Canvas;  // the canvas on this object when empty
  bool m_IsDontRequirePopupBG = false;

  // Sets the canvas's sorting order to m_PopupOrder + m_Offset.
  void UpdateOrder();
  void Start() override { UpdateOrder(); }

  static void Reflect(engine::TypeBuilder<PopupOrderController>& t);
};

}  // namespace game
