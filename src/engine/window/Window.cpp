/*
 * Shows rendered frames in an SDL window and turns its events into engine input. Open() creates
 * the window, renderer and frame texture; Present() uploads a frame and draws it into the box
 * computed by FrameBox(). WindowToScreen() uses the same box to map the mouse back to frame
 * pixels, so picture and input agree at any window size. PumpEvents() passes touches and keys to
 * InputInjector, and focus, pause and quit to Application.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"

namespace engine {

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(int fw, int fh, const std::string& title) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogError(std::string("Window: cannot start SDL video (no display?): ") + SDL_GetError());
    return false;
  }
  m_FrameW = std::max(1, fw);
  m_FrameH = std::max(1, fh);
  int w = m_FrameW, h = m_FrameH;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Leaves room for the window's borders and never enlarges. A 1920x1080 frame with 1366x728
    // usable gives min(1, 0.676, 0.607), so the window opens at 1164x655.
    float k = std::min({1.f, usable.w * 0.95f / w, usable.h * 0.9f / h});
    w = std::max(1, static_cast<int>(w * k));
    h = std::max(1, static_cast<int>(h * k));
  }
  m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!m_Window) {
    Debug::LogError(std::string("Window: cannot create the window: ") + SDL_GetError());
    // SDL counts subsystem starts, so this one must be undone here: Close() does so only when a
    // window exists.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED);
  // Falls back to software drawing where no accelerated renderer is available.
  if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_Renderer) {
    Debug::LogError(std::string("Window: cannot create a renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture().
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_FrameW, m_FrameH);
  if (!m_Texture) {
    Debug::LogError(std::string("Window: cannot create the frame texture: ") + SDL_GetError());
    Close();
    return false;
  }
  return true;
}

// Also cleans up after a partly failed Open(), hence the separate checks. The texture goes before
// its renderer, because destroying a renderer frees its textures too. Cleared pointers make a
// second call do nothing.
void GameWindow::Close() {
  if (m_Texture) SDL_DestroyTexture(m_Texture);
  if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
  bool had = m_Window != nullptr;
  if (m_Window) SDL_DestroyWindow(m_Window);
  m_Texture = nullptr;
  m_Renderer = nullptr;
  m_Window = nullptr;
  if (had) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The largest centred box with the frame's proportions, in renderer pixels. An 800x600 frame in a
// 1600x900 output gives k = min(2, 1.5) = 1.5, so the box is 1200x900 at x = 200, y = 0. Without a
// usable output size the unscaled frame is returned.
GameWindow::Box GameWindow::FrameBox() const {
  int ww = 0, wh = 0;
  if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &ww, &wh);
  if (ww <= 0 || wh <= 0) return {0, 0, m_FrameW, m_FrameH};
  float k = std::min(static_cast<float>(ww) / m_FrameW, static_cast<float>(wh) / m_FrameH);
  Box b;
  b.w = std::max(1, static_cast<int>(m_FrameW * k + 0.5f));
  b.h = std::max(1, static_cast<int>(m_FrameH * k + 0.5f));
  b.x = (ww - b.w) / 2;
  b.y = (wh - b.h) / 2;
  return b;
}

bool GameWindow::WindowToScreen(int wx, int wy, Vector2& out) const {
  // Window coordinates can differ from renderer pixels on high-density displays.
  int winW = 0, winH = 0, outW = 0, outH = 0;
  if (m_Window) SDL_GetWindowSize(m_Window, &winW, &winH);
  if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &outW, &outH);
  float sx = winW > 0 ? static_cast<float>(outW) / winW : 1.f, sy = winH > 0 ? static_cast<float>(outH) / winH : 1.f;
  Box b = FrameBox();
  // The half pixel aims at the pixel's centre. With an 800x600 frame in a 1200x900 box at x = 200
  // and no density scaling, window pixel (200, 0) gives px = py = 0.5, and so about (0.33, 599.67)
  // on the screen.
  float px = (wx + 0.5f) * sx - b.x, py = (wy + 0.5f) * sy - b.y;
  if (px < 0 || py < 0 || px >= b.w || py >= b.h) return false;
  out = {px * m_FrameW / b.w, m_FrameH - py * m_FrameH / b.h};
  return true;
}

namespace {
KeyCode MapKey(SDL_Keycode k) {
  // Works by offset, so KeyCode must keep its letters consecutive and in order; the digit and
  // function key ranges rely on the same.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    // The Android back key arrives as this code and acts as Escape.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  return KeyCode::None;
}
}  // namespace

void GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocus(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocus(false);
        // A minimised window is the desktop's "in the background".
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SetPause(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::SetPause(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vector2 p;
          // A touch starts only inside the frame. After a press on the bars m_MouseDown is not
          // set, so the drag and release that follow are not forwarded.
          if (WindowToScreen(e.button.x, e.button.y, p)) {
            InputInjector::Press(p, 0);
            m_MouseDown = true;
          }
        }
        break;
      case SDL_MOUSEMOTION:
        if (m_MouseDown) {
          Vector2 p;
          // Outside the frame the touch stays on the nearest edge point.
          if (!WindowToScreen(e.motion.x, e.motion.y, p)) {
            Box b = FrameBox();
            // The box's far edges are exclusive, so its last pixel is one less than position plus
            // size.
            int cx = std::clamp(e.motion.x, b.x, b.x + b.w - 1), cy = std::clamp(e.motion.y, b.y, b.y + b.h - 1);
            if (!WindowToScreen(cx, cy, p)) break;
          }
          InputInjector::Move(p, 0);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m_MouseDown) {
          Vector2 p;
          // Let go outside the frame, the touch still has to end, so it is released without a
          // position.
          if (WindowToScreen(e.button.x, e.button.y, p)) InputInjector::Release(p, 0);
          else InputInjector::Release(0);
          m_MouseDown = false;
        }
        break;
      case SDL_KEYDOWN:
        // Holding a key makes SDL send repeated key-down events; only the first is passed on.
        if (!e.key.repeat)
          if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) InputInjector::KeyDown(k);
        break;
      case SDL_KEYUP:
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) InputInjector::KeyUp(k);
        break;
      default: break;
    }
  }
}

void GameWindow::Present(const Texture2D& frame) {
  if (!m_Renderer) return;
  // The texture must match the frame's size, so a change of resolution replaces it. FrameBox()
  // then works with the new proportions.
  if (frame.width() != m_FrameW || frame.height() != m_FrameH) {
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    m_FrameW = std::max(1, frame.width());
    m_FrameH = std::max(1, frame.height());
    m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_FrameW, m_FrameH);
    if (!m_Texture) {
      Debug::LogError(std::string("Window: cannot create the frame texture: ") + SDL_GetError());
      return;
    }
  }
  // The last argument is the row length in bytes, four per RGBA pixel: 1280 pixels make 5120.
  if (frame.width() > 0) SDL_UpdateTexture(m_Texture, nullptr, frame.pixels().data(), frame.width() * 4);
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
  // Black fills the whole output first, which leaves the bars around the frame.
  SDL_RenderClear(m_Renderer);
  Box b = FrameBox();
  SDL_Rect dst{b.x, b.y, b.w, b.h};
  SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &dst);
  SDL_RenderPresent(m_Renderer);
}

bool GameWindow::ReadFrame(Texture2D& out) {
  if (!m_Renderer) return false;
  Box b = FrameBox();
  Texture2D shown(b.w, b.h);
  // Reads the frame's box alone, so the bars do not enter the result.
  SDL_Rect r{b.x, b.y, b.w, b.h};
  if (SDL_RenderReadPixels(m_Renderer, &r, SDL_PIXELFORMAT_RGBA32, shown.pixels().data(), b.w * 4) != 0) {
    Debug::LogError(std::string("Window: cannot read the window's pixels: ") + SDL_GetError());
    return false;
  }
  // Nearest sampling back to the frame's size.
  out.Resize(m_FrameW, m_FrameH);
  for (int y = 0; y < m_FrameH; ++y)
    for (int x = 0; x < m_FrameW; ++x) {
      // Integer scaling stays inside the box: with 800 frame columns over a box 1200 wide, x = 799
      // reads column 1198.
      Color32 p = shown.GetPixel32(x * b.w / m_FrameW, y * b.h / m_FrameH);
      // Forces full opacity, whatever alpha the renderer read back.
      p.a = 255;
      out.SetPixel32(x, y, p);
    }
  return true;
}

}  // namespace engine
