#pragma once
// A greyscale effect on an interface image: while enabled the image shows
// its grey sprite (or, without one, a grey tint); disabling restores it.
#include <memory>

#include "engine/core/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace game {

class UIGrayscale : public engine::Script {
  ENGINE_OBJECT(UIGrayscale, engine::Script)
 public:
  engine::Ref<engine::Image> m_Image;  // the image on this object when empty
  std::shared_ptr<engine::Sprite> m_GreySprite;
  engine::Color m_GreyTint{0.6f, 0.6f, 0.6f, 1};

  bool IsGrey() const { return m_Applied; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<UIGrayscale>& t);

 private:
  bool m_Applied = false;
  std::shared_ptr<engine::Sprite> m_Sprite;
  engine::Color m_Color;
};

}  // namespace game
