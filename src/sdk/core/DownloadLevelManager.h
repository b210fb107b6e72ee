#pragma once
// A kernel service that can replace or extend the packaged level data with a
// downloadable bundle. The remote value "remote_level_data" names the
// bundle's address; the bundle's id is the address's last path part, and its
// last two "_"-separated parts are the first and last level it serves
// ("pack_2_25_40": levels 25 to 40; an id ending in "_AllLevel": every level).
// Once per start the service decides whether the bundle applies to the
// player, fetches it (from the cache when that id is cached, else over
// HTTP with its published checksum), logs the download phases until the
// first success, and reads JSON texts from it with a fall-back loader.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Serialize.h"
#include "engine/net/Http.h"
#include "sdk/core/BaseService.h"
#include "sdk/core/LevelDataBundle.h"
#include "sdk/core/SavedValues.h"

namespace sdk {

// The remote value's JSON members.
struct LevelRemoteConfigData {
  std::string url;
  std::string id; // replaced after reading: the last "/"-separated part of url
  int order = 0;  // read, not used
  int levelStart = 0;
  int levelEnd = 0;

  // Reads the JSON text; nullopt with the reason in `error` when it is not an
  // object of these members, the address is not http(s), or the id is not a
  // plain name ending in "alllevel" (any case) or in two decimal levels.
  static std::optional<LevelRemoteConfigData> Parse(const std::string &text,
                                                    std::string &error);
};

// The caller's fall-back loader of GetData: a file name to a T.
template <typename T>
using DefaultLoadDataRaw =
    std::function<std::shared_ptr<T>(const std::string &fileName)>;

class DownloadLevelManager : public BaseService {
  ENGINE_OBJECT(DownloadLevelManager, BaseService)
public:
  static constexpr const char *kLastIdKey = "LAST_REMOTE_LEVEL_DATA_ID";
  static constexpr const char *kCachedRemoteValueKey = "CACHED_REMOTE_VALUE";
  static constexpr const char *kDownloadLogKey = "DOWN_LOAD_LEVEL_LOG";

  DownloadLevelManager();

  LevelRemoteConfigData levelRemoteConfigData;
  // Null until a fetch succeeded.
  std::shared_ptr<LevelDataBundle> assetBundle;
  static std::optional<PlayerPrefString> lastId;
  // The bundle does not apply to this player in this run.
  bool outOfSegment = false;
  std::optional<PlayerPrefString> cachedRemoteValue;
  // The id of the bundle that served the last GetData read, else empty.
  static inline std::string mapId;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Decides and starts the fetch; -1 stands for the player's level.
  void GetRemoteData(int currentLevel = -1);
  // Posts "download_level_data" unless a fetch already succeeded since the
  // remote value last changed.
  static void LogDownLoadPhase(const std::string &phase,
                               const std::string &map_id);

  // The JSON text asset `fileName` of the bundle read as a T (an engine
  // record: a type with its own Reflect), when the bundle applies, is loaded
  // and has that asset with some text; else `defaultLoad(fileName)` (null
  // without one). A text "null" gives null.
  template <typename T>
  std::shared_ptr<T> GetData(const std::string &fileName,
                             const DefaultLoadDataRaw<T> &defaultLoad = {}) {
    if (auto text = BundleText(fileName)) {
      if (IsNullText(*text)) {
        mapId.clear();
        return nullptr;
      }
      auto out = std::make_shared<T>();
      std::string error;
      if (ReadRecord(engine::RecordType<T>(), out.get(), *text, fileName,
                     error)) {
        mapId = lastId ? lastId->Value() : std::string();
        return out;
      }
      engine::Debug::LogError("DownloadLevelManager: " + error +
                              "; the default is used");
    }
    engine::Debug::Log("DownloadLevelManager: default!!");
    mapId.clear();
    return defaultLoad ? defaultLoad(fileName) : nullptr;
  }

  bool downloading() const { return m_Downloading; }
  // This start's work has ended: out of segment, refused, or fetched (or
  // failed).
  bool finished() const { return m_Finished; }
  // Back to the start-of-run state of the statics.
  static void ResetStatics();

private:
  engine::Routine WaitThenRead();
  engine::Routine Download();
  void Refuse(const std::string &why);
  std::optional<std::string> BundleText(const std::string &fileName) const;
  static bool IsNullText(const std::string &text);
  static bool ReadRecord(const engine::TypeInfo &type, void *target,
                         const std::string &text, const std::string &fileName,
                         std::string &error);

  bool m_Downloading = false;
  bool m_Finished = false;
  engine::HttpHandle m_Request;
};

// A certificate check that accepts exactly the certificates whose public key,
// written as upper-case hexadecimal text, equals PUB_KEY (pinning; nothing
// attaches it to a request, and it adds to the client's own chain and host
// checks rather than replacing them).
class AcceptAllCertificatesSignedWithASpecificKeyPublicKey {
public:
  // The pinned key: a build setting (empty: nothing is accepted).
  static inline std::string PUB_KEY;
  // `certificateData`: the peer certificate in DER form.
  bool ValidateCertificate(const std::string &certificateData) const;
  // The certificate's public key (the subject public key bits) as
  // upper-case hexadecimal text; empty when the data is not a certificate.
  static std::string PublicKeyHex(const std::string &certificateData);
};

} // namespace sdk
