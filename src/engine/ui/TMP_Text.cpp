/*
 * Registers two text types whose layout and drawing come from Text.
 */
#include "engine/ui/TMP_Text.h"

#include "engine/core/Serialize.h"

namespace engine {

ENGINE_REGISTER(TMP_Text)
ENGINE_REGISTER(TextMeshProUGUI)

}  // namespace engine
