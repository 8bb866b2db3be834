// The fixture's helpers: the engine factory and loading a page while a window answers.
#include "HtmlEngineFixture.h"

namespace {
// Messages the test's loop answered (a window's messages while a page loads).
int g_answered = 0;
LRESULT CALLBACK EchoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_APP) {
        ++g_answered;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}
} // namespace

CHtmlEngine* BuiltIn(CHtmlView* view) { return CNetsurfEngine::Factory(view); }

bool HtmlEngine::OpenAnswering(CRecordingView* view, const std::string& url, int* answered,
                               DWORD ms)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = EchoProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "HtmlTestEcho";
    RegisterClassA(&wc);
    HWND echo =
        CreateWindowA("HtmlTestEcho", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    g_answered = 0;
    int sent = 0;
    view->Navigate2(url.c_str());
    const bool done = CTestKit::PumpUntil(
        [&] {
            if (g_answered == sent && PostMessageA(echo, WM_APP, 0, 0))
                ++sent;
            return view->Completed(url) && !view->GetBusy();
        },
        ms);
    *answered = g_answered;
    DestroyWindow(echo);
    return done;
}
