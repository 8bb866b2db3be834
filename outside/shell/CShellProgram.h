#pragma once
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CInjectedPointer.h"
#include "CLogFile.h"
#include "RCShareBlock.h"

// The screen-sharing program: opens the block the client made, creates its
// message window and its view window, and carries out the client's
// commands. A sharer sends pictures of the chosen window (or the whole
// screen) to the server's application port; a viewer shows the pictures it
// gets there and, while it may control, sends its mouse and key input back.
class CShellProgram
{
public:
    enum : UINT {
        WM_PICTURE = WM_APP + 1,  // a new picture arrived
        WM_INPUT_IN = WM_APP + 2, // input for the shared screen (lParam: SCREEN_INPUT*)
        WM_LINK_LOST = WM_APP + 3,
        WM_CONTROL_IN = WM_APP + 4, // wParam: viewer id; lParam: 1 granted, 0 taken back
    };
    enum : UINT { TIMER_SEND = 1, TIMER_OWNER = 2 };
    enum : UINT { SEND_INTERVAL_MS = 300, OWNER_CHECK_MS = 1000 };
    // Carried by every input this program injects on the shared screen.
    // Where the controller's view of that screen lies on the same display
    // (both participants at one computer), the injected pointer passes over
    // the view; the view sends nothing that carries the mark, nor a move to
    // the point last injected (see CInjectedPointer), or its own answer
    // would steer the pointer away, step by step, to the view's edge.
    static const ULONG_PTR INJECTED_MARK = RC_INJECTED_MARK;

    CShellProgram();
    ~CShellProgram();

    bool Open(const char* blockName);
    int Run();

private:
    static LRESULT CALLBACK MessageProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK ViewProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnView(HWND, UINT, WPARAM, LPARAM);

    void OnCommand(uint32_t command);
    void Report(uint32_t status, const char* error = nullptr);
    bool Connect(uint8_t role);
    void Disconnect();
    void ReadLoop(SOCKET s);
    void SendPicture();
    bool Capture(std::vector<uint32_t>& pixels, RECT& area);
    void Inject(const uint8_t* input);
    void ForwardInput(UINT message, LPARAM lParam, WPARAM key);
    // True (and counted) for a message made by input a sharing program
    // injected on this display: it carries the mark, or it is a pointer
    // move to the very point such a program last put the pointer at.
    bool IsInjectedEcho(UINT message, LPARAM lParam);
    // The view at the size of the view window's client area.
    void Paint(HDC dc, const RECT& client);
    // Draws the view into the view mapping, where the client's page shows
    // it, and tells the client.
    void DrawView();
    // Where the picture lies in the view, by the display fields of the block.
    RECT PictureRect(int width, int height);

    // The developer log: "Shell-<block>.log" in the temporary folder.
    CLogFile m_log;
    std::string m_blockName;
    HANDLE m_mapping = NULL;
    CRCShareBlock m_block;
    // The view's picture for the client's page, and the bitmap over it.
    HANDLE m_viewMapping = NULL;
    HBITMAP m_viewBitmap = NULL;
    int m_viewBitmapWidth = 0;
    int m_viewBitmapHeight = 0;
    HWND m_messages = NULL;
    HWND m_view = NULL;

    enum State { IDLE, SHARING, VIEWING } m_state = IDLE;
    bool m_control = false;
    SOCKET m_socket = INVALID_SOCKET;
    std::thread m_reader;
    std::atomic<bool> m_stopReading{false};
    // While viewing: the participant whose pictures are shown (the block
    // names him when the view starts); pictures of anybody else are not.
    uint32_t m_watched = 0;
    std::atomic<unsigned> m_picturesRefused{0};
    std::mutex m_sendLock;
    RECT m_captured = {};
    // While sharing: the viewers the server says hold control of this
    // screen, and the one participant the client accepted (0: a broadcast,
    // whose grants the client keeps in the block).
    std::vector<uint32_t> m_grantees;
    uint32_t m_acceptedController = 0;
    unsigned m_inputsRefused = 0;
    unsigned m_echoesIgnored = 0;
    CInjectedPointer m_injectedPointer;

    std::mutex m_pictureLock;
    std::vector<uint32_t> m_picture;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};
