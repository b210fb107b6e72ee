/*
 * Runs and draws a skeleton for the component that inherits it. Initialize builds a skeleton and
 * an animation state from the asset, Update advances both and applies the state to the skeleton,
 * and DrawSkeleton then draws the slots as posed. Data without shapes, or a host not yet
 * initialised, gets a labelled box instead.
 */
#include "engine/skeleton/SkeletonHost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/LabelFont.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

namespace engine {

void SkeletonHost::Initialize(bool overwrite) {
  // Rebuilds when forced or when the asset is a different one since the last build; otherwise a
  // repeated call keeps the running state.
  if (m_Skeleton && !overwrite && m_Built == skeletonDataAsset.get()) return;
  if (!skeletonDataAsset)
    Debug::LogWarning("Skeleton on '" + OwnerName() + "': no skeleton data; it plays nothing");
  // Built even without an asset, so both objects exist after this call and Update can use them
  // unchecked.
  m_Skeleton = std::make_unique<spine::Skeleton>(skeletonDataAsset);
  m_State = std::make_unique<spine::AnimationState>(skeletonDataAsset);
  m_Built = skeletonDataAsset.get();
  if (!initialSkinName.empty() && initialSkinName != "default") m_Skeleton->SetSkin(initialSkinName);
  m_Skeleton->SetSlotsToSetupPose();
  if (!AnimationName.empty()) m_State->SetAnimation(0, AnimationName, loop);
  // Applied at once, so the starting pose is in place before the first Update.
  m_State->Apply(*m_Skeleton);
}

void SkeletonHost::Update(float delta) {
  if (!m_Skeleton) Initialize(false);
  float d = delta * timeScale;
  m_Skeleton->Update(d);
  m_State->Update(d);
  // Comes after the state has advanced, so the pose drawn belongs to this frame's time.
  m_State->Apply(*m_Skeleton);
}

void SkeletonHost::ClearState() {
  if (!m_Skeleton) return;
  m_State->ClearTracks();
  // The setup pose is restored because slots would otherwise keep what the last animation set.
  m_Skeleton->SetToSetupPose();
  m_State->Apply(*m_Skeleton);
}

std::string SkeletonHost::PlaceholderLabel() const {
  std::string s;
  if (m_Skeleton) {
    const auto* d = m_Skeleton->Data();
    s = d->Name.empty() ? d->Label() : d->Name;
    for (const auto& p : m_Skeleton->Pose) s += "\n" + std::to_string(p.TrackIndex) + ": " + p.AnimationName;
    if (m_Skeleton->GetSkin()) s += "\nskin " + m_Skeleton->GetSkin()->Name();
  }
  return s;
}

void SkeletonHost::DrawSkeleton(RenderContext& ctx, const Matrix2D& m, const Rect& local,
                                const DrawOptions& opt) const {
  if (m_Skeleton && m_Skeleton->Data()->HasShapes)
    DrawShapes(ctx, m, local, opt);
  else
    DrawPlaceholder(ctx, m, local, opt);
}

void SkeletonHost::DrawShapes(RenderContext& ctx, const Matrix2D& m, const Rect& local, const DrawOptions& opt) const {
  if (opt.alpha * opt.tint.a <= 0) return;
  const spine::SkeletonData* d = m_Skeleton->Data();
  // The smaller ratio fits the whole design area without distortion: 260 by 220 in a 130 by 220
  // box gives min(0.5, 1) = 0.5.
  float k = std::min(local.width / d->DesignSize.x, local.height / d->DesignSize.y);
  // Written as a negation so that NaN is turned away too.
  if (!(k > 0)) return;
  Vector2 c = local.center();
  Matrix2D base = m * Matrix2D::Translate(c.x, c.y) * Matrix2D::Scale(k, k);
  // Alpha is 1 here because the callers have already put the skeleton's A into opt.alpha.
  Color skin{m_Skeleton->R, m_Skeleton->G, m_Skeleton->B, 1};
  for (const spine::Slot& slot : m_Skeleton->Slots()) {
    const spine::SlotPose& p = slot.Pose;
    const spine::Attachment* a = slot.GetAttachment();
    if (!p.Visible || !a || !a->Shape || !a->Shape->Image) continue;
    float alpha = p.Tint.a * p.Alpha;
    // A zero scale on either axis leaves no area to draw.
    if (alpha <= 0 || p.ScaleX == 0 || p.ScaleY == 0) continue;
    const spine::ShapeAttachment& s = *a->Shape;
    // The slot's keys move, turn and scale the shape about its own place.
    Matrix2D sm = base * Matrix2D::TRS({s.Offset.x + p.X, s.Offset.y + p.Y}, p.Rotation, {p.ScaleX, p.ScaleY}) *
                  Matrix2D::Rotate(s.Rotation);
    DrawOptions o = opt;
    o.tint = opt.tint * skin * Color{p.Tint.r, p.Tint.g, p.Tint.b, 1};
    // Slot alpha travels here, while the tint above gets alpha 1, so it counts once.
    o.alpha = opt.alpha * alpha;
    ctx.DrawSprite(*s.Image, sm, s.Local, o);
  }
}

void SkeletonHost::DrawPlaceholder(RenderContext& ctx, const Matrix2D& m, const Rect& local,
                                   const DrawOptions& opt) const {
  if (opt.alpha * opt.tint.a <= 0) return;
  const Color fill{0.55f, 0.35f, 0.75f, 0.85f};
  const Color edge{0.25f, 0.12f, 0.4f, 1};
  // A rounded box: the body inset at the corners, plus the two bands.
  float rx = local.width * 0.12f, ry = local.height * 0.12f;
  ctx.FillQuad(m, {local.x + rx, local.y, local.width - 2 * rx, local.height}, fill, opt);
  ctx.FillQuad(m, {local.x, local.y + ry, rx, local.height - 2 * ry}, fill, opt);
  ctx.FillQuad(m, {local.xMax() - rx, local.y + ry, rx, local.height - 2 * ry}, fill, opt);
  Vector2 c[4] = {{local.x, local.y}, {local.xMax(), local.y}, {local.xMax(), local.yMax()}, {local.x, local.yMax()}};
  for (int i = 0; i < 4; ++i) {
    Vector2 a = m.Apply(c[i]), b = m.Apply(c[(i + 1) % 4]);
    // Each edge stops 12% short of both ends, matching the inset corners of the fill.
    Vector2 ai = a + (b - a) * 0.12f, bi = b + (a - b) * 0.12f;
    ctx.DrawLine(ai, bi, 2.f, edge, opt);
  }
  std::string label = PlaceholderLabel();
  if (label.empty()) return;
  Vector2 p0 = m.Apply({local.x, local.y}), p1 = m.Apply({local.xMax(), local.yMax()});
  // The box is measured in pixels after the transform, and abs covers flipped axes.
  float w = std::abs(p1.x - p0.x), h = std::abs(p1.y - p0.y);
  if (w < 8 || h < 8) return;
  float px = LabelFont::FitHeight(label, 18.f, w * 0.9f, h * 0.9f);
  if (px < 4) return;
  // The caption is rasterised into a scratch texture just large enough for
  // it, then blended like any other draw so fades and clips apply.
  float widest = 0;
  int lines = 0;
  size_t from = 0;
  // Finds the widest line and the line count. On the last line `to` is npos, so substr takes the
  // rest.
  while (true) {
    size_t to = label.find('\n', from);
    widest = std::max(widest, LabelFont::MeasureWidth(label.substr(from, to - from), px));
    ++lines;
    if (to == std::string::npos) break;
    from = to + 1;
  }
  // The 4 extra pixels leave a margin of 2 on each side of the centred text.
  int tw = static_cast<int>(std::ceil(widest)) + 4;
  int th = static_cast<int>(std::ceil(px * 1.15f * static_cast<float>(lines))) + 4;
  Texture2D caption(tw, th, Color32(0, 0, 0, 0));
  LabelFont::DrawCentered(caption, label, px, tw / 2.f, th / 2.f, Color::white());
  Vector2 centre = m.Apply(local.center());
  // Rounded down to whole pixels, so the caption's texels line up with the screen's.
  Rect dst(std::floor(centre.x - tw / 2.f), std::floor(centre.y - th / 2.f), static_cast<float>(tw),
           static_cast<float>(th));
  ctx.DrawTexture(caption, Rect(), dst, opt);
}

}  // namespace engine
