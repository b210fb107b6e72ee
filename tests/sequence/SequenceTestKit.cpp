/*
 * Registers the kit's three scripts so level JSON can name them.
 */
#include "support/SequenceTestKit.h"

#include "engine/core/Serialize.h"

namespace seqtest {
ENGINE_REGISTER_IN_PROGRAM(ProbeAction)
ENGINE_REGISTER_IN_PROGRAM(ProbeStep)
ENGINE_REGISTER_IN_PROGRAM(FrameHook)
}  // namespace seqtest
