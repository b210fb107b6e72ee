#pragma once
// The stack of canvas sorting orders of the popups that are showing.
#include <vector>

#include "ui/popup/SingletonPopup.h"

namespace game {

class PopupManager : public SingletonPopup<PopupManager> {
  ENGINE_OBJECT(PopupManager, engine::Script)
 public:
  std::vector<int> m_StackPopupOrder;
  int m_LastSortingOrder = 0;
  engine::Ref<engine::GameObject> m_FullScreenPopup1, m_FullScreenPopup2, m_FullScreenPopup3, m_FullScreenPopup4;

  // The manager, on a new object named "PopupManager" when there is none.
  static PopupManager* getInstance();

  // Pushes the popup's canvas sorting order (when it has a canvas).
  void OnShowPopup(engine::GameObject* popup);
  // Pops the largest order, whichever popup hides.
  void OnHidePopup(engine::GameObject* popup);
  int GetLastSortingOrder();
  void ResetPopupCount();
  int CountPopupFullShowing() const;
};

}  // namespace game
