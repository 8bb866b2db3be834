// The main job's picture of a window: what a step counts in it is what the
// saved file holds, pixel for pixel and the right way up, and a part that
// was hidden, that another window lies over, or that shows black, is not
// taken as shown; a picture a step refused is saved under a name that says
// so.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "CWindowPicture.h"

namespace {

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsBlue(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) > 200; }

// A window that fills itself with the colour kept in its user data.
LRESULT CALLBACK Paint(HWND wnd, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        HBRUSH brush = CreateSolidBrush((COLORREF)GetWindowLongPtrA(wnd, GWLP_USERDATA));
        RECT r;
        GetClientRect(wnd, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProcA(wnd, msg, w, l);
}

const char* const kClass = "WindowPictureTestPaint";

HWND Make(HWND parent, int x, int y, int w, int h, COLORREF colour)
{
    HWND wnd = CreateWindowExA(parent ? 0 : WS_EX_TOPMOST, kClass, "",
                               (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, x, y, w, h, parent,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, (LONG_PTR)colour);
    InvalidateRect(wnd, nullptr, TRUE);
    return wnd;
}

void Settle()
{
    for (int i = 0; i < 20; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
        Sleep(25);
    }
}

// A 24-bit BMP file's pixels, row by row from the top left.
bool ReadPicture(const std::string& path, int* width, int* height, std::vector<COLORREF>* pixels)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    bool ok = fread(&file, sizeof file, 1, f) == 1 && fread(&info, sizeof info, 1, f) == 1 &&
              file.bfType == 0x4D42 && info.biBitCount == 24 && info.biHeight > 0;
    if (ok) {
        *width = info.biWidth;
        *height = info.biHeight;
        const size_t stride = ((size_t)*width * 3 + 3) & ~(size_t)3;
        std::vector<unsigned char> bits(stride * *height);
        ok = fseek(f, (long)file.bfOffBits, SEEK_SET) == 0 &&
             fread(bits.data(), 1, bits.size(), f) == bits.size();
        pixels->clear();
        for (int y = 0; ok && y < *height; ++y)
            for (int x = 0; x < *width; ++x) {
                const unsigned char* p = &bits[(size_t)(*height - 1 - y) * stride + x * 3];
                pixels->push_back(RGB(p[2], p[1], p[0]));
            }
    }
    fclose(f);
    return ok;
}

class WindowPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Paint;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
        // A window of two halves: a red part on top, a blue one below.
        frame = Make(nullptr, 300, 200, 200, 120, RGB(255, 255, 255));
        top = Make(frame, 0, 0, 200, 60, RGB(255, 0, 0));
        bottom = Make(frame, 0, 60, 200, 60, RGB(0, 0, 255));
        Settle();
    }
    void TearDown() override
    {
        if (over)
            DestroyWindow(over);
        DestroyWindow(frame);
        Settle();
    }
    HWND frame = nullptr, top = nullptr, bottom = nullptr, over = nullptr;
};

} // namespace

TEST_F(WindowPicture, TheSavedFileHoldsThePixelsThatWereCounted)
{
    CWindowPicture picture;
    ASSERT_TRUE(picture.Take(frame));
    EXPECT_EQ(200 * 60, picture.Count(top, IsRed));
    EXPECT_EQ(0, picture.Count(top, IsBlue));
    EXPECT_EQ(200 * 60, picture.Count(bottom, IsBlue));
    std::string why;
    EXPECT_TRUE(picture.Painted(frame, &why)) << why;
    EXPECT_TRUE(picture.Painted(top, &why)) << why;

    // The window changes after the picture: the file still holds the
    // picture, the right way up.
    SetWindowLongPtrA(top, GWLP_USERDATA, (LONG_PTR)RGB(0, 0, 255));
    InvalidateRect(top, nullptr, TRUE);
    Settle();
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path =
        std::string(temp) + "windowpicture" + std::to_string(GetCurrentProcessId()) + ".bmp";
    ASSERT_TRUE(picture.Save(path.c_str()));
    int w = 0, h = 0;
    std::vector<COLORREF> saved;
    ASSERT_TRUE(ReadPicture(path, &w, &h, &saved));
    DeleteFileA(path.c_str());
    ASSERT_EQ(200, w);
    ASSERT_EQ(120, h);
    int red = 0, blue = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            red += IsRed(saved[(size_t)y * w + x]) && y < 60;
            blue += IsBlue(saved[(size_t)y * w + x]) && y >= 60;
        }
    EXPECT_EQ(200 * 60, red);
    EXPECT_EQ(200 * 60, blue);
}

TEST_F(WindowPicture, APartHiddenUnderAnotherWindowOrBlackIsNotShown)
{
    // A hidden part (another page of the window shows in its place).
    ShowWindow(bottom, SW_HIDE);
    Settle();
    CWindowPicture hidden;
    ASSERT_TRUE(hidden.Take(frame));
    std::string hiddenWhy;
    EXPECT_FALSE(hidden.Painted(bottom, &hiddenWhy));
    EXPECT_NE(std::string::npos, hiddenWhy.find("not shown")) << hiddenWhy;
    EXPECT_TRUE(hidden.Painted(top, &hiddenWhy)) << hiddenWhy;
    ShowWindow(bottom, SW_SHOW);
    Settle();

    // A box over the lower part when the picture is taken.
    over = Make(nullptr, 350, 270, 60, 30, RGB(0, 160, 0));
    Settle();
    CWindowPicture picture;
    ASSERT_TRUE(picture.Take(frame));
    std::string why;
    EXPECT_FALSE(picture.Painted(bottom, &why));
    EXPECT_NE(std::string::npos, why.find("covered")) << why;
    EXPECT_TRUE(picture.Painted(top, &why)) << why;
    EXPECT_FALSE(picture.Painted(frame, &why)) << "the window as a whole is covered too";
    DestroyWindow(over);
    over = nullptr;

    // A part painted black shows nothing; the window as a whole, half of it
    // black, passes where nearly all may be.
    SetWindowLongPtrA(bottom, GWLP_USERDATA, (LONG_PTR)RGB(0, 0, 0));
    InvalidateRect(bottom, nullptr, TRUE);
    Settle();
    ASSERT_TRUE(picture.Take(frame));
    EXPECT_FALSE(picture.Painted(bottom, &why));
    EXPECT_NE(std::string::npos, why.find("black")) << why;
    EXPECT_EQ(100, picture.BlackPercent(bottom));
    EXPECT_EQ(50, picture.BlackPercent(frame));
    EXPECT_TRUE(picture.Painted(frame, &why, 90)) << why;
}

TEST_F(WindowPicture, AWindowPastTheScreensEdgeIsPicturedAsFarAsItShows)
{
    // A maximised window reaches past the screen's edges.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    SetWindowPos(frame, nullptr, screenWidth - 100, -20, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    CWindowPicture picture;
    ASSERT_TRUE(picture.Take(frame));
    EXPECT_EQ(100 * 40, picture.Count(top, IsRed));
    EXPECT_EQ(100 * 60, picture.Count(bottom, IsBlue));
    std::string why;
    EXPECT_TRUE(picture.Painted(frame, &why)) << why;
}

// A picture a step refused is saved under a name of its own beside the
// step's, its extension kept, so that nobody takes it for the real picture.
TEST(WindowPictureNames, ARefusedPictureIsNamedSo)
{
    const std::pair<const char*, const char*> names[] = {
        {"Z:\\shots\\alice-whiteboard.bmp", "Z:\\shots\\alice-whiteboard-refused.bmp"},
        {"/tmp/shots/host.bmp", "/tmp/shots/host-refused.bmp"},
        {"carol-vote.bmp", "carol-vote-refused.bmp"},
        {"C:\\a.b\\picture", "C:\\a.b\\picture-refused"},
        {"C:\\shots\\.bmp", "C:\\shots\\.bmp-refused"},
        {"player", "player-refused"},
    };
    for (const auto& n : names)
        EXPECT_EQ(CWindowPicture::RefusedPath(n.first), n.second) << n.first;
}
