/*
 * Describes the probe scripts to the engine's type system, which lets the tests' JSON scenes and
 * templates create them by name.
 */
#include "Probes.h"

#include "engine/core/Serialize.h"

namespace probes {

// JSON uses these strings, so renaming one breaks the assets that tests write. logUpdates is
// absent and is set from code.
void Probe::Reflect(engine::TypeBuilder<Probe>& t) {
  t.Field("m_Label", &Probe::m_Label)
      .Field("m_Value", &Probe::m_Value)
      .Field("m_Other", &Probe::m_Other)
      .Field("m_OtherProbe", &Probe::m_OtherProbe)
      .Field("m_List", &Probe::m_List)
      .Field("m_OnDone", &Probe::m_OnDone)
      .Method("Bump", &Probe::Bump)
      .Method("Poke", &Probe::Poke)
      .Method("SetLabel", &Probe::SetLabel);
}
ENGINE_REGISTER_IN_PROGRAM(Probe)

void EarlyProbe::Reflect(engine::TypeBuilder<EarlyProbe>& t) { t.ExecutionOrder(-100); }
ENGINE_REGISTER_IN_PROGRAM(EarlyProbe)

}  // namespace probes
