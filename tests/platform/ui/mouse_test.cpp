// Mouse messages of registered-class windows: positions and key flags, double
// clicks only for CS_DBLCLKS classes, and moves only inside the client area.
#include <gtest/gtest.h>

#include "window_fixture.h"

using namespace plat;

namespace {

class Mouse : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // doubles_ of kTestClass gets double clicks and plain_ of kPlainClass does not, as the
        // tests below show; the two sit side by side, each 150 wide.
        doubles_ = Child(kTestClass, "", 0, 10, 10, 150, 100);
        plain_ = Child(kPlainClass, "", 0, 200, 10, 150, 100);
        // Pumping and clearing drop the creation messages, so counts start at zero in each test.
        PumpMessages();
        ClearSeen();
    }
    void DoubleClick(Hwnd hwnd, int x, int y) {
        // Down, up, double-click, up: the third event arrives as WM_LBUTTONDBLCLK only for a
        // CS_DBLCLKS class, and the other class gets a second WM_LBUTTONDOWN.
        SimulateMouse(hwnd, WM_LBUTTONDOWN, x, y, 0);
        SimulateMouse(hwnd, WM_LBUTTONUP, x, y, 0);
        SimulateMouse(hwnd, WM_LBUTTONDBLCLK, x, y, 0);
        SimulateMouse(hwnd, WM_LBUTTONUP, x, y, 0);
        PumpMessages();
    }
    Hwnd doubles_ = nullptr;
    Hwnd plain_ = nullptr;
};

TEST_F(Mouse, APressCarriesTheClientPositionAndTheKeyFlags) {
    SimulateMouse(doubles_, WM_LBUTTONDOWN, 37, 58, MK_SHIFT);
    SimulateMouse(doubles_, WM_LBUTTONUP, 37, 58, MK_SHIFT);
    SimulateMouse(doubles_, WM_RBUTTONDOWN, 5, 6, 0);
    PumpMessages();
    std::vector<Msg> downs = Seen(doubles_, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // lParam holds the client x in its low word and y in its high word.
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(downs[0].lParam)), 37);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(downs[0].lParam)), 58);
    // A press adds its own button to the key flags, while the release carries only Shift because
    // the left button is then up.
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON | MK_SHIFT);
    ASSERT_EQ(Count(doubles_, WM_LBUTTONUP), 1);
    EXPECT_EQ(Seen(doubles_, WM_LBUTTONUP)[0].wParam, MK_SHIFT);
    ASSERT_EQ(Count(doubles_, WM_RBUTTONDOWN), 1);
    EXPECT_EQ(Seen(doubles_, WM_RBUTTONDOWN)[0].wParam, MK_RBUTTON);
}

TEST_F(Mouse, AQuickSecondPressIsADoubleClickOnlyForDoubleClickClasses) {
    DoubleClick(doubles_, 20, 20);
    DoubleClick(plain_, 20, 20);
    EXPECT_EQ(Count(doubles_, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(doubles_, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(Count(doubles_, WM_LBUTTONUP), 2);
    EXPECT_EQ(Count(plain_, WM_LBUTTONDOWN), 2) << "a second press instead";
    EXPECT_EQ(Count(plain_, WM_LBUTTONDBLCLK), 0);
}

TEST_F(Mouse, MovesArriveOnlyInsideTheClientAreaAlsoWithoutAButton) {
    SimulateMouse(doubles_, WM_MOUSEMOVE, 30, 30, 0);
    PumpMessages();
    ASSERT_EQ(Count(doubles_, WM_MOUSEMOVE), 1);
    EXPECT_EQ(Seen(doubles_, WM_MOUSEMOVE)[0].wParam, 0u);
    // A drag out of the window: the moves outside are not this window's.
    ClearSeen();
    SimulateMouse(doubles_, WM_LBUTTONDOWN, 140, 50, 0);
    SimulateMouse(doubles_, WM_MOUSEMOVE, 145, 50, MK_LBUTTON);
    // Pumping after each move keeps the moves from merging, since a waiting move is replaced by a
    // newer one.
    PumpMessages();
    // x 170 lies past the 150-wide window, so this move is not delivered to it.
    SimulateMouse(doubles_, WM_MOUSEMOVE, 170, 50, MK_LBUTTON);
    PumpMessages();
    SimulateMouse(doubles_, WM_MOUSEMOVE, 148, 60, MK_LBUTTON);
    PumpMessages();
    std::vector<Msg> moves = Seen(doubles_, WM_MOUSEMOVE);
    // The pointer first moved to where it was pressed, then dragged.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(moves[0].lParam)), 140);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(moves[1].lParam)), 145);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(moves[2].lParam)), 148);
    EXPECT_EQ(moves[2].wParam, MK_LBUTTON);
    EXPECT_EQ(Count(plain_, WM_MOUSEMOVE), 0);
    SimulateMouse(doubles_, WM_LBUTTONUP, 148, 60, 0);
    PumpMessages();
}

TEST_F(Mouse, AWaitingMoveIsReplacedByTheNewerOne) {
    SimulateMouse(doubles_, WM_MOUSEMOVE, 10, 10, 0);
    SimulateMouse(doubles_, WM_MOUSEMOVE, 20, 10, 0);
    SimulateMouse(doubles_, WM_MOUSEMOVE, 30, 10, 0);
    Msg msg{};
    // Peeking without removing leaves the moves queued, so the count shows what waits: one move,
    // the last of the three.
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(CountQueuedMessages(doubles_, WM_MOUSEMOVE), 1);
    PumpMessages();
    ASSERT_EQ(Count(doubles_, WM_MOUSEMOVE), 1);
    // Only the newest position, x 30, is delivered.
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(Seen(doubles_, WM_MOUSEMOVE)[0].lParam)), 30);
}

TEST_F(Mouse, ThePointerPositionIsInScreenCoordinates) {
    SetCursorPos(123, 45);
    Point p{};
    ASSERT_EQ(GetCursorPos(&p), 1);
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
    Point client{123, 45};
    ScreenToClient(doubles_, &client);
    Point back = client;
    // Converting to client coordinates and back gives the same screen point.
    ClientToScreen(doubles_, &back);
    EXPECT_EQ(back.x, 123);
    EXPECT_EQ(back.y, 45);
}

}  // namespace
