/*
 * Brings in the interface component types through one call. RegisterUiTypes() first runs the core,
 * render, input and camera registrations and the font loader, then calls StaticType() on the
 * components one by one. Repeated calls do nothing, so several callers can ask for it without
 * agreeing on who goes first.
 */
#include "engine/ui/UiTypes.h"

#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
// Declared locally, so the definition must stay in this namespace with the same signature, or
// linking fails.
void RegisterFontLoader();

void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a registration that calls back into this function returns at
  // once instead of recursing.
  done = true;
  engine::RegisterCoreTypes();
  engine::RegisterRenderTypes();
  engine::RegisterInputTypes();
  engine::RegisterCameraTypes();
  RegisterFontLoader();
  // A new interface component needs its own line in this list to be covered by this call. Not
  // every type has a header of its own name above: TextMeshProUGUI and the horizontal and vertical
  // layout groups come in through other includes.
  UIBehaviour::StaticType();
  Canvas::StaticType();
  CanvasScaler::StaticType();
  CanvasGroup::StaticType();
  Graphic::StaticType();
  Image::StaticType();
  RawImage::StaticType();
  Mask::StaticType();
  RectMask2D::StaticType();
  InputField::StaticType();
  LayoutElement::StaticType();
  LayoutGroup::StaticType();
  HorizontalOrVerticalLayoutGroup::StaticType();
  HorizontalLayoutGroup::StaticType();
  VerticalLayoutGroup::StaticType();
  GridLayoutGroup::StaticType();
  ContentSizeFitter::StaticType();
  AspectRatioFitter::StaticType();
  SafeAreaFitter::StaticType();
  GraphicRaycaster::StaticType();
  ScrollRect::StaticType();
  Selectable::StaticType();
  Button::StaticType();
  ToggleGroup::StaticType();
  Toggle::StaticType();
  Slider::StaticType();
  Text::StaticType();
  TMP_Text::StaticType();
  TextMeshProUGUI::StaticType();
}

}  // namespace engine
