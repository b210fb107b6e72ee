#include "sdk/core/Actions.h"

#include <cstdio>
#include <functional>

namespace sdk {
namespace {
// One default handler object per holder class, made on first use.
const std::function<void(bool)>& DefaultBoolHandler() {
  static const std::function<void(bool)> fn = [](bool v) {
    std::printf("I just executed Event 6 with %s\n", v ? "True" : "False");
    std::fflush(stdout);
  };
  return fn;
}
const std::function<void(int)>& DefaultIntHandler() {
  static const std::function<void(int)> fn = [](int v) {
    std::printf("I just executed Event 6 with %d\n", v);
    std::fflush(stdout);
  };
  return fn;
}
}  // namespace

BooleanAction::BooleanAction() { Action.Add(DefaultBoolHandler()); }
IntAction::IntAction() { Action.Add(DefaultIntHandler()); }

}  // namespace sdk
