// Which part of an image a partial fill draws.
#include <cmath>

#include "engine/render/RenderContext.h"

namespace engine {

bool ImageFill::Covers(float u, float v) const {
  if (method == Method::None) return true;
  float amt = Mathf::Clamp01(amount);
  if (amt >= 1) return true;
  if (amt <= 0) return false;
  switch (method) {
    case Method::Horizontal: return origin == 1 ? u >= 1 - amt : u < amt;
    case Method::Vertical: return origin == 1 ? v >= 1 - amt : v < amt;
    default: break;
  }
  // Radial: the angle swept from the start direction around the centre,
  // counter-clockwise angles from +x.
  float cx = 0.5f, cy = 0.5f, start = 0, range = 360;
  int o = ((origin % 4) + 4) % 4;
  if (method == Method::Radial90) {
    // Corner centres and the lower angle of the quadrant they cover.
    static const float corners[4][3] = {{0, 0, 0}, {0, 1, 270}, {1, 1, 180}, {1, 0, 90}};
    range = 90;
    cx = corners[o][0];
    cy = corners[o][1];
    start = corners[o][2] + (clockwise ? range : 0);
  } else if (method == Method::Radial180) {
    static const float edges[4][3] = {{0.5f, 0, 0}, {0, 0.5f, 270}, {0.5f, 1, 180}, {1, 0.5f, 90}};
    range = 180;
    cx = edges[o][0];
    cy = edges[o][1];
    start = edges[o][2] + (clockwise ? range : 0);
  } else {
    static const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
    start = starts[o];
  }
  float ang = std::atan2(v - cy, u - cx) * Mathf::Rad2Deg;
  float swept = Mathf::Repeat(clockwise ? start - ang : ang - start, 360.f);
  if (swept > 359.999f) swept = 0;
  return swept <= amt * range;
}

}  // namespace engine
