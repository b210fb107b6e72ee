#include "sequence/WaitMs.h"

#include "engine/core/Serialize.h"

namespace game {

engine::Routine WaitMs::IETween() {
  PlayAction();
  co_await engine::Seconds{m_Time};
  OnEndAction();
}

void WaitMs::Reflect(engine::TypeBuilder<WaitMs>&) {}

ENGINE_REGISTER(WaitMs)

}  // namespace game
