#include "ClientFixture.h"

#include "engine/input/Input.h"

#include <SDL2/SDL.h>

using namespace engine;
using client_test::ClientFixture;

namespace {

// Fingers on a desktop touch screen, as SDL reports them: each one its own pointer.
class WindowTouchTest : public ClientFixture {
protected:
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    void Frame()
    {
        GameWindow().PumpEvents();
        Input::BeginFrame();
    }
};

TEST_F(WindowTouchTest, EveryFingerIsAPointerAndALiftedOneFreesItsPointer)
{
    Input::Reset();
    Finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 22, 0.75f, 0.5f);
    Frame();
    ASSERT_TRUE(Input::PointerPressed(0) && Input::PointerPressed(1));
    EXPECT_LT(Input::PointerPosition(0).x, Input::PointerPosition(1).x);

    Finger(SDL_FINGERMOTION, 22, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 11, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::PointerReleased(0));
    EXPECT_TRUE(Input::PointerHeld(1));
    EXPECT_GT(Input::PointerPosition(1).y, Input::PointerPosition(0).y) << "up the window is up the drawable";

    // A new finger takes the free pointer 0; the window losing the focus lets go of both.
    Finger(SDL_FINGERDOWN, 33, 0.1f, 0.9f);
    Frame();
    EXPECT_TRUE(Input::PointerPressed(0));
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focusLost);
    Frame();
    EXPECT_FALSE(Input::PointerHeld(0) || Input::PointerHeld(1));
    Input::Reset();
}

} // namespace
