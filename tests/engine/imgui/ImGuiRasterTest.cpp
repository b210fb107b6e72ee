#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/camera/Screen.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace {

using engine::Color32;

class ImGuiRasterTest : public testsupport::WorldTest {};

bool IsBackground(Color32 c) { return c == Color32(0, 0, 0, 255); }

// A window at a known place: pixels change inside its rectangle and nowhere else.
TEST_F(ImGuiRasterTest, DrawsOnlyInsideTheWindow) {
  auto* gui = &world->GetSystem<engine::ImGuiLayer>();
  gui->AddWindow([] {
    ImGui::SetNextWindowPos(ImVec2(40, 30));
    ImGui::SetNextWindowSize(ImVec2(120, 80));
    ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted("Hello");
    ImGui::Button("Press");
    ImGui::End();
  });
  engine::Texture2D frame(200, 160, Color32(0, 0, 0, 255));
  engine::RenderContext ctx(frame);
  gui->Frame(200, 160, 1.f / 60, &ctx);
  int inside = 0, outside = 0, differentColours = 0;
  Color32 first{};
  for (int row = 0; row < 160; ++row)
    for (int x = 0; x < 200; ++x) {
      Color32 c = frame.GetPixel32(x, 159 - row);  // rows counted from the top, as the GUI does
      bool in = x >= 40 && x < 160 && row >= 30 && row < 110;
      if (IsBackground(c)) continue;
      if (in) {
        ++inside;
        if (inside == 1) first = c;
        differentColours += !(c == first);
      } else {
        ++outside;
      }
    }
  EXPECT_GT(inside, 120 * 80 / 2);  // the window background covers it
  EXPECT_EQ(outside, 0);
  EXPECT_GT(differentColours, 0);  // title bar, text and button differ from the background
}

// The context's clip rectangle limits drawing too.
TEST_F(ImGuiRasterTest, HonoursTheTargetsClip) {
  auto* gui = &world->GetSystem<engine::ImGuiLayer>();
  gui->AddWindow([] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(100, 100));
    ImGui::Begin("full", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar);
    ImGui::End();
  });
  engine::Texture2D frame(100, 100, Color32(0, 0, 0, 255));
  engine::RenderContext ctx(frame);
  ctx.PushClipRect(engine::Rect{0, 0, 50, 100});  // left half (y up)
  gui->Frame(100, 100, 1.f / 60, &ctx);
  EXPECT_FALSE(IsBackground(frame.GetPixel32(25, 50)));
  EXPECT_TRUE(IsBackground(frame.GetPixel32(75, 50)));
}

// Text is drawn from the font atlas: a text-only window changes pixels of the text colour.
TEST_F(ImGuiRasterTest, TextUsesTheFontAtlasAsAlpha) {
  auto* gui = &world->GetSystem<engine::ImGuiLayer>();
  gui->AddWindow([] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(100, 40));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0, 0, 1));
    ImGui::Begin("text", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar);
    ImGui::TextUnformatted("WWWW");
    ImGui::End();
    ImGui::PopStyleColor(3);
  });
  engine::Texture2D frame(100, 40, Color32(0, 0, 0, 255));
  engine::RenderContext ctx(frame);
  gui->Frame(100, 40, 1.f / 60, &ctx);
  int red = 0, other = 0;
  for (auto& c : frame.pixels()) {
    if (IsBackground(c)) continue;
    (c.r > 0 && c.g == 0 && c.b == 0) ? ++red : ++other;
  }
  EXPECT_GT(red, 20);
  EXPECT_EQ(other, 0);
}

// As a render overlay, the GUI is drawn into the rendered frame.
TEST_F(ImGuiRasterTest, DrawsAsARenderOverlay) {
  auto* gui = &world->GetSystem<engine::ImGuiLayer>();
  int built = 0;
  gui->AddWindow([&] {
    ++built;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(64, 64));
    ImGui::Begin("overlay", nullptr, ImGuiWindowFlags_NoSavedSettings);
    ImGui::End();
  });
  engine::Screen::SetResolution(128, 128);
  auto* rs = &world->GetSystem<engine::RenderSystem>();
  rs->AttachSurface();
  world->Step(1.f / 60);
  EXPECT_EQ(built, 1);
  const auto& f = rs->lastFrame();
  ASSERT_EQ(f.width(), 128);
  Color32 inWindow = f.GetPixel32(20, 100), outside = f.GetPixel32(100, 20);
  EXPECT_FALSE(inWindow == outside);
  engine::Screen::Reset();
}

}  // namespace
