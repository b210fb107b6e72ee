/*
 * Registers four level-selection components with the engine; BookSelectLevel alone exposes a
 * field, its book.
 */
#include "ui/home/BookSelectLevel.h"

#include "engine/core/Serialize.h"

namespace game {

void BookSelectLevel::Reflect(engine::TypeBuilder<BookSelectLevel>& t) { t.Field("m_Book", &BookSelectLevel::m_Book); }

ENGINE_REGISTER(BookSelectLevel)
ENGINE_REGISTER(BookSelectLevelPage)
ENGINE_REGISTER(NewBehaviourScript)
ENGINE_REGISTER(UISelectLevel)

}  // namespace game
