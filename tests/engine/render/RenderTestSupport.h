#pragma once
// Shared helpers of the render tests: a world with a camera, and golden
// image comparison. Set GAME_UPDATE_GOLDEN=1 to rewrite the golden images
// from the current output (then look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/FileIO.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace rendertest {

// A bare name is under tests/engine/render/golden/; a name with a folder is
// relative to tests/.
inline std::string GoldenPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return std::string(GAME_TESTS_DIR) + "/" + name + ".png";
  return std::string(GAME_TESTS_DIR) + "/engine/render/golden/" + name + ".png";
}

// Pixels differing by more than `tolerance` in any channel; at most
// `maxBadFraction` of them may.
inline ::testing::AssertionResult MatchesGolden(const engine::Texture2D& img, const std::string& name,
                                                int tolerance = 6, double maxBadFraction = 0.002) {
  std::string file = GoldenPath(name);
  if (const char* u = std::getenv("GAME_UPDATE_GOLDEN"); u && *u == '1') {
    img.WritePNG(file);
    return ::testing::AssertionSuccess() << "golden rewritten";
  }
  std::string bytes;
  engine::Texture2D golden;
  if (!engine::ReadFile(file, bytes) || !golden.LoadImage(bytes))
    return ::testing::AssertionFailure() << "golden image " << file << " is missing (GAME_UPDATE_GOLDEN=1 writes it)";
  std::string actual = "/tmp/" + name.substr(name.rfind('/') + 1) + ".actual.png";
  if (golden.width() != img.width() || golden.height() != img.height()) {
    img.WritePNG(actual);
    return ::testing::AssertionFailure() << "size " << img.width() << "x" << img.height() << " differs from golden "
                                         << golden.width() << "x" << golden.height() << "; output in " << actual;
  }
  size_t bad = 0;
  int worst = 0;
  for (size_t i = 0; i < img.pixels().size(); ++i) {
    auto a = img.pixels()[i], b = golden.pixels()[i];
    int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    worst = std::max(worst, d);
    if (d > tolerance) ++bad;
  }
  if (static_cast<double>(bad) > maxBadFraction * static_cast<double>(img.pixels().size())) {
    img.WritePNG(actual);
    return ::testing::AssertionFailure() << bad << " pixels differ from " << file << " (worst " << worst
                                         << "); output in " << actual;
  }
  return ::testing::AssertionSuccess();
}

class RenderTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;  // 2 world units over the target's height
    camera->backgroundColor = engine::Color(0.1f, 0.1f, 0.1f, 1);
  }
  engine::Camera* camera = nullptr;
};

}  // namespace rendertest
