// Pictures by address: download, the MD5-named cache, which load is shown,
// refused addresses and pictures, and cache folders with planted links.
#include <filesystem>
#include <fstream>

#include "FoundationFixture.h"
#include "LoopbackServer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/RemoteImage.h"
#include "engine/ui/Image.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Drives picture loads against a loopback web server and a throwaway data folder, then checks the
// three places a load leaves a trace: the shown sprite, the cache folder and the completion
// callback. A typical test puts a picture on the server, makes an image, starts a load and steps
// the world until the callback has been counted. The server's request count then tells whether the
// picture came from the network or from disk. The original sprite must be recorded by a world step
// before a load begins, because failed loads are judged by its return.
const engine::Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// One flat colour makes a single pixel enough to tell which picture is being shown.
std::string Png(int w, int h, engine::Color32 c) { return engine::Texture2D(w, h, c).EncodeToPNG(); }

// A file that is missing or cannot be opened gives an empty string, so a check on its first bytes
// fails as a plain mismatch instead of throwing.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class RemoteImageTest : public FoundationTest {
 protected:
  void TearDown() override {
    // Downloads can outlive the component that began them, so they are stopped while the server
    // and the world still exist. The test framework destroys the fixture's members after this
    // method has run.
    engine::Http::AbortAllAndWait();
    FoundationTest::TearDown();
  }
  // An interface image showing `sprite` (a 2 x 2 white picture by default),
  // with a RemoteImage.
  RemoteImage* MakeImage(std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto* go = engine::GameObject::CreateUI("Icon");
    auto* img = go->AddComponent<engine::Image>();
    // The sprite has to be in place before the step below, since that is when RemoteImage notes
    // what to go back to.
    img->sprite = sprite ? sprite : engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2, kWhite));
    // Shared ownership keeps the original alive while another sprite is shown, so comparing raw
    // pointers with it later stays meaningful.
    origin = img->sprite;
    auto* r = go->AddComponent<RemoteImage>();
    world->Step();  // starts: records the original sprite
    return r;
  }
  // Gives a borrowed pointer for identity checks; it may be null and must not be kept across a
  // further load.
  engine::Sprite* Shown(RemoteImage* r) { return r->GetComponent<engine::Image>()->sprite.get(); }
  // The name is the MD5 of the complete address, without an extension, so the same path on another
  // port is another cache file.
  fs::path CacheFile(const std::string& url) { return dataDir / "CachedImages" / MyUtils::Md5Sum(url); }

  LoopbackServer server;
  std::shared_ptr<engine::Sprite> origin;
};

// Counts callbacks as well as keeping the last result, so that a second or unwanted call is
// noticed and not just a wrong answer.
struct Told {
  int calls = 0;
  bool last = false;
  std::function<void(bool)> Fn() {
    // The function holds a pointer to this object, so the object must outlive any load that may
    // still call back.
    return [this](bool ok) { ++calls, last = ok; };
  }
};

}  // namespace

// One side reaching the minimum is enough: 4 x 8 passes a minimum of 6 because 8 >= 6, while 4 x 4
// fails on both sides. A minimum of 0 lets even a single pixel through.
TEST_F(RemoteImageTest, APictureIsAcceptedWhenItsWidthOrHeightReachesTheMinimum) {
  struct Case {
    int w, h, minSize;
    bool accepted;
  } cases[] = {{4, 8, 6, true}, {8, 4, 6, true}, {4, 4, 6, false}, {1, 1, 0, true}};
  auto* r = MakeImage();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", minimum " << c.minSize);
    // A fresh path per case keeps a picture cached by an earlier case from answering for this one.
    std::string path = "/pic" + std::to_string(n++) + ".png";
    server.Put(path, Png(c.w, c.h, kRed));
    Told told;
    r->LoadImageFromURL(server.Url(path), c.minSize, told.Fn(), false);
    ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
    EXPECT_EQ(told.calls, 1);
    EXPECT_EQ(told.last, c.accepted);
    // A picture that is too small is not written to the cache either, so file and result must
    // agree.
    EXPECT_EQ(fs::exists(CacheFile(server.Url(path))), c.accepted);
    if (c.accepted) {
      engine::Sprite* s = Shown(r);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->rect.width, c.w);  // the whole picture
      EXPECT_EQ(s->rect.height, c.h);
      // The far corner is read because a cropped or partly filled texture would still pass at the
      // origin.
      EXPECT_EQ(s->texture->GetPixel32(c.w - 1, c.h - 1), kRed);
      EXPECT_EQ(s->pixelsPerUnit, 100);
      // These are the first four bytes of the PNG signature. The hex escape ends before the P,
      // which is not a hex digit.
      EXPECT_EQ(ReadAll(CacheFile(server.Url(path))).substr(0, 4), "\x89PNG");
    } else {
      // The refused case follows two accepted ones, so finding the original here shows that it was
      // put back and not merely left alone.
      EXPECT_EQ(Shown(r), origin.get());
    }
  }
}

TEST_F(RemoteImageTest, OnlyTheLatestLoadIsShownAndTold) {
  server.Put("/slow.png", Png(3, 3, kRed), 300);
  server.Put("/fast.png", Png(3, 3, kBlue));
  auto* r = MakeImage();
  Told first, second;
  r->LoadImageFromURL(server.Url("/slow.png"), 0, first.Fn(), false);
  r->LoadImageFromURL(server.Url("/fast.png"), 0, second.Fn(), false);
  // Waits for both loads: the older one is known to be finished by its cache file, as its callback
  // must stay silent.
  ASSERT_TRUE(StepUntil(*world, [&] { return fs::exists(CacheFile(server.Url("/slow.png"))) && second.calls > 0; }));
  // Extra frames give a late, wrong callback or sprite change the chance to show itself before the
  // checks.
  world->StepFrames(3);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.last);
  EXPECT_EQ(Shown(r)->texture->GetPixel32(0, 0),
            kBlue);  // the first picture was cached, not shown
}

TEST_F(RemoteImageTest, TheCacheServesARepeatedAddressWithoutTheNetwork) {
  server.Put("/a.png", Png(2, 3, kRed));
  auto* r = MakeImage();
  Told told;
  r->LoadImageFromURL(server.Url("/a.png"), 0, told.Fn(), false);
  ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
  // No frame is stepped after this call, so the count of 2 below can only be reached inside the
  // call itself.
  r->LoadImageFromURL(server.Url("/a.png"), 0, told.Fn(), false);
  EXPECT_EQ(told.calls, 2);  // at once, from the file
  EXPECT_TRUE(told.last);
  EXPECT_EQ(server.Count("/a.png"), 1);

  // A cached picture is used even when it is below the minimum now asked.
  MyUtils::CacheImage(engine::Texture2D(2, 2, kBlue), server.Url("/tiny.png"));
  // A download of this 2 x 2 picture would be refused, as 2 < 6, and the server was never given
  // the path. Success therefore has to come from the file.
  r->LoadImageFromURL(server.Url("/tiny.png"), 6, told.Fn(), false);
  EXPECT_EQ(told.calls, 3);
  EXPECT_TRUE(told.last);
  EXPECT_EQ(Shown(r)->texture->GetPixel32(1, 1), kBlue);
  EXPECT_EQ(server.Count("/tiny.png"), 0);
}

TEST_F(RemoteImageTest, AnEmptyAddressFailsAtOnceAndKeepsTheWantedOne) {
  server.Put("/a.png", Png(2, 2, kRed));
  auto* r = MakeImage();
  Told told;
  r->LoadImageFromURL(server.Url("/a.png"), 0, told.Fn(), false);
  ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
  // The callback runs inside the call here too. An empty address does not replace m_URL, which
  // still names the previous picture.
  r->LoadImageFromURL("", 0, told.Fn(), false);
  EXPECT_EQ(told.calls, 2);
  EXPECT_FALSE(told.last);
  EXPECT_EQ(r->m_URL, server.Url("/a.png"));
  EXPECT_EQ(Shown(r), origin.get());  // the original sprite is put back first
}

TEST_F(RemoteImageTest, AnUnreadableCacheFileIsDownloadedAgain) {
  server.Put("/a.png", Png(2, 2, kRed));
  std::string url = server.Url("/a.png");
  fs::create_directories(dataDir / "CachedImages");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load looks for it. The folder is made first because a stream does not create one.
  std::ofstream(CacheFile(url)) << "not a picture";
  auto* r = MakeImage();
  Told told;
  r->LoadImageFromURL(url, 0, told.Fn(), false);
  ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
  EXPECT_TRUE(told.last);
  EXPECT_EQ(server.Count("/a.png"), 1);
  EXPECT_EQ(ReadAll(CacheFile(url)).substr(0, 4), "\x89PNG");
}

TEST_F(RemoteImageTest, RefusedAddressesAndPicturesFail) {
  std::string huge = Png(2, 2, kRed);  // claims 5000 x 4000 pixels
  for (int i : {16, 20}) {
    uint32_t v = i == 16 ? 5000 : 4000;
    // Width and height sit at bytes 16 and 20 of a PNG, high byte first. For 5000, or 0x1388, the
    // loop writes 00 00 13 88.
    for (int b = 0; b < 4; ++b) huge[static_cast<size_t>(i + b)] = static_cast<char>((v >> (24 - 8 * b)) & 0xFF);
  }
  server.Put("/huge.png", huge);
  // One byte above the limit is the smallest body that has to be refused for its size.
  server.Put("/big.bin", std::string(ImageDownloadRequest::kMaxBytes + 1, 'x'));
  server.Put("/text.png", "<html>not found</html>");
  // A real picture on disk: only the scheme keeps it out.
  std::ofstream(dataDir / "local.png", std::ios::binary) << Png(2, 2, kRed);
  std::string local = "file://" + (dataDir / "local.png").string();
  std::string refused[] = {local,
                           "ftp://127.0.0.1/a.png",
                           "jar:file:///x.apk!/a.png",
                           "javascript:alert(1)",
                           server.Url("/huge.png"),
                           server.Url("/big.bin"),
                           server.Url("/text.png"),
                           server.Url("/missing.png")};
  auto* r = MakeImage();
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    Told told;
    r->LoadImageFromURL(url, 0, told.Fn(), false);
    // Some of these are refused by their address and others after the server has answered, so the
    // loop waits in all cases instead of expecting an immediate result.
    ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
    EXPECT_FALSE(told.last);
    EXPECT_FALSE(fs::exists(CacheFile(url)));
    EXPECT_EQ(Shown(r), origin.get());
  }
}

// Needs no world or server, as the check works on the text alone. The scheme is matched without
// regard to case, and an address with a scheme but no host is refused.
TEST(RemoteImageAddress, OnlyHttpAndHttpsAreFetched) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {{"http://cdn.example.com/a.png", true},
               {"HTTPS://cdn.example.com/a.png", true},
               {"https://", false},
               {"file:///sdcard/a.png", false},
               {"jar:file:///x.apk!/a.png", false},
               {"content://media/1", false},
               {"cdn.example.com/a.png", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(ImageDownloadRequest::IsAllowedUrl(c.url), c.allowed) << c.url;
}

TEST_F(RemoteImageTest, PlantedLinksAreNotFollowed) {
  // A sibling of the data folder, so anything that lands in it has left the data folder. It is not
  // inside the fixture's folder and is removed at the end of the test.
  fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
  fs::create_directories(outside);
  server.Put("/a.png", Png(2, 2, kRed));
  std::string url = server.Url("/a.png");
  auto* r = MakeImage();

  // The cache folder itself is a link out of the data folder: nothing is
  // written through it, the picture still shows.
  fs::create_directory_symlink(outside, dataDir / "CachedImages");
  Told told;
  r->LoadImageFromURL(url, 0, told.Fn(), false);
  ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
  EXPECT_TRUE(told.last);
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(log.Contains("is a link"));

  // A cache file that is a link is replaced, not written through.
  fs::remove(dataDir / "CachedImages");
  fs::create_directories(dataDir / "CachedImages");
  std::ofstream(outside / "victim") << "keep me";
  fs::create_symlink(outside / "victim", CacheFile(url));
  r->LoadImageFromURL(url, 0, told.Fn(), false);
  // The same counter serves both halves, so the second load is finished at two calls.
  ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 1; }));
  EXPECT_TRUE(told.last);
  EXPECT_EQ(server.Count("/a.png"),
            2);  // the link was not read as a cached picture
  EXPECT_FALSE(fs::is_symlink(CacheFile(url)));
  EXPECT_EQ(ReadAll(outside / "victim"), "keep me");
  fs::remove_all(outside);
}

TEST_F(RemoteImageTest, ADestroyedImageStillCachesAndTellsNothing) {
  server.Put("/late.png", Png(2, 2, kRed), 200);
  auto* r = MakeImage();
  Told told;
  r->LoadImageFromURL(server.Url("/late.png"), 0, told.Fn(), false);
  // The image goes before the delayed answer is in. The download still has to reach the cache, but
  // there is nobody left to tell.
  engine::Object::Destroy(r->gameObject());
  ASSERT_TRUE(StepUntil(*world, [&] { return fs::exists(CacheFile(server.Url("/late.png"))); }));
  world->StepFrames(2);
  EXPECT_EQ(told.calls, 0);
}

TEST_F(RemoteImageTest, InheritingTheBorderKeepsScaleAndSlices) {
  server.Put("/panel.png", Png(8, 8, kRed));
  auto* r = MakeImage(engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4, kWhite), {}, {0.5f, 0.5f}, 50,
                                             engine::Vector4(1, 2, 3, 1)));
  auto* img = r->GetComponent<engine::Image>();
  Told told;
  // The last argument asks for the old sprite's scale and border. Without it a download gets 100
  // pixels per unit, so 50 below shows that the value was carried over.
  r->LoadImageFromURL(server.Url("/panel.png"), 0, told.Fn(), true);
  ASSERT_TRUE(StepUntil(*world, [&] { return told.calls > 0; }));
  ASSERT_TRUE(told.last);
  EXPECT_FLOAT_EQ(img->sprite->pixelsPerUnit, 50);
  EXPECT_EQ(img->sprite->border, engine::Vector4(1, 2, 3, 1));
  EXPECT_FLOAT_EQ(r->m_PixelsPerUnit, 50);
}

TEST_F(RemoteImageTest, RemoteSpriteFillsItsRendererOnceStarted) {
  server.Put("/s.png", Png(5, 3, kBlue));
  std::ofstream(dataDir / "local.png", std::ios::binary) << Png(2, 2, kRed);
  struct Case {
    std::string url;
    bool shown;
  } cases[] = {{server.Url("/s.png"), true},
               {server.Url("/gone.png"), false},
               {"file://" + (dataDir / "local.png").string(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto* go = engine::GameObject::Create("Sprite");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    auto* rs = go->AddComponent<RemoteSprite>();
    // The address is set before the first step because the component begins its load when it
    // starts.
    rs->url = c.url;
    world->Step();  // starts
    // A failed load leaves the sprite null, so waiting for a sprite alone would run to the
    // timeout. The end of the component's routines covers that case.
    bool settled = StepUntil(*world, [&] { return sr->sprite || rs->RunningRoutines() == 0; });
    ASSERT_TRUE(settled);
    world->StepFrames(2);
    ASSERT_EQ(bool(sr->sprite), c.shown);
    if (c.shown) {
      EXPECT_EQ(sr->sprite->rect.width, 5);
      EXPECT_EQ(sr->sprite->rect.height, 3);
      EXPECT_FLOAT_EQ(sr->sprite->pixelsPerUnit, 100);
    }
  }
}
