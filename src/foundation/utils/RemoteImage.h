#pragma once
// Pictures downloaded by address. RemoteImage fills the interface image on
// its object and keeps every accepted picture in the image cache
// (persistent data folder + "/CachedImages/" + MD5 hex of the address), so
// the next request for that address needs no network; RemoteSprite fills a
// sprite renderer without caching. Only http and https addresses are
// fetched, answers are capped at kMaxBytes and pictures at
// MyUtils::kMaxImagePixels; a cache file that does not decode is removed and
// the picture downloaded again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Script.h"
#include "engine/ui/Image.h"

namespace engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

namespace game {

// One GET of a picture; `dataCallback` gets (success, url, body).
class ImageDownloadRequest {
 public:
  static constexpr uint64_t kMaxBytes = 16u << 20;
  using DataCallback = std::function<void(bool, const std::string&, const std::string&)>;

  std::string url;
  DataCallback dataCallback;

  ImageDownloadRequest(std::string url, DataCallback dataCallback);
  void StartDownload();
  static bool IsAllowedUrl(const std::string& url);
};

class RemoteImage : public engine::Script {
  ENGINE_OBJECT(RemoteImage, engine::Script)
 public:
  engine::Ref<engine::Image> m_Img;
  std::shared_ptr<engine::Sprite> m_OriginSprite;
  std::string m_URL;
  int m_MinSize = 0;
  float m_PixelsPerUnit = 100;
  bool m_InheritBorder = false;
  // Told true when a picture is shown, false when the load fails.
  std::function<void(bool)> callback;

  // Shows the picture of `url`, from the cache or downloaded. A downloaded
  // picture is accepted when its width or its height is at least `minSize`.
  // Only the latest address is shown and only the latest callback told.
  void LoadImageFromURL(const std::string& url, int minSize, std::function<void(bool)> callback, bool inheritBorder);
  void LoadImageFromCache(const std::string& url);

  void Start() override;

  static void Reflect(engine::TypeBuilder<RemoteImage>& t);

 private:
  static void OnDownloaded(engine::Ref<RemoteImage> self, int minSize, bool success, const std::string& url,
                           const std::string& data);
  void Show(const std::shared_ptr<engine::Texture2D>& texture);
};

// Downloads `url` once when the object starts and shows it on the object's
// sprite renderer; a failed download leaves the sprite as it was.
class RemoteSprite : public engine::Script {
  ENGINE_OBJECT(RemoteSprite, engine::Script)
 public:
  std::string url;

  void Start() override;

  static void Reflect(engine::TypeBuilder<RemoteSprite>& t);

 private:
  engine::Routine IDownload();
};

}  // namespace game
