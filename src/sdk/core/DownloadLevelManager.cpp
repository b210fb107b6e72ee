/*
 * Obtains a bundle of level data named by a remote value and serves texts from it by file name.
 * Start waits for remote config, then GetRemoteData chooses and parses the value and decides
 * whether the player's level allows the bundle. Download takes the bytes from the cache or the
 * network, opens them and sets assetBundle, which BundleText reads. Paths that end without a
 * bundle still mark the service initialised, so waiting code can go on. The last part compares a
 * certificate's public key with a pinned one.
 */
#include "sdk/core/DownloadLevelManager.h"

#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "sdk/analytics/FireBaseController.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/analytics/PelvoLogEvents.h"
#include "sdk/core/Kernel.h"
#include "sdk/core/RemoteConfigHelper.h"
#include "sdk/core/SdkHashes.h"

namespace sdk {

using engine::Debug;
using engine::PlayerPrefs;

std::optional<PlayerPrefString> DownloadLevelManager::lastId;

namespace {
// Accepts text only when the number uses up all of it and is not negative: "12" gives 12, while
// "12a" stops short of the end and "-3" parses but is refused.
bool ParseLevel(const std::string &s, int &out) {
  if (s.empty())
    return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// A member of the remote value: absent keeps the default, a wrong kind refuses
// the value.
template <typename T>
bool ReadMember(const nlohmann::json &j, const char *name, T &out,
                std::string &error) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null())
    return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) {
      error = std::string("member \"") + name + "\" must be text";
      return false;
    }
    out = it->get<std::string>();
  } else {
    // The kind is tested first because get would throw on text or an object; the range test then
    // refuses values such as 2147483648 that do not fit an int.
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN ||
        it->get<int64_t>() > INT32_MAX) {
      error = std::string("member \"") + name + "\" must be a 32-bit integer";
      return false;
    }
    out = it->get<int>();
  }
  return true;
}
} // namespace

std::optional<LevelRemoteConfigData>
LevelRemoteConfigData::Parse(const std::string &text, std::string &error) {
  nlohmann::json j;
  if (!engine::ParseJsonText(text, "remote value \"remote_level_data\"", j,
                             error))
    return std::nullopt;
  if (!j.is_object()) {
    error = "remote value \"remote_level_data\" is not a JSON object";
    return std::nullopt;
  }
  LevelRemoteConfigData d;
  if (!ReadMember(j, "url", d.url, error) ||
      !ReadMember(j, "id", d.id, error) ||
      !ReadMember(j, "order", d.order, error) ||
      !ReadMember(j, "levelStart", d.levelStart, error) ||
      !ReadMember(j, "levelEnd", d.levelEnd, error)) {
    error = "remote value \"remote_level_data\": " + error;
    return std::nullopt;
  }
  if (!IsHttpUrl(d.url)) {
    error = "remote value \"remote_level_data\": member \"url\" is not an http "
            "or https address";
    return std::nullopt;
  }
  // The last path segment of the url replaces whatever the id member held, so a url ending in
  // /pack_10_20 gives the id pack_10_20.
  d.id = d.url.substr(d.url.rfind('/') + 1);
  if (!LevelDataCache::IsValidName(d.id)) {
    error = "remote value \"remote_level_data\": the bundle id \"" + d.id +
            "\" is not a plain name (letters, digits, '_', '-', '.')";
    return std::nullopt;
  }
  // The level range comes from the id and overwrites the JSON's levelStart and levelEnd:
  // pack_10_20 splits into pack, 10 and 20, giving levels 10 to 20. A last part of AllLevel, in
  // any letter case, gives 1 to 999999.
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t end = d.id.find('_', start);
    parts.push_back(d.id.substr(
        start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  std::string last = parts.back();
  std::transform(last.begin(), last.end(), last.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (last == "alllevel") {
    d.levelStart = 1;
    d.levelEnd = 999999;
  } else if (parts.size() < 2 ||
             !ParseLevel(parts[parts.size() - 2], d.levelStart) ||
             !ParseLevel(parts.back(), d.levelEnd)) {
    error = "remote value \"remote_level_data\": the bundle id \"" + d.id +
            "\" ends neither in \"AllLevel\" nor in two level numbers";
    return std::nullopt;
  }
  return d;
}

DownloadLevelManager::DownloadLevelManager() { forceInitialized = true; }

void DownloadLevelManager::Awake() {
  lastId.emplace(kLastIdKey, "");
  cachedRemoteValue.emplace(kCachedRemoteValueKey, "");
}

void DownloadLevelManager::Start() { StartCoroutine(WaitThenRead()); }

void DownloadLevelManager::OnDestroy() {
  if (m_Request.valid())
    m_Request.Abort();
}

// Remote config gets about three seconds of summed frame time, after which the read goes ahead
// regardless. Passing -1 leaves it to GetRemoteData to look up the level.
engine::Routine DownloadLevelManager::WaitThenRead() {
  double t = 0;
  while (!FireBaseController::FireBaseRemoteReady && t < 3) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime;
  }
  GetRemoteData(-1);
}

void DownloadLevelManager::Refuse(const std::string &why) {
  Debug::LogError("DownloadLevelManager: " + why + "; nothing is downloaded");
  outOfSegment = true;
  SetInitialized(true);
  m_Finished = true;
}

void DownloadLevelManager::GetRemoteData(int currentLevel) {
  if (!cachedRemoteValue)
    cachedRemoteValue.emplace(kCachedRemoteValueKey, "");
  if (!lastId)
    lastId.emplace(kLastIdKey, "");
  std::string value =
      RemoteConfigHelper::GetValueString(RemoteConfigKey::remote_level_data);
  // Only an offline player falls back to the value saved earlier; online, an empty value means
  // there is no bundle to fetch.
  if (value.empty() && !Kernel::IsInternetConnection())
    value = cachedRemoteValue->Value();
  if (value.empty()) {
    outOfSegment = true;
    SetInitialized(true);
    m_Finished = true;
    return;
  }
  if (value != cachedRemoteValue->Value()) {
    cachedRemoteValue->SetValue(value);
    PlayerPrefs::DeleteKey(
        kDownloadLogKey); // a new value logs its phases again
  }
  std::string error;
  auto parsed = LevelRemoteConfigData::Parse(value, error);
  if (!parsed) {
    Refuse(error);
    return;
  }
  levelRemoteConfigData = *parsed;
  const std::string &id = levelRemoteConfigData.id;
  std::string previous = lastId->Value();
  // The level limit applies only when the id differs from the last accepted one, so a player keeps
  // a known bundle after passing its first level. For a new id with levelStart 10, level 10 still
  // downloads and level 12 does not.
  if (previous.empty() || previous != id) {
    if (currentLevel < 0)
      currentLevel = DummyLogParameterValueRetriever::UserPropertyLevel();
    if (levelRemoteConfigData.levelStart < currentLevel) {
      outOfSegment = true;
      SetInitialized(true);
      m_Finished = true;
    }
  }
  // A download in progress is left to finish, as a second one would share m_Request and the flags
  // with it.
  if (!outOfSegment && !m_Downloading) {
    m_Finished = false;
    StartCoroutine(Download());
  }
}

engine::Routine DownloadLevelManager::Download() {
  m_Downloading = true;
  // Copies, because GetRemoteData can overwrite levelRemoteConfigData while this coroutine is
  // suspended.
  const std::string url = levelRemoteConfigData.url;
  const std::string id = levelRemoteConfigData.id;
  Debug::Log("DownloadLevelManager: start load remote level data");
  LevelDataCacheEntry entry = LevelDataCache::Entry(id);
  LogDownLoadPhase("start", id);

  std::string bytes, checksum, error, cacheNote;
  bool fromCache = false;
  if (auto cached = LevelDataCache::Read(entry, &cacheNote)) {
    bytes = std::move(*cached);
    fromCache = true;
  } else {
    if (cacheNote != "not cached")
      Debug::LogWarning("DownloadLevelManager: " + cacheNote);
    // The small checksum file comes first, so the bundle is not requested when there is nothing to
    // check it against. Holding the request in m_Request lets OnDestroy abort it during the wait.
    engine::HttpRequest sum;
    sum.url = url + ".sha256";
    sum.maxBytes = 4096;
    m_Request = engine::Http::Send(sum);
    co_await m_Request;
    const engine::HttpResponse &s = m_Request.response();
    if (!s.ok())
      error =
          "the checksum " + sum.url + " could not be fetched (" +
          engine::ToString(s.result) +
          (s.status ? ", status " + std::to_string(s.status) : std::string()) +
          ")";
    else if ((checksum = ParseChecksum(s.body)).empty())
      error = "the checksum " + sum.url + " is not a SHA-256 digest";
    if (error.empty()) {
      engine::HttpRequest body;
      body.url = url;
      body.timeoutSeconds = 600;
      body.maxBytes = LevelDataBundle::kMaxBundleBytes;
      m_Request = engine::Http::Send(body);
      co_await m_Request;
      const engine::HttpResponse &b = m_Request.response();
      if (!b.ok())
        error = "the bundle " + url + " could not be fetched (" +
                engine::ToString(b.result) +
                (b.status ? ", status " + std::to_string(b.status)
                          : std::string()) +
                ")";
      else if (Sha256Hex(b.body) != checksum)
        error = "the bundle " + url + " does not match its published checksum";
      else
        bytes = b.body;
    }
    m_Request = {};
  }
  std::shared_ptr<LevelDataBundle> bundle;
  if (error.empty()) {
    // Cached and fresh bytes alike must open as a bundle. Fresh ones are stored only afterwards,
    // so bytes that fail to open are not added to the cache.
    bundle = LevelDataBundle::Open(bytes, id, &error);
    if (bundle && !fromCache) {
      std::string why;
      if (!LevelDataCache::Store(entry, bytes, checksum, &why))
        Debug::LogWarning("DownloadLevelManager: " + why +
                          "; the bundle is used for this run only");
    }
  }
  if (!bundle) {
    // Nothing of a refused bundle is kept: the cache and the last id stay as
    // they were.
    Debug::Log("DownloadLevelManager: request fail!!");
    Debug::LogError("DownloadLevelManager: " + error);
    LogDownLoadPhase("failed", id);
    SetInitialized(true);
    m_Downloading = false;
    m_Finished = true;
    co_return;
  }
  Debug::Log("DownloadLevelManager: download success!");
  // The bundle is in place before SetInitialized, so code waiting for that flag can read texts at
  // once.
  assetBundle = bundle;
  lastId->SetValue(id);
  co_await engine::Seconds{0.1};
  SetInitialized(true);
  LogDownLoadPhase("success", id);
  // Has to follow the success log, because LogDownLoadPhase posts nothing once this key exists.
  // The key stays until the remote value changes, which keeps later runs with the same value
  // silent.
  PlayerPrefs::SetInt(kDownloadLogKey, 1);
  m_Downloading = false;
  m_Finished = true;
}

void DownloadLevelManager::LogDownLoadPhase(const std::string &phase,
                                            const std::string &map_id) {
  if (PlayerPrefs::HasKey(kDownloadLogKey))
    return;
  auto e = std::make_shared<Pelvo::PelvoLogDownloadLevelData>();
  e->phase = phase;
  e->map_id = map_id;
  e->Post(false, 0);
}

std::optional<std::string>
DownloadLevelManager::BundleText(const std::string &fileName) const {
  if (outOfSegment || !assetBundle)
    return std::nullopt;
  auto text = assetBundle->LoadText(fileName);
  if (!text || text->empty())
    return std::nullopt;
  return text;
}

bool DownloadLevelManager::IsNullText(const std::string &text) {
  // Surrounding blanks are ignored: for " null " a is 1 and b is 4, so four characters are
  // compared. Blank text leaves a at npos, which must be ruled out before substr because it would
  // throw.
  size_t a = text.find_first_not_of(" \t\r\n"),
         b = text.find_last_not_of(" \t\r\n");
  return a != std::string::npos && text.substr(a, b - a + 1) == "null";
}

bool DownloadLevelManager::ReadRecord(const engine::TypeInfo &type,
                                      void *target, const std::string &text,
                                      const std::string &fileName,
                                      std::string &error) {
  return engine::ReadRecordText(type, target, text,
                                "level data \"" + fileName + "\"", error);
}

void DownloadLevelManager::ResetStatics() {
  // Must not happen during a download, because Download dereferences lastId when it succeeds.
  lastId.reset();
  mapId.clear();
}

// ---- certificate pinning ----

std::string AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PublicKeyHex(
    const std::string &certificateData) {
  // d2i_X509 advances the pointer it is given, hence the separate p. Input it cannot parse as DER
  // gives an empty result, which ValidateCertificate refuses.
  const auto *p =
      reinterpret_cast<const unsigned char *>(certificateData.data());
  X509 *cert = d2i_X509(nullptr, &p, static_cast<long>(certificateData.size()));
  if (!cert)
    return "";
  std::string out;
  // These are the key bits alone, without the algorithm identifier, and PUB_KEY has to hold them
  // in upper-case hex: byte 0x3A becomes 3A. They belong to cert, so X509_free comes after the
  // loop.
  if (const ASN1_BIT_STRING *bits = X509_get0_pubkey_bitstr(cert)) {
    static const char *hex = "0123456789ABCDEF";
    const unsigned char *data = ASN1_STRING_get0_data(bits);
    for (int i = 0; i < ASN1_STRING_length(bits); ++i) {
      out += hex[data[i] >> 4];
      out += hex[data[i] & 15];
    }
  }
  X509_free(cert);
  return out;
}

bool AcceptAllCertificatesSignedWithASpecificKeyPublicKey::ValidateCertificate(
    const std::string &certificateData) const {
  // An unset pin refuses every certificate. Otherwise only the key is compared, so a renewed
  // certificate with the same key still matches.
  if (PUB_KEY.empty())
    return false;
  std::string key = PublicKeyHex(certificateData);
  return !key.empty() && key == PUB_KEY;
}

ENGINE_REGISTER(DownloadLevelManager)

} // namespace sdk
