/*
 * Decides when a remote JSON text replaces fields of a packaged database, and does the replacing.
 * LoadRemote compares the remote text with the saved one, saves a changed text and calls
 * ResolveDatabase, which the typed subclass implements by passing a copy of its packaged database
 * to OverwriteFields. The saved text is the state shared between runs, while the merged copy lives
 * only in memory and is rebuilt from it.
 */
#include "sdk/core/RemoteDatabase.h"

#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/core/RemoteConfigController.h"
#include "sdk/core/RemoteConfigHelper.h"

namespace sdk {

// The pointer parameter is never read; its type alone picks the overload for this enum, which is
// why callers pass a null pointer.
const std::vector<std::pair<RemoteConfigDatabaseKey, const char *>> &
EngineEnumNames(RemoteConfigDatabaseKey *) {
  static const std::vector<std::pair<RemoteConfigDatabaseKey, const char *>>
      names{{RemoteConfigDatabaseKey::game_setting, "game_setting"},
            {RemoteConfigDatabaseKey::shop_database, "shop_database"},
            {RemoteConfigDatabaseKey::level_database, "level_database"}};
  return names;
}

const char *KeyName(RemoteConfigDatabaseKey key) {
  for (auto &[v, n] :
       EngineEnumNames(static_cast<RemoteConfigDatabaseKey *>(nullptr)))
    if (v == key)
      return n;
  return "";
}

PlayerPrefString &RemoteDatabaseBase::playerPrefString() {
  // Bound to the key it had when first used; a key changed afterwards binds
  // anew.
  if (!_playerPrefString || _boundKey != remoteKey) {
    _playerPrefString.emplace(KeyName(remoteKey), "");
    _boundKey = remoteKey;
  }
  return *_playerPrefString;
}

void RemoteDatabaseBase::Clear() { playerPrefString().Clear(); }

void RemoteDatabaseBase::LoadRemote() {
  const std::string key = KeyName(remoteKey);
  if (FireBaseController::FireBaseRemoteReady) {
    if (RemoteConfigController::RemoteHasValue(key)) {
      std::string value = RemoteConfigHelper::GetValueString(key);
      // A missing saved text reads as "", so the first non-empty remote value counts as a change.
      if (value != playerPrefString().Value()) {
        playerPrefString().SetValue(value);
        ResolveDatabase();
      }
      // The text may equal the one saved by an earlier run while no merged copy exists yet in this
      // run.
      if (!HasRemoteDatabase())
        ResolveDatabase();
      return;
    }
    // The key was removed on the server: the packaged database applies again.
    Clear();
    ResetRemoteDatabase();
    return;
  }
  // Before the fetch: an override saved by an earlier run applies until then.
  if (playerPrefString().Exist())
    ResolveDatabase();
  else
    ResetRemoteDatabase();
}

bool RemoteDatabaseBase::OverwriteFields(const engine::TypeInfo &type,
                                         void *target, const std::string &text,
                                         std::string &error) const {
  const std::string source =
      std::string("remote value \"") + KeyName(remoteKey) + "\"";
  nlohmann::json j;
  if (!engine::ParseJsonText(text, source, j, error))
    return false;
  if (!j.is_object()) {
    error =
        source + ": expected a JSON object, got " + engine::detail::JsonKind(j);
    return false;
  }
  engine::LoadContext ctx;
  ctx.file = source;
  try {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const engine::FieldInfo *f = type.FindField(it.key());
      if (!f) {
        engine::Debug::LogWarning(source + ": member \"" + it.key() +
                                  "\" names no field; skipped");
        continue;
      }
      ctx.field = it.key();
      // Writes straight into target, so a throw at a later member leaves the earlier ones
      // replaced. Pass a scratch copy, as BaseRemoteDatabase does.
      f->read(target, it.value(), ctx);
    }
  } catch (const engine::TemplateError &e) {
    error = e.what();
    return false;
  }
  return true;
}

void RemoteDatabaseBase::ReportError(const std::string &what) const {
  // An override without a game object is still reported, with "?" as its owner.
  std::string owner = gameObject() ? gameObject()->GetName() : std::string("?");
  engine::Debug::LogError("Remote database " + GetType().name + " on " + owner +
                          " (key " + KeyName(remoteKey) + "): " + what);
}

} // namespace sdk
