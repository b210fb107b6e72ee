#pragma once
// A texture on the interface, or a part of it (uvRect).
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
  ENGINE_OBJECT(RawImage, Graphic)
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};

  void OnDraw(RenderContext& ctx, const UIDrawState& st) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  static void Reflect(TypeBuilder<RawImage>& t);
};

}  // namespace engine
