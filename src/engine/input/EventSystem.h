#pragma once
// Settings and state of the pointer event dispatch of the current world:
// the raycasters asked, the selection, the drag threshold and the pointer
// data (the dispatch rules are in PointerHandlers.h).
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class PointerRaycaster;

class EventSystem {
 public:
  static void RegisterRaycaster(PointerRaycaster* r);
  static void UnregisterRaycaster(PointerRaycaster* r);

  // True when an interface object is under the pointer (-1: the mouse,
  // i.e. pointer 0).
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The object that took the last press (null when the press hit nothing).
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* go);
  // Off: interface objects get no pointer events and block nothing.
  static bool enabled();
  static void SetEnabled(bool on);
  static int pixelDragThreshold();
  static void SetPixelDragThreshold(int px);
  // The event data of a pointer (null when it has none yet).
  static const PointerEventData* GetPointerData(int pointerId);
};

}  // namespace engine
