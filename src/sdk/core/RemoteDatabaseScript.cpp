/*
 * Registers the abstract base class of remote databases with the engine.
 */
#include "sdk/core/RemoteDatabaseScript.h"

#include "engine/core/Serialize.h"

namespace sdk {
ENGINE_REGISTER(BaseRemoteDatabaseScript)
}  // namespace sdk
