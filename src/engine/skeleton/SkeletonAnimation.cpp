#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/render/LabelFont.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SkeletonHost::Initialize(bool overwrite) {
  if (m_Skeleton && !overwrite && m_Built == skeletonDataAsset.get()) return;
  if (!skeletonDataAsset)
    Debug::LogWarning("Skeleton on '" + OwnerName() + "': no skeleton data; it plays nothing");
  m_Skeleton = std::make_unique<spine::Skeleton>(skeletonDataAsset);
  m_State = std::make_unique<spine::AnimationState>(skeletonDataAsset);
  m_Built = skeletonDataAsset.get();
  if (!initialSkinName.empty() && initialSkinName != "default") m_Skeleton->SetSkin(initialSkinName);
  m_Skeleton->SetSlotsToSetupPose();
  if (!AnimationName.empty()) m_State->SetAnimation(0, AnimationName, loop);
  m_State->Apply(*m_Skeleton);
}

void SkeletonHost::Update(float delta) {
  if (!m_Skeleton) Initialize(false);
  float d = delta * timeScale;
  m_Skeleton->Update(d);
  m_State->Update(d);
  m_State->Apply(*m_Skeleton);
}

void SkeletonHost::ClearState() {
  if (!m_Skeleton) return;
  m_State->ClearTracks();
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
    Vector2 ai = a + (b - a) * 0.12f, bi = b + (a - b) * 0.12f;
    ctx.DrawLine(ai, bi, 2.f, edge, opt);
  }
  std::string label = PlaceholderLabel();
  if (label.empty()) return;
  Vector2 p0 = m.Apply({local.x, local.y}), p1 = m.Apply({local.xMax(), local.yMax()});
  float w = std::abs(p1.x - p0.x), h = std::abs(p1.y - p0.y);
  if (w < 8 || h < 8) return;
  float px = LabelFont::FitHeight(label, 18.f, w * 0.9f, h * 0.9f);
  if (px < 4) return;
  // The caption is rasterised into a scratch texture just large enough for
  // it, then blended like any other draw so fades and clips apply.
  float widest = 0;
  int lines = 0;
  size_t from = 0;
  while (true) {
    size_t to = label.find('\n', from);
    widest = std::max(widest, LabelFont::MeasureWidth(label.substr(from, to - from), px));
    ++lines;
    if (to == std::string::npos) break;
    from = to + 1;
  }
  int tw = static_cast<int>(std::ceil(widest)) + 4;
  int th = static_cast<int>(std::ceil(px * 1.15f * static_cast<float>(lines))) + 4;
  Texture2D caption(tw, th, Color32(0, 0, 0, 0));
  LabelFont::DrawCentered(caption, label, px, tw / 2.f, th / 2.f, Color::white());
  Vector2 centre = m.Apply(local.center());
  Rect dst(std::floor(centre.x - tw / 2.f), std::floor(centre.y - th / 2.f), static_cast<float>(tw),
           static_cast<float>(th));
  ctx.DrawTexture(caption, Rect(), dst, opt);
}

// --- SkeletonAnimation ---

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::OnEnable() { World::Current().GetSystem<SkeletonSystem>().Add(this, this); }

void SkeletonAnimation::OnDisable() {
  if (auto* s = World::Current().FindSystem<SkeletonSystem>()) s->Remove(this);
}

Bounds SkeletonAnimation::bounds() const {
  Vector3 p = transform()->position();
  Vector3 s = transform()->lossyScale();
  return Bounds(p, Vector3{std::abs(size.x * s.x), std::abs(size.y * s.y), 0});
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
  Matrix2D m = ctx.worldToPixels * LocalToWorld2D(transform());
  DrawOptions opt;
  opt.alpha = Skeleton() ? Skeleton()->A : 1.f;
  DrawPlaceholder(ctx, m, {-size.x / 2, -size.y / 2, size.x, size.y}, opt);
}

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& t) {
  t.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
      .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
      .Field("AnimationName", &SkeletonAnimation::AnimationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
      .Field("size", &SkeletonAnimation::size);
}

ENGINE_REGISTER(SkeletonAnimation)

// --- SkeletonGraphic ---

void SkeletonGraphic::Awake() {
  Graphic::Awake();
  Initialize(false);
}

void SkeletonGraphic::OnEnable() {
  Graphic::OnEnable();
  World::Current().GetSystem<SkeletonSystem>().Add(this, this);
}

void SkeletonGraphic::OnDisable() {
  if (auto* s = World::Current().FindSystem<SkeletonSystem>()) s->Remove(this);
  Graphic::OnDisable();
}

void SkeletonGraphic::OnDraw(RenderContext& ctx, const UIDrawState& st) {
  DrawOptions opt;
  Color c = drawColor();
  opt.tint = Color(c.r, c.g, c.b, 1);
  opt.alpha = st.alpha * c.a * (Skeleton() ? Skeleton()->A : 1.f);
  opt.clip = st.clip;
  DrawPlaceholder(ctx, st.matrix, st.local, opt);
}

// Colour and raycastTarget come from Graphic.
void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& t) {
  t.Field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
      .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
      .Field("startingAnimation", &SkeletonGraphic::AnimationName)
      .Field("startingLoop", &SkeletonGraphic::loop)
      .Field("timeScale", &SkeletonGraphic::timeScale)
      .Field("unscaledTime", &SkeletonGraphic::unscaledTime);
}

ENGINE_REGISTER(SkeletonGraphic)

// --- SkeletonSystem ---

void SkeletonSystem::Add(SkeletonHost* host, Behaviour* owner) {
  for (auto& i : m_Items)
    if (i.host == host) return;
  m_Items.push_back(Item{host, owner});
}

void SkeletonSystem::Remove(SkeletonHost* host) {
  m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [&](const Item& i) { return i.host == host; }),
                m_Items.end());
}

void SkeletonSystem::Animate() {
  // Handlers may enable, disable or destroy skeletons: walk a copy.
  auto items = m_Items;
  for (auto& i : items) {
    Behaviour* b = i.owner.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    bool still = std::any_of(m_Items.begin(), m_Items.end(), [&](const Item& x) { return x.host == i.host; });
    if (!still) continue;
    i.host->Update(i.host->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [](const Item& i) { return !i.owner; }), m_Items.end());
}

}  // namespace engine
