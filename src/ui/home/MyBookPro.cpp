/*
 * Completes a turn through the base flip and only then clears m_IsAutoFlip, which therefore still
 * holds during BookView::Flip.
 */
#include "ui/home/MyBookPro.h"

#include "engine/core/Serialize.h"

namespace game {

void MyBookPro::Flip() {
  BookView::Flip();
  m_IsAutoFlip = false;
}

void MyBookPro::Reflect(engine::TypeBuilder<MyBookPro>& t) { t.Field("m_IsAutoFlip", &MyBookPro::m_IsAutoFlip); }

ENGINE_REGISTER(MyBookPro)

}  // namespace game
