#include "foundation/application/InterfaceHooks.h"

namespace game {

InterfaceHooks& InterfaceHooks::Get() {
  // A function-local object: the interface layer may fill it in from its
  // static initialisers, whatever their order.
  static InterfaceHooks hooks;
  return hooks;
}

}  // namespace game
