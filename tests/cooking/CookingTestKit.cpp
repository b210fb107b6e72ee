// The shared test kit's probe types, registered in this program.
#include "engine/core/Serialize.h"
#include "support/SequenceTestKit.h"

namespace seqtest {
ENGINE_REGISTER_IN_PROGRAM(ProbeAction)
ENGINE_REGISTER_IN_PROGRAM(ProbeStep)
ENGINE_REGISTER_IN_PROGRAM(FrameHook)
}  // namespace seqtest
