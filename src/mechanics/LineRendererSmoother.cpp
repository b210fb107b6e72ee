/*
 * Makes sure a texture scroller exists at wake-up and, on request, copies the children's positions
 * into the line.
 */
#include "mechanics/LineRendererSmoother.h"

#include "engine/core/GameObject.h"
#include "engine/core/Serialize.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/utils/SceneEffects.h"

namespace game {

void LineRendererSmoother::Awake() {
  if (m_MovingTextureOfferController) return;
  // A scroller assigned in the template wins, then one found on the object; a new one is the last
  // resort.
  m_MovingTextureOfferController = GetComponent<MovingTextureOffset>();
  if (!m_MovingTextureOfferController) m_MovingTextureOfferController = gameObject()->AddComponent<MovingTextureOffset>();
}

// Takes a snapshot: children that move later do not bend the line until this is called again.
void LineRendererSmoother::GetHintPos() {
  if (!Line) return;
  engine::Transform* own = transform();
  int n = own->childCount();
  // The count comes first so that each index below exists; three children give points 0 to 2.
  Line->SetPositionCount(n);
  for (int i = 0; i < n; ++i) Line->SetPosition(i, own->GetChild(i)->position());
}

void LineRendererSmoother::Reflect(engine::TypeBuilder<LineRendererSmoother>& t) {
  t.Field("Line", &LineRendererSmoother::Line)
      .Field("m_MovingTextureOfferController", &LineRendererSmoother::m_MovingTextureOfferController)
      .Field("InitialState", &LineRendererSmoother::InitialState)
      .Field("SmoothingLength", &LineRendererSmoother::SmoothingLength)
      .Field("SmoothingSections", &LineRendererSmoother::SmoothingSections)
      .Method("GetHintPos", &LineRendererSmoother::GetHintPos);
}

ENGINE_REGISTER(LineRendererSmoother)

}  // namespace game
