/*
 * Fetches pictures over HTTP and turns them into sprites. LoadImageFromURL tries the cache file
 * first and otherwise starts an ImageDownloadRequest, whose answer comes to OnDownloaded; a
 * picture from either source goes to Show, which sets the sprite and tells the callback. m_URL
 * holds the address last asked for and decides whether a late answer may still be shown.
 * RemoteSprite does its one download in a coroutine and shares only the address check, the size
 * cap and the helpers for decoding.
 */
#include "foundation/utils/RemoteImage.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "foundation/utils/CacheFiles.h"
#include "foundation/utils/MyUtils.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
// Returns null after a warning when the bytes do not decode; both callers take null as nothing to
// show.
std::shared_ptr<engine::Texture2D> Decode(const std::string& bytes, const std::string& url) {
  auto tex = std::make_shared<engine::Texture2D>(1, 1);
  std::string error;
  if (!MyUtils::DecodeImage(bytes, *tex, &error)) {
    engine::Debug::LogWarning("Remote image " + url + ": " + error);
    return nullptr;
  }
  return tex;
}

engine::Rect Whole(const engine::Texture2D& tex) {
  return {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
}
}  // namespace

// ---- ImageDownloadRequest
// ------------------------------------------------------

ImageDownloadRequest::ImageDownloadRequest(std::string u, DataCallback cb)
    : url(std::move(u)), dataCallback(std::move(cb)) {}

bool ImageDownloadRequest::IsAllowedUrl(const std::string& u) {
  auto colon = u.find("://");
  if (colon == std::string::npos || colon + 3 >= u.size()) return false;
  std::string scheme = u.substr(0, colon);
  // tolower is undefined for most negative values, hence the cast to unsigned char.
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https";
}

void ImageDownloadRequest::StartDownload() {
  if (url.empty()) {
    if (dataCallback) dataCallback(false, url, "");
    return;
  }
  if (!IsAllowedUrl(url)) {
    engine::Debug::LogWarning("Remote image: only http and https addresses are fetched, not " + url);
    if (dataCallback) dataCallback(false, url, "");
    return;
  }
  engine::HttpRequest request;
  request.url = url;
  request.maxBytes = kMaxBytes;
  // The lambda copies the address and the callback, since the request object may be gone when the
  // answer comes; in LoadImageFromURL it is a local.
  engine::Http::Send(request, [u = url, cb = dataCallback](const engine::HttpResponse& r) {
    if (!cb) return;
    if (r.ok())
      cb(true, u, r.body);
    else
      cb(false, u, "");
  });
}

// ---- RemoteImage
// ---------------------------------------------------------------

void RemoteImage::Start() {
  m_Img = GetComponent<engine::Image>();
  // LoadImageFromURL puts this sprite back before each load, so an earlier picture does not stay
  // up while the next one is fetched.
  m_OriginSprite = m_Img ? m_Img->sprite : nullptr;
}

void RemoteImage::LoadImageFromURL(const std::string& url, int minSize, std::function<void(bool)> cb,
                                   bool inheritBorder) {
  callback = std::move(cb);
  if (m_OriginSprite) {
    if (!m_Img) m_Img = GetComponent<engine::Image>();
    if (m_Img) m_Img->sprite = m_OriginSprite;
  }
  if (url.empty()) {
    if (callback) callback(false);
    return;
  }
  m_MinSize = minSize;
  m_URL = url;
  m_InheritBorder = inheritBorder;

  std::string name = MyUtils::Md5Sum(url);
  if (auto folder = CacheFiles::Folder("CachedImages"); folder && CacheFiles::IsFile(*folder, name)) {
    if (auto tex = MyUtils::GetTextureFromFile(name)) {
      Show(tex);
      return;
    }
    CacheFiles::Remove(*folder, name);  // unreadable: fetch the picture again
  }
  // The component may be destroyed during the download; the Ref then tests false instead of
  // dangling.
  engine::Ref<RemoteImage> self(this);
  ImageDownloadRequest request(m_URL, [self, minSize](bool ok, const std::string& u, const std::string& data) {
    OnDownloaded(self, minSize, ok, u, data);
  });
  request.StartDownload();
}

void RemoteImage::OnDownloaded(engine::Ref<RemoteImage> self, int minSize, bool success, const std::string& url,
                               const std::string& data) {
  // The minSize passed in counts only when the component is gone; a living one supplies its
  // current m_MinSize.
  if (self) minSize = self->m_MinSize;
  std::shared_ptr<engine::Texture2D> tex = success ? Decode(data, url) : nullptr;
  // One side is enough: with minSize 100 a 120 x 40 picture passes and an 80 x 90 one fails.
  if (tex && (tex->width() >= minSize || tex->height() >= minSize)) {
    // The picture is cached even when the component is gone or has moved on. If A was asked for
    // and then B, A's answer is stored here, but m_URL is B, so it is not shown.
    MyUtils::CacheImage(*tex, url);
    if (self && url == self->m_URL) self->Show(tex);
    return;
  }
  // Only the load that is still wanted hears of its failure.
  if (self && url == self->m_URL && self->callback) self->callback(false);
}

void RemoteImage::Show(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!IsAlive() || !gameObject() || !texture) return;
  if (!m_Img) m_Img = GetComponent<engine::Image>();
  if (!m_Img) return;
  std::shared_ptr<engine::Sprite> sprite;
  // The border and pixels per unit come from the sprite showing now, so they must be read before
  // it is replaced.
  if (m_Img->sprite && m_InheritBorder) {
    m_PixelsPerUnit = m_Img->sprite->pixelsPerUnit;
    sprite = engine::Sprite::Create(texture, Whole(*texture), {0.5f, 0.5f}, m_PixelsPerUnit, m_Img->sprite->border);
  } else {
    m_PixelsPerUnit = 100;
    sprite = engine::Sprite::Create(texture, Whole(*texture), {0.5f, 0.5f}, 100);
  }
  m_Img->sprite = sprite;
  if (callback) callback(true);
}

void RemoteImage::LoadImageFromCache(const std::string& url) { Show(MyUtils::LoadImageCache(url)); }

void RemoteImage::Reflect(engine::TypeBuilder<RemoteImage>& t) {
  t.Field("m_Img", &RemoteImage::m_Img)
      .Field("m_URL", &RemoteImage::m_URL)
      .Field("m_MinSize", &RemoteImage::m_MinSize)
      .Field("m_PixelsPerUnit", &RemoteImage::m_PixelsPerUnit)
      .Field("m_InheritBorder", &RemoteImage::m_InheritBorder)
      .Method("LoadImageFromCache", &RemoteImage::LoadImageFromCache);
}

ENGINE_REGISTER(RemoteImage)

// ---- RemoteSprite
// ----------------------------------------------------------------

void RemoteSprite::Start() { StartCoroutine(IDownload()); }

engine::Routine RemoteSprite::IDownload() {
  if (!ImageDownloadRequest::IsAllowedUrl(url)) {
    engine::Debug::LogWarning("Remote sprite: only http and https addresses are fetched, not \"" + url + "\"");
    co_return;
  }
  engine::HttpRequest request;
  request.url = url;
  request.maxBytes = ImageDownloadRequest::kMaxBytes;
  engine::HttpHandle handle = engine::Http::Send(request);
  // Suspends the coroutine until the request is finished, so the response is read only after this.
  co_await handle;
  const engine::HttpResponse& r = handle.response();
  if (!r.ok()) co_return;
  auto tex = Decode(r.body, url);
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (tex && renderer) renderer->sprite = engine::Sprite::Create(tex, Whole(*tex), {0.5f, 0.5f}, 100);
}

void RemoteSprite::Reflect(engine::TypeBuilder<RemoteSprite>& t) { t.Field("url", &RemoteSprite::url); }

ENGINE_REGISTER(RemoteSprite)

}  // namespace game
