/*
 * Builds tweens for sprite and line renderers by giving MakeTweener a getter, a setter, an end
 * value and the renderer as target. A null renderer is logged by Check and gives an empty Tween.
 * Line tweens carry both end colours in one ColorPair, so a single tween drives the whole line.
 */
#include "engine/tween/Shortcuts.Render.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {
namespace detail {

// The two colours of a line, tweened as one value.
struct ColorPair {
  Color start, end;
  // Member-wise arithmetic lets a pair be interpolated like a single number.
  ColorPair operator+(const ColorPair& o) const { return {start + o.start, end + o.end}; }
  ColorPair operator-(const ColorPair& o) const { return {start - o.start, end - o.end}; }
  ColorPair operator*(float k) const { return {start * k, end * k}; }
};
inline ColorPair Snap(ColorPair c) { return c; }

}  // namespace detail

namespace {

using detail::ColorPair;
using detail::MakeTweener;

bool Check(const void* r, const char* what) {
  if (r) return true;
  Debug::LogError(std::string(what) + ": no renderer (null); no tween was made");
  return false;
}

Tween LinePair(LineRenderer* r, ColorPair end, float duration) {
  return MakeTweener<ColorPair>([r] { return ColorPair{r->startColor, r->endColor}; },
                                [r](ColorPair c) {
                                  r->startColor = c.start;
                                  r->endColor = c.end;
                                },
                                end, duration, r);
}

}  // namespace

Tween DOColor(SpriteRenderer* r, Color end, float duration) {
  if (!Check(r, "DOColor")) return {};
  return MakeTweener<Color>([r] { return r->color; }, [r](Color c) { r->color = c; }, end, duration, r);
}

Tween DOFade(SpriteRenderer* r, float endAlpha, float duration) {
  if (!Check(r, "DOFade")) return {};
  // Writes alpha alone, so colour channels changed meanwhile are kept.
  return MakeTweener<float>([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, endAlpha, duration, r);
}

Tween DOSize(SpriteRenderer* r, Vector2 end, float duration) {
  if (!Check(r, "DOSize")) return {};
  auto get = [r] {
    // A size of exactly zero starts from the sprite's world size, so the tween does not begin at
    // 0.
    if ((r->size.x == 0 && r->size.y == 0) && r->sprite) return r->sprite->worldSize();
    return r->size;
  };
  return MakeTweener<Vector2>(get, [r](Vector2 s) { r->size = s; }, end, duration, r);
}

Tween DOColor(LineRenderer* r, Color endStart, Color endEnd, float duration) {
  if (!Check(r, "DOColor")) return {};
  return LinePair(r, {endStart, endEnd}, duration);
}

Tween DOFade(LineRenderer* r, float endAlpha, float duration) {
  if (!Check(r, "DOFade")) return {};
  // The black is a filler; the change computed below takes only alpha from it.
  Color e{0, 0, 0, endAlpha};
  Tween t = LinePair(r, {e, e}, duration);
  // Only the alphas change.
  static_cast<detail::Tweener<ColorPair>*>(t.core().get())->setup->changeOf = [](const ColorPair& from,
                                                                          const ColorPair& to) {
    // Colour channels get no change; an alpha going from 0.8 to 0.2 gives -0.6, worked out
    // separately for each end of the line.
    ColorPair c{Color::clear(), Color::clear()};
    c.start.a = to.start.a - from.start.a;
    c.end.a = to.end.a - from.end.a;
    return c;
  };
  return t;
}

}  // namespace engine::tween
