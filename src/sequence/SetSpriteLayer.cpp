/*
 * Registers a step action whose only own field is a sprite reference.
 */
#include "sequence/SetSpriteLayer.h"

#include "engine/core/Serialize.h"

namespace game {

void SetSpriteLayer::Reflect(engine::TypeBuilder<SetSpriteLayer>& t) { t.Field("m_Sprite", &SetSpriteLayer::m_Sprite); }

ENGINE_REGISTER(SetSpriteLayer)

}  // namespace game
