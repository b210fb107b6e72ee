/*
 * Serves assets out of zip archives held in memory. Open checks the whole archive, indexes its
 * entries by lower-case name and puts the bundle on a process-wide list that keeps it alive until
 * Unload. LoadAs then finds an entry by name and kind, unpacks and decodes it on first use and
 * answers later requests from m_Assets. The archive reads straight from m_Bytes, so those bytes
 * must stay in place as long as it is open.
 */
#include "foundation/bundles/AssetBundle.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/utils/MyUtils.h"
#include "engine/audio/AudioClip.h"

namespace game {

namespace {
std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
  static std::vector<std::shared_ptr<AssetBundle>> loaded;
  return loaded;
}

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Why an entry name may not be used, or empty when it is a plain relative
// path.
std::string UnsafeName(const std::string& n) {
  if (n.empty()) return "an empty name";
  if (n.front() == '/') return "an absolute name";
  if (n.find('\\') != std::string::npos || n.find(':') != std::string::npos || n.find('\0') != std::string::npos)
    return "a name with '\\', ':' or NUL";
  size_t start = 0;
  // The bound is inclusive so that the part after a final slash is seen as well. In "a/b/" that
  // last part is empty and allowed, as it marks a folder; in "a//b" the empty part ends at 2, not
  // at the size 4, and is refused. Only a whole part equal to ".." is refused, so "a..b" passes.
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    if (end == std::string::npos) end = n.size();
    std::string part = n.substr(start, end - start);
    if (part == "..") return "a name that leaves the bundle";
    if (part.empty() && end != n.size()) return "a name with an empty part";
    start = end + 1;
  }
  return "";
}

struct Opened {
  zip_t* zip = nullptr;
  std::string error;
  std::vector<std::string> names;
};

// `bytes` must outlive the archive.
Opened OpenChecked(const std::string& bytes) {
  Opened o;
  zip_error_t e;
  zip_error_init(&e);
  // The 0 tells libzip not to free the buffer; it stays with the caller.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
  if (src) {
    o.zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    // Opening takes over the source only on success, so a failed open has to free it here.
    if (!o.zip) zip_source_free(src);
  }
  if (!o.zip) {
    o.error = "not a readable zip archive (" + std::string(zip_error_strerror(&e)) + ")";
    zip_error_fini(&e);
    return o;
  }
  zip_error_fini(&e);
  auto fail = [&](const std::string& why) {
    zip_discard(o.zip);
    o.zip = nullptr;
    o.error = why;
    o.names.clear();
    return o;
  };
  zip_int64_t count = zip_get_num_entries(o.zip, 0);
  if (count < 0 || count > AssetBundle::kMaxEntries) return fail("too many entries");
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    // Raw mode returns the stored bytes unconverted. A null name becomes an empty one, which
    // UnsafeName refuses.
    const char* raw = zip_get_name(o.zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    if (std::string why = UnsafeName(name); !why.empty())
      return fail("entry " + std::to_string(i) + " \"" + name + "\" has " + why);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(o.zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0120777, a
      // symbolic link. A mode of 0 carries no type and is let through.
      mode_t mode = static_cast<mode_t>(attributes >> 16);
      if (S_ISLNK(mode)) return fail("entry \"" + name + "\" is a link");
      if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)) return fail("entry \"" + name + "\" is not a plain file");
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(o.zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return fail("entry \"" + name + "\" cannot be read");
    // These are the sizes the archive declares, so both limits apply before anything is unpacked.
    if (st.size > AssetBundle::kMaxEntryBytes) return fail("entry \"" + name + "\" is too large");
    total += st.size;
    if (total > AssetBundle::kMaxTotalBytes) return fail("the archive unpacks to too many bytes");
    // Each accepted entry adds one name and a refusal drops the archive, so a position in this
    // list equals the zip index. Open and LoadAs depend on that.
    o.names.push_back(name);
  }
  return o;
}

std::string Extension(const std::string& entry) {
  auto slash = entry.find_last_of('/');
  auto dot = entry.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
  // "UI/Icon.PNG" gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return Lower(entry.substr(dot));
}

// The numbers are AssetKind values cast to int by LoadAs, so the cases must follow the order of
// that enum.
bool ExtensionFits(int kind, const std::string& ext) {
  switch (kind) {
    case 0:
      return ext == ".json";  // template
    case 1:
    case 2:
      return ext == ".png" || ext == ".jpg" || ext == ".jpeg";  // sprite, texture
    case 3:
      return ext == ".wav";  // audio
    default:
      return ext == ".txt" || ext == ".json" || ext == ".csv" || ext == ".bytes" || ext == ".xml";
  }
}
}  // namespace

AssetBundle::~AssetBundle() {
  // Runs before the members are destroyed, so the archive is closed while m_Bytes still exists.
  // Discarding fits an archive opened read-only: there is nothing to write back.
  if (m_Zip) zip_discard(Z(m_Zip));
}

// Runs the same checks as Open but keeps nothing; an empty result means the archive was accepted.
std::string AssetBundle::Check(const std::string& bytes) {
  Opened o = OpenChecked(bytes);
  if (o.zip) zip_discard(o.zip);
  return o.error;
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::string bytes, const std::string& name, std::string* error) {
  // Moved to its final place before the archive is opened, because moving a short string later
  // would change the address of its characters.
  auto held = std::make_shared<const std::string>(std::move(bytes));
  Opened o = OpenChecked(*held);
  if (!o.zip) {
    if (error) *error = "bundle " + name + ": " + o.error;
    return nullptr;
  }
  std::shared_ptr<AssetBundle> b(new AssetBundle());
  b->m_Name = name;
  b->m_Bytes = std::move(held);
  b->m_Zip = o.zip;
  b->m_Loaded = true;
  b->m_EntryNames = std::move(o.names);
  for (size_t i = 0; i < b->m_EntryNames.size(); ++i) {
    const std::string& entry = b->m_EntryNames[i];
    if (entry.back() == '/') continue;  // a folder
    std::string ext = Extension(entry);
    std::string stem = entry.substr(0, entry.size() - ext.size());
    auto slash = stem.find_last_of('/');
    // An entry answers to its full path and to its bare name, both without extension:
    // "UI/Icon.png" is found as "ui/icon" and as "icon".
    b->m_Index.emplace(Lower(stem), static_cast<int64_t>(i));
    if (slash != std::string::npos) b->m_Index.emplace(Lower(stem.substr(slash + 1)), static_cast<int64_t>(i));
  }
  Loaded().push_back(b);
  return b;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (auto& e : m_EntryNames) {
    if (e.back() == '/') continue;
    std::string ext = Extension(e);
    out.push_back(e.substr(0, e.size() - ext.size()));
  }
  return out;
}

bool AssetBundle::Contains(const std::string& assetName) const { return m_Index.count(Lower(assetName)) != 0; }

// The error pointer must not be null, as failures write through it unchecked.
std::optional<std::string> AssetBundle::ReadEntry(int64_t index, std::string* error) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(Z(m_Zip), static_cast<zip_uint64_t>(index), 0, &st) != 0) {
    *error = "cannot be read";
    return std::nullopt;
  }
  zip_file_t* f = zip_fopen_index(Z(m_Zip), static_cast<zip_uint64_t>(index), 0);
  if (!f) {
    *error = zip_strerror(Z(m_Zip));
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(st.size), '\0');
  // An empty entry skips the read and counts as success, since 0 bytes were expected.
  zip_int64_t n = bytes.empty() ? 0 : zip_fread(f, bytes.data(), bytes.size());
  bool ok = n == static_cast<zip_int64_t>(bytes.size());
  // The message belongs to the open file, so it is copied before the close.
  if (!ok) *error = zip_file_strerror(f);
  zip_fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

std::shared_ptr<engine::Asset> AssetBundle::LoadAs(AssetKind kind, const std::string& assetName) {
  if (!m_Loaded || !m_Zip) return nullptr;
  int k = static_cast<int>(kind);
  auto [lo, hi] = m_Index.equal_range(Lower(assetName));
  // Entries can share a name, such as icon.png and icon.json; the first whose extension fits the
  // kind is used. If that one cannot be read or decoded, the result is null and no further entry
  // is tried.
  for (auto it = lo; it != hi; ++it) {
    const std::string& entry = m_EntryNames[static_cast<size_t>(it->second)];
    if (!ExtensionFits(k, Extension(entry))) continue;
    // The kind is part of the key because one image can be loaded both as a sprite and as a
    // texture, which are different objects.
    auto key = std::make_pair(k, it->second);
    if (auto done = m_Assets.find(key); done != m_Assets.end()) return done->second;
    std::string where = "bundle " + m_Name + ": " + entry;
    std::string stem = entry.substr(0, entry.size() - Extension(entry).size());
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole stem is kept.
    stem = stem.substr(stem.find_last_of('/') + 1);
    std::string error;
    auto bytes = ReadEntry(it->second, &error);
    if (!bytes) {
      engine::Debug::LogError(where + ": " + error);
      return nullptr;
    }
    std::shared_ptr<engine::Asset> asset;
    switch (kind) {
      case AssetKind::Prefab:
        try {
          asset = engine::Prefab::FromJson(*bytes, where);
        } catch (const std::exception& e) {
          engine::Debug::LogError(where + ": " + e.what());
        }
        break;
      case AssetKind::Sprite:
      case AssetKind::Texture: {
        auto tex = std::make_shared<engine::Texture2D>(1, 1);
        if (!MyUtils::DecodeImage(*bytes, *tex, &error)) {
          engine::Debug::LogError(where + " is not an image: " + error);
          break;
        }
        if (kind == AssetKind::Texture) {
          asset = tex;
        } else {
          auto sprite = engine::Sprite::Create(tex);
          sprite->name = stem;
          asset = sprite;
        }
        break;
      }
      case AssetKind::Audio: {
        auto clip = engine::AudioClip::FromWav(*bytes, where);
        if (clip) clip->name = assetName;
        asset = clip;
        break;
      }
      case AssetKind::Text: {
        auto text = std::make_shared<engine::TextAsset>();
        text->text = std::move(*bytes);
        asset = text;
        break;
      }
    }
    // A failure is not cached, so the next request reads and decodes the entry again.
    if (!asset) return nullptr;
    asset->path = entry;
    m_Assets[key] = asset;
    return asset;
  }
  return nullptr;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // This drops the bundle's own references; an asset still held elsewhere lives on through its
  // shared pointer.
  if (unloadAllLoadedObjects) m_Assets.clear();
  if (m_Zip) zip_discard(Z(m_Zip));
  // Cleared so that the destructor does not discard the archive a second time and LoadAs answers
  // null from now on.
  m_Zip = nullptr;
  m_Loaded = false;
  auto& all = Loaded();
  std::shared_ptr<AssetBundle> keep;  // this may be the last holder
  for (auto& b : all)
    if (b.get() == this) keep = b;
  std::erase_if(all, [this](const std::shared_ptr<AssetBundle>& b) { return b.get() == this; });
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return Loaded(); }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Works on a copy because each Unload erases its bundle from the shared list, which would upset
  // a loop over it.
  auto all = Loaded();
  for (auto& b : all) b->Unload(unloadAllObjects);
}

}  // namespace game
