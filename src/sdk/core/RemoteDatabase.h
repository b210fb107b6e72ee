#pragma once
// Remote databases: remote configuration overrides an editor database without
// a new build. The remote value of the key named by `remoteKey` holds some of
// the database's fields as a JSON object; the last such text is kept in the
// store under the same name, and the merged copy is the packaged database
// with those fields replaced. The kernel hands each remote database its
// packaged database, loads it and then prefers its merged copy.
//
//   class ShopRemoteDatabase : public sdk::BaseRemoteDatabase<ShopDatabase> {
//     ENGINE_OBJECT(ShopRemoteDatabase, sdk::BaseRemoteDatabaseScript)
//    public:
//     static void Reflect(engine::TypeBuilder<ShopRemoteDatabase>& t) {
//     ReflectFields(t); }
//   };
//
// The database type T is an engine::Asset with its own Reflect (a record):
// its reflected fields are the ones a remote value may replace. Include this
// header from .cpp files (it pulls in the template reader).
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Serialize.h"
#include "sdk/core/RemoteDatabaseScript.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

// The name of a value is both the remote key and the store key.
enum class RemoteConfigDatabaseKey {
  game_setting = 0,
  shop_database = 1,
  level_database = 2
};
const std::vector<std::pair<RemoteConfigDatabaseKey, const char *>> &
EngineEnumNames(RemoteConfigDatabaseKey *);
const char *KeyName(RemoteConfigDatabaseKey key);

// The untyped half: the saved text and when to resolve it.
class RemoteDatabaseBase : public BaseRemoteDatabaseScript {
public:
  RemoteConfigDatabaseKey remoteKey = RemoteConfigDatabaseKey::game_setting;

  // The saved text of remoteKey (bound on first use; default empty).
  PlayerPrefString &playerPrefString();
  // Deletes the saved text.
  void Clear() override;
  // Takes the remote value when remote configuration is ready (a removed
  // value removes the override), else applies a text saved by an earlier run.
  void LoadRemote() override;
  // Rebuilds the merged copy from the saved text (none without one).
  virtual void ResolveDatabase() = 0;

  template <typename D> static void ReflectFields(engine::TypeBuilder<D> &t) {
    t.Field("remoteKey", &D::remoteKey);
  }

protected:
  virtual bool HasRemoteDatabase() const = 0;
  virtual void ResetRemoteDatabase() = 0;
  // Reads the JSON object `text` over `target` (a record of `type`): members
  // present replace their fields, others keep theirs; unknown members are
  // skipped with a warning. False, with the reason in `error` (naming the key
  // and the member), when the text is not an object or a member has a value
  // of the wrong kind; `target` may then be partly written.
  bool OverwriteFields(const engine::TypeInfo &type, void *target,
                       const std::string &text, std::string &error) const;
  // One error line naming this override and its key.
  void ReportError(const std::string &what) const;

private:
  std::optional<PlayerPrefString> _playerPrefString;
  std::optional<RemoteConfigDatabaseKey> _boundKey;
};

template <typename T> class BaseRemoteDatabase : public RemoteDatabaseBase {
  static_assert(std::is_base_of_v<engine::Asset, T>,
                "a remote database overrides an engine asset");

public:
  // The merged copy, or null.
  std::shared_ptr<T> RemoteDatabase;

  std::type_index GetDatabaseType() const override { return typeid(T); }
  std::shared_ptr<engine::Asset> GetDatabase() const override {
    return RemoteDatabase;
  }
  // Keeps the packaged database when it is exactly a T; anything else is
  // ignored.
  void Register(std::shared_ptr<engine::Asset> origin) override {
    if (origin && typeid(*origin) == typeid(T))
      _originDatabase = std::static_pointer_cast<T>(origin);
  }
  const std::shared_ptr<T> &originDatabase() const { return _originDatabase; }

  void ResolveDatabase() override {
    if (!playerPrefString().Exist()) {
      RemoteDatabase = nullptr;
      return;
    }
    if (!_originDatabase) {
      // Nothing to merge into: the kernel keeps the packaged database.
      ReportError("has no packaged database to override");
      RemoteDatabase = nullptr;
      return;
    }
    // The fields are read into a copy of their own, which replaces the
    // unchanged clone only when every member was read: a bad value never
    // leaves a half-merged database in use.
    auto merged = std::make_shared<T>(*_originDatabase);
    std::string error;
    if (OverwriteFields(engine::RecordType<T>(), merged.get(),
                        playerPrefString().Value(), error)) {
      RemoteDatabase = std::move(merged);
      return;
    }
    ReportError(error + "; the packaged values are used");
    RemoteDatabase = std::make_shared<T>(*_originDatabase);
  }

protected:
  bool HasRemoteDatabase() const override { return RemoteDatabase != nullptr; }
  void ResetRemoteDatabase() override { RemoteDatabase = nullptr; }

private:
  std::shared_ptr<T> _originDatabase;
};

} // namespace sdk
