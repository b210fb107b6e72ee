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
  // Adds a raycaster to the current world's dispatch (once); interface raycasters do it when enabled.
  static void RegisterRaycaster(PointerRaycaster* r);
  // Removes a raycaster (nothing when the world has no input system).
  static void UnregisterRaycaster(PointerRaycaster* r);

  // True when an interface object is under the pointer (-1: the mouse,
  // i.e. pointer 0).
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The object that took the last press (null when the press hit nothing).
  static GameObject* currentSelectedGameObject();
  // Sets the selection that selectables show as Selected (null clears it).
  static void SetSelectedGameObject(GameObject* go);
  // Off: interface objects get no pointer events and block nothing.
  static bool enabled();
  // Turns interface pointer events on or off for the current world.
  static void SetEnabled(bool on);
  // Pixels the pointer moves from the press point before a drag begins (10 without an input system).
  static int pixelDragThreshold();
  // Sets the drag threshold in pixels (negative counts as 0).
  static void SetPixelDragThreshold(int px);
  // The event data of a pointer (null when it has none yet).
  static const PointerEventData* GetPointerData(int pointerId);
};

}  // namespace engine
