#pragma once
// A remote override of an editor database: a component the kernel lists in
// its remoteDatabases. It is handed the packaged database it overrides, loads
// its remote data, and answers the merged copy (null while it has no data).
#include <memory>
#include <typeindex>

#include "engine/core/Resources.h"
#include "engine/core/Script.h"

namespace sdk {

class BaseRemoteDatabaseScript : public engine::Script {
  ENGINE_OBJECT(BaseRemoteDatabaseScript, engine::Script)
 public:
  // The exact type of the editor database this overrides.
  virtual std::type_index GetDatabaseType() const = 0;
  // The merged copy, or null when the override holds no data.
  virtual std::shared_ptr<engine::Asset> GetDatabase() const = 0;
  virtual void Clear() = 0;
  virtual void LoadRemote() = 0;
  // The packaged database being overridden.
  virtual void Register(std::shared_ptr<engine::Asset> origin) = 0;
};

}  // namespace sdk
