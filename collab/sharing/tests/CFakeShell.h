#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "afxwin.h"

#include "RCShareBlock.h"

// The sharing program's part, played in the test's own thread: it opens the
// block named on its command line, writes its two windows, takes each
// command and answers with a status when the test says so.
class CFakeShell
{
public:
    ~CFakeShell() { Close(); }

    bool Open(const std::string& commandLine)
    {
        const size_t space = commandLine.rfind(' ');
        if (space == std::string::npos)
            return false;
        name = commandLine.substr(space + 1);
        mapping = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
        if (!mapping)
            return false;
        block.Attach(::MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, RC_SHARE_MAPPING_SIZE));
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandle(NULL);
            wc.lpszClassName = "FakeShellMessages";
            ::RegisterClassA(&wc);
            wc.lpfnWndProc = ViewProc;
            wc.lpszClassName = "FakeShellView";
            wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
            ::RegisterClassA(&wc);
            registered = true;
        }
        messages =
            ::CreateWindowA("FakeShellMessages", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
        ::SetWindowLongPtrA(messages, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        view = ::CreateWindowA("FakeShellView", "view", WS_OVERLAPPEDWINDOW, 600, 400, 200, 150,
                               NULL, NULL, NULL, NULL);
        ::SetWindowLongPtrA(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        block.SetU32(RC_OFF_MESSAGE_WINDOW,
                     static_cast<uint32_t>(reinterpret_cast<uintptr_t>(messages)));
        block.SetU32(RC_OFF_VIEW_WINDOW, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(view)));
        return block.IsMapped() && messages && view;
    }

    void Close()
    {
        if (messages)
            ::DestroyWindow(messages);
        if (view && ::IsWindow(view))
            ::DestroyWindow(view);
        messages = view = NULL;
        if (block.IsMapped())
            ::UnmapViewOfFile(block.Data());
        block.Attach(nullptr);
        if (mapping)
            ::CloseHandle(mapping);
        mapping = NULL;
    }

    void Status(uint32_t status)
    {
        block.SetU32(RC_OFF_STATUS, status);
        ::PostMessage(
            reinterpret_cast<HWND>(static_cast<uintptr_t>(block.U32(RC_OFF_OWNER_WINDOW))),
            WM_RC_NOTIFY, 0, 0);
        CTestKit::PumpPending();
    }

    uint32_t Last() const { return commands.empty() ? 0 : commands.back(); }

    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_RC_NOTIFY) {
            auto* self = reinterpret_cast<CFakeShell*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
            if (self) {
                const uint32_t command = self->block.TakeCommand();
                if (command)
                    self->commands.push_back(command);
            }
            return 0;
        }
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }
    static LRESULT CALLBACK ViewProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CFakeShell*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (self && self->onViewInput &&
            (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE ||
             msg == WM_KEYDOWN || msg == WM_KEYUP))
            self->onViewInput(msg);
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    }

    std::function<void(UINT)> onViewInput;
    std::string name;
    HANDLE mapping = NULL;
    CRCShareBlock block;
    HWND messages = NULL;
    HWND view = NULL;
    std::vector<uint32_t> commands;
};
