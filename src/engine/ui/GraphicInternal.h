#pragma once
// Drawing helpers the graphics of this layer share; included by their .cpp
// files only.
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::detail {

// A small white texture: the source of plain coloured rects.
const Texture2D& WhiteTexture();
// The graphic's draw colour with the placement's alpha and clip.
DrawOptions BaseOptions(const Graphic& g, const UIDrawState& st);

}  // namespace engine::detail
