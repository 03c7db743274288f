// Window: pointer, key and visibility events as the game reads them, and a frame through the window
// path, multisampled too. Needs an X display (run under xvfb-run); skipped without one.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Checks the window from both ends: what goes in as SDL events and what comes out as pixels. The
// input tests push made-up events into SDL's queue and read what the next PollEvents reports. The
// drawing tests build window, context and renderer in that order, draw between BeginFrame and
// EndFrame, then read pixels back. The windows are hidden except in the fullscreen test. This
// helper serves tests that need no particular size; its failed expectation does not stop the
// caller, which has to check the pointer itself.
std::unique_ptr<Window> OpenWindow() {
    WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = Window::Create(options, &error);
    EXPECT_TRUE(window) << error;
    return window;
}

// A hidden window of the given size with its context and renderer (members in that order, so they
// go in reverse); the renderer is null, with a failed expectation, when any step fails.
struct WindowedRenderer {
    std::unique_ptr<Window> window;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
};

// Each step runs only if the one before it succeeded, so the error text printed at the end is that
// of the step that failed. Callers still have to assert on the renderer, because the expectation
// here does not end their test.
WindowedRenderer OpenRenderer(int width, int height) {
    WindowOptions options;
    options.hidden = true;
    options.width = width;
    options.height = height;
    WindowedRenderer r;
    std::string error;
    r.window = Window::Create(options, &error);
    if (r.window) r.context = GraphicsContext::CreateForWindow(*r.window, &error);
    if (r.context) r.renderer = Renderer::Create(*r.context, &error);
    EXPECT_TRUE(r.renderer) << error;
    return r;
}

// Takes SDL's coordinates, with y counted down from the top edge. The state field is derived from
// the type so the two cannot disagree. SDL copies the event into its queue, so a local one is
// enough.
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

// The reverse of the skip in the other tests: this one runs only where no display is set, so a
// single run covers either this test or the rest.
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
    // Drains whatever opening the window queued, so the next poll holds only the pushed events.
    window->PollEvents();
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    const WindowEvents& down = window->PollEvents();
    EXPECT_TRUE(down.pointerDown);
    EXPECT_TRUE(down.pointerHeld);
    // SDL's y = 20 from the top becomes height - 20 from the bottom; in a window 400 pixels high
    // that is 380.
    EXPECT_EQ(down.pointerPosition, (Vector2{10.0f, float(window->DrawableHeight() - 20)}));
    const WindowEvents& held = window->PollEvents();
    EXPECT_FALSE(held.pointerDown) << "down lasts one poll";
    // Held is a state that lasts until the release, while pointerDown and pointerUp report the
    // change itself.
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
    // Installed after the draining poll, so visibility changes from opening the window are not
    // recorded.
    window->SetVisibilityCallback([&](bool visible) { changes.push_back(visible); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // Losing focus already counts as hidden, which makes the minimise that follows no change at
    // all.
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
    // The Escape press belonged to the previous poll; key lists start empty each time.
    EXPECT_TRUE(back.keysPressed.empty());
    // Four calls would mean one per event; two show that the callback fires only when the state
    // flips.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(Window, ReportsLetterKeysTheirReleaseAndRelativeMotion) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    window->PollEvents();
    // The repeat flag is what SDL sets on the key-downs it generates while a key stays pressed.
    auto pushKey = [](Uint32 type, SDL_Keycode sym, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = static_cast<Uint8>(repeat);
        SDL_PushEvent(&e);
    };
    auto pushMotion = [](int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    };
    pushKey(SDL_KEYDOWN, SDLK_w);
    pushKey(SDL_KEYDOWN, SDLK_w, 1);  // auto-repeat is not a new press
    pushKey(SDL_KEYDOWN, SDLK_F1);    // keys the engine does not know are dropped
    pushKey(SDL_KEYUP, SDLK_a);
    // Two motions before one poll are added up: x is 4 + 1 = 5 and y is 2 + 3 = 5, which is then
    // negated.
    pushMotion(10, 10, 4, 2);
    pushMotion(14, 15, 1, 3);
    const WindowEvents& e = window->PollEvents();
    EXPECT_EQ(e.keysPressed, std::vector<Key>{Key::W});
    EXPECT_EQ(e.keysReleased, std::vector<Key>{Key::A});
    // Screen y grows downwards in SDL; the engine's +y is up. Pixels equal points in a plain window.
    const float sx = float(window->DrawableWidth()) / float(window->Width());
    EXPECT_FLOAT_EQ(e.pointerMotion.x, 5 * sx);
    EXPECT_FLOAT_EQ(e.pointerMotion.y, -5 * sx);
    // Motion is relative to the last poll, so without new events it must fall back to zero instead
    // of keeping the old sum.
    const WindowEvents& still = window->PollEvents();
    EXPECT_EQ(still.pointerMotion, Vector2(0, 0));
    EXPECT_TRUE(still.keysReleased.empty());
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
    // Covers pixels 0 to 9 on both axes, so (2, 2) shows the quad and (100, 100) the clear colour.
    renderer->Draw2DQuad(Rect(0, 0, 10, 10), Color::red());
    renderer->EndFrame();
    // The finished frame stays readable after the swap.
    EXPECT_EQ(renderer->ReadPixel(2, 2), Color::red());
    EXPECT_EQ(renderer->ReadPixel(100, 100), Color::green());
    EXPECT_EQ(renderer->Width(), window->DrawableWidth());
}

TEST(Window, AWideWindowShowsTheFrameAtItsWidestShapeBetweenBars) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    WindowedRenderer opened = OpenRenderer(1200, 700);
    ASSERT_TRUE(opened.renderer);
    Renderer* renderer = opened.renderer.get();
    EXPECT_EQ(renderer->FrameRect(), Rect(0, 0, 1200, 700)) << "fills by default";
    renderer->SetMaxAspect(0.75f);
    // The widest allowed frame is 700 * 0.75 = 525 pixels. The 675 left over are split into bars,
    // and the offset 337.5 is cut to 337, so the right bar is one pixel wider.
    EXPECT_EQ(renderer->FrameRect(), Rect(337, 0, 525, 700));
    EXPECT_EQ(renderer->Width(), 525);
    CameraParams cam;
    cam.clearColor = Color::green();
    renderer->BeginFrame(cam);
    renderer->Draw2DQuad(Rect(0, 0, 10, 10), Color::red());
    renderer->EndFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 525) << "the frame is drawn at its own size, origin at its own corner";
    EXPECT_EQ(h, 700);
    EXPECT_EQ(renderer->ReadPixel(2, 2), Color::red());
    // The window's own shape is 1200 / 700, about 1.71, so a limit of 2 leaves it whole.
    renderer->SetMaxAspect(2.0f);  // wider than the window: no bars
    EXPECT_EQ(renderer->FrameRect(), Rect(0, 0, 1200, 700));
}

// The present pass copies the frame into the window texel for texel: a shifted, filtered or
// clipped copy would go unseen by ReadPixels and screenshots, which read the frame itself.
TEST(Window, TheWindowShowsTheFrameTexelForTexelBetweenBlackBars) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    WindowedRenderer opened = OpenRenderer(600, 400);
    ASSERT_TRUE(opened.renderer);
    Renderer* renderer = opened.renderer.get();
    renderer->SetMaxAspect(0.75f);
    const Rect frame = renderer->FrameRect();
    // 400 * 0.75 = 300 wide, leaving two equal bars of 150. The pixel loop below relies on these
    // numbers.
    ASSERT_EQ(frame, Rect(150, 0, 300, 400));
    CameraParams cam;
    // Not black, so a clear that spilled into the bars would be counted there.
    cam.clearColor = Color(0.25f, 0.5f, 0.75f);
    renderer->BeginFrame(cam);
    // A colour ramp along both axes, so every column and row of the frame differs from its neighbours.
    std::vector<Vertex2D> ramp = {{{0, 0}, {0, 0}, Color(0, 0, 0, 1)},
                                  {{300, 0}, {1, 0}, Color(1, 0, 0, 1)},
                                  {{300, 400}, {1, 1}, Color(1, 1, 1, 1)},
                                  {{0, 400}, {0, 1}, Color(0, 1, 0, 1)}};
    std::vector<uint32_t> quad = {0, 1, 2, 0, 2, 3};
    renderer->Draw2DTriangles(ramp, quad);
    // Solid edge columns make a copy that is shifted by one or cut short show up at window columns
    // 150 and 449.
    renderer->Draw2DQuad(Rect(0, 0, 1, 400), Color::red());       // the frame's first column
    renderer->Draw2DQuad(Rect(299, 0, 1, 400), Color::yellow());  // and its last
    renderer->EndFrame();
    std::vector<uint8_t> drawn;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(drawn, w, h));
    ASSERT_EQ(w, 300);
    ASSERT_EQ(h, 400);
    // The swap leaves the back buffer as it was drawn under Mesa's software path.
    std::vector<uint8_t> shown(size_t(600) * 400 * 4);
    // Framebuffer 0 is the window itself, so this reads what was presented and not the renderer's
    // own frame.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 600, 400, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    // Mismatches are counted and checked once, since an expectation per pixel could print up to
    // 240,000 failures.
    int wrong = 0, wrongBars = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            const uint8_t* s = &shown[(size_t(y) * 600 + x) * 4];
            if (x < 150 || x >= 450) {
                wrongBars += s[0] || s[1] || s[2] ? 1 : 0;
                continue;
            }
            // Window column x is frame column x - 150, so 150 maps to 0 and 449 to 299. Rows match
            // one to one because the frame has the window's full height. Alpha is left out of the
            // comparison.
            const uint8_t* d = &drawn[(size_t(y) * 300 + (x - 150)) * 4];
            wrong += s[0] != d[0] || s[1] != d[1] || s[2] != d[2] ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0) << "window pixels that differ from the frame";
    EXPECT_EQ(wrongBars, 0) << "bar pixels that are not black";
}

TEST(Window, FullscreenTogglesOnAndBackToTheWindowItWas) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    WindowOptions options;  // shown: a hidden window is never resized
    options.width = 500;
    options.height = 900;
    std::string error;
    auto window = Window::Create(options, &error);
    ASSERT_TRUE(window) << error;
    // Fullscreen changes go through the display server and take effect later. Six polls 30 ms
    // apart give it about 180 ms to answer and let the window take in the resulting events.
    auto settle = [&] {
        for (int i = 0; i < 6; ++i) {
            window->PollEvents();
            SDL_Delay(30);
        }
    };
    EXPECT_FALSE(window->IsFullscreen());
    ASSERT_TRUE(window->SetFullscreen(true));
    settle();
    EXPECT_TRUE(window->IsFullscreen());
    ASSERT_TRUE(window->SetFullscreen(false));
    settle();
    EXPECT_FALSE(window->IsFullscreen());
    // Leaving fullscreen has to bring back the size from the options, not keep the screen's.
    EXPECT_EQ(window->Width(), 500);
    EXPECT_EQ(window->Height(), 900);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    EXPECT_EQ(window->PollEvents().keysPressed, std::vector<Key>{Key::F11});
}

TEST(Window, MultisampledFramesAreResolvedBeforeTheSwap) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    std::string error;
    auto context = GraphicsContext::CreateForWindow(*window, &error);
    ASSERT_TRUE(context) << error;
    auto renderer = Renderer::Create(*context, &error);
    ASSERT_TRUE(renderer) << error;
    // Set before BeginFrame, so the frame below is drawn with it; the stats check after EndFrame
    // confirms that 4 samples were really used.
    renderer->SetAntiAliasing(4);
    CameraParams cam =
        CameraParams::Perspective(Matrix4x4::LookAt({0, 0, -3}, {}, Vector3::up()), 60,
                                  float(renderer->Width()) / float(renderer->Height()), 0.1f, 10);
    cam.clearColor = Color::black();
    renderer->BeginFrame(cam);
    MaterialParams white;
    // Lighting would shade the quad grey, and grey pixels inside it would be counted as blended
    // edges.
    white.mode = MaterialParams::Unlit;
    // Turned by 20 degrees so its edges cut across pixels; edges along the pixel grid could pass
    // without any partly covered pixel.
    renderer->DrawMesh(renderer->PrimitiveMesh(PrimitiveType::Quad),
                       Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 20), {2, 2, 1}), white);
    renderer->Draw2DQuad(Rect(0, 0, 10, 10), Color::red());
    renderer->EndFrame();
    ASSERT_EQ(renderer->LastFrameStats().samples, 4);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    int blended = 0;
    // Looks at the red channel only: black gives 0, while white and the red 2D quad both give 255,
    // so values from 9 to 246 come from partly covered edge pixels.
    for (size_t i = 0; i < rgba.size(); i += 4) blended += rgba[i] > 8 && rgba[i] < 247 ? 1 : 0;
    EXPECT_GT(blended, 100) << "the quad's edges should blend";
    EXPECT_EQ(renderer->ReadPixel(w / 2, h / 2), Color::white());
    EXPECT_EQ(renderer->ReadPixel(2, 2), Color::red());  // 2D lands on top of the resolved image
}

}  // namespace
}  // namespace engine
