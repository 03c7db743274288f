// Window: pointer, key and visibility events as the game reads them, and a frame through the window
// path. Needs an X display (run under xvfb-run); skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

std::unique_ptr<Window> OpenWindow() {
    WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = Window::Create(options, &error);
    EXPECT_TRUE(window) << error;
    return window;
}

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST(Window, WithoutADisplayCreationFailsWithAReason) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "a display is present";
    std::string error;
    EXPECT_FALSE(Window::Create(WindowOptions{}, &error));
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
}

TEST(Window, PointerIsHeldBetweenPressAndReleaseInBottomLeftPixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    window->PollEvents();
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    const WindowEvents& down = window->PollEvents();
    EXPECT_TRUE(down.pointerDown);
    EXPECT_TRUE(down.pointerHeld);
    EXPECT_EQ(down.pointerPosition, (Vector2{10.0f, float(window->DrawableHeight() - 20)}));
    const WindowEvents& held = window->PollEvents();
    EXPECT_FALSE(held.pointerDown) << "down lasts one poll";
    EXPECT_TRUE(held.pointerHeld);
    PushButton(SDL_MOUSEBUTTONUP, 30, 40);
    const WindowEvents& up = window->PollEvents();
    EXPECT_TRUE(up.pointerUp);
    EXPECT_FALSE(up.pointerHeld);
}

TEST(Window, ReportsKeysQuitAndVisibilityChanges) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    window->PollEvents();
    std::vector<bool> changes;
    window->SetVisibilityCallback([&](bool visible) { changes.push_back(visible); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // a second "hidden" in a row is one change
    const WindowEvents& e = window->PollEvents();
    EXPECT_EQ(e.keysPressed, std::vector<Key>{Key::Escape});
    EXPECT_TRUE(e.hidden);
    EXPECT_FALSE(window->IsVisible());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const WindowEvents& back = window->PollEvents();
    EXPECT_TRUE(back.shown);
    EXPECT_TRUE(back.quitRequested);
    EXPECT_TRUE(back.keysPressed.empty());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(Window, RendersAFrameThroughTheWindowContext) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    std::string error;
    auto context = GraphicsContext::CreateForWindow(*window, &error);
    ASSERT_TRUE(context) << error;
    EXPECT_FALSE(context->IsOffscreen());
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_TRUE(renderer) << error;
    CameraParams cam;
    cam.clearColor = Color::green();
    renderer->BeginFrame(cam);
    renderer->Draw2DQuad(Rect(0, 0, 10, 10), Color::red());
    renderer->EndFrame();
    // The finished frame stays readable after the swap.
    EXPECT_EQ(renderer->ReadPixel(2, 2), Color::red());
    EXPECT_EQ(renderer->ReadPixel(100, 100), Color::green());
    EXPECT_EQ(renderer->Width(), window->DrawableWidth());
}

}  // namespace
}  // namespace engine
