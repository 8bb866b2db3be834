#pragma once
// Driving installed clients from the test process: their windows found by
// process, control id, class or title; texts read and typed; buttons and
// commands posted; file dialogs answered; the screen read back. Every wait
// is bounded by the caller's time.
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "HalvernProcess.h"

namespace windowkit {

// Calls pred every 200 ms until it holds or the time runs out.
template <class Pred>
bool WaitUntil(Pred pred, DWORD timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        Sleep(200);
    }
    return true;
}

// Every descendant of top with the control id (and a class containing cls).
std::vector<HWND> Controls(HWND top, int id, const char* cls = nullptr);
// The first of them, or null.
HWND Control(HWND top, int id, const char* cls = nullptr);

// A window's whole text, read across processes.
std::string Text(HWND wnd);

// The item data of each row of a list box.
std::vector<LRESULT> ListData(HWND list);

// The visible top-level windows of the client, optionally only those whose
// class is cls.
std::vector<HWND> TopWindows(const HalvernProcess& client, const char* cls = nullptr);

// The client's visible top-level window whose title holds text, or null.
HWND TitledWindow(const HalvernProcess& client, const char* text);

// Installs the client into a folder of its own named after name and points
// its settings at the stand-in server (and its file store, when filePort is
// not 0); false with the reason in error when the install failed.
bool InstallClient(HalvernProcess& client, const std::string& name, const std::string& version,
                   int serverPort, int filePort, std::string* error);

// The texts of a dialog's static controls, one a line (what a message box
// says).
std::string BoxText(HWND dialog);
// The client's visible dialog box whose static texts hold text; null when
// none showed within the time.
HWND WaitForBox(HalvernProcess& client, const char* text, DWORD timeoutMs);

// The client's dialog whose title is exactly title, once it shows; null
// when none did within the time.
HWND WaitForDialog(HalvernProcess& client, const char* title, DWORD timeoutMs);

// The client's main window once its title holds count (e.g. the number of
// participants); null when it did not within the time.
HWND MainWindow(HalvernProcess& client, const std::string& count, DWORD timeoutMs);

// The client's visible windows with their static texts, and its log: for a
// failure's message.
std::string Describe(HalvernProcess& client);

// A button's click as its parent receives it (posted: a button that opens a
// modal box does not hold up the test).
void Click(HWND button);
// The click of the button with the id inside top; false when there is none.
bool ClickControl(HWND top, int id);
// A question a peer raised answered with its button id, as a user does once
// the button takes clicks (the question arms its buttons a moment after it
// shows); false when it did not within the time, or when the question was
// gone before the click reached it (it answers itself after its seconds,
// which a very busy machine can let pass first).
bool AnswerQuestion(HWND question, int id, DWORD timeoutMs = 30000);
// A command posted to a window, as a menu item sends it.
void Command(HWND wnd, int id);
// The click of a dialog's button as the dialog receives it (posted).
void PressButton(HWND dialog, int id);

// The rows of a list view.
LRESULT Rows(HWND listView);
// The vote page of a main window (the parent of its vote list), or null.
HWND VotePage(HWND frame);

// The window that has the keyboard in the thread of a top-level window
// (null: none there).
HWND KeyboardOf(HWND top);
// Gives a window of another process the keyboard as a user's click would:
// its top-level window becomes the foreground one and the window the focus
// of its thread; false when that did not hold within the time.
bool GiveKeyboard(HWND wnd, DWORD timeoutMs);
// Real keystrokes, as a user types them: they go to whatever has the
// keyboard. Letters, digits, spaces and punctuation of the keyboard; '\n'
// is Enter.
void TypeKeys(const std::string& text);

// Types a line into a client's chat pane and sends it; Heard: the line
// shows in the chat history.
bool Say(HWND frame, const char* line);
bool Heard(HWND frame, const char* line);

// Moves the pointer to the screen's bottom-right corner, off every window a
// test opens: a popup that opens under the pointer would otherwise take the
// item under it as the first one the keys move from.
void ParkCursor();

// Picks the item of the client's open popup menu (menu: its window) that
// carries the command, with the keys a user would press: down to it, then
// Enter. Where the item lies is read from the popup as the client's program
// file holds it (menu resource, its first popup): false when the command is
// not there. The popup must have opened with the pointer parked away from it
// (ParkCursor).
bool PickCommand(HalvernProcess& client, HWND menu, int menuResource, UINT command);

// A press, moves and a release of the left button along a line of a
// window, the cursor moved along with them.
void DragIn(HWND wnd, POINT from, POINT to);

// The file name box of a file dialog typed in, then OK; false when the
// dialog has no such box.
bool AnswerFileDialog(HWND dialog, const std::string& path);

// The pixels of a window as the screen shows them that match, with frame
// (its top-level window) kept on top while they are read.
int CountShown(HWND frame, HWND wnd, const std::function<bool(COLORREF)>& match);
bool IsRed(COLORREF c);
// The green of the pictures WritePicture makes with RGB(0, 160, 0).
bool IsPictureGreen(COLORREF c);

// The whiteboard page of a main window, and the page window of the
// document the board shows; null when there is none.
HWND BoardOf(HWND frame);
HWND ShownPage(HWND board);
// The first visible child window of parent; null when none is.
HWND ShownChild(HWND parent);

// The frame of a main window that holds the tab strip of the given id (the
// co-browsing frame, the presentation board), and the HTML page window such
// a frame shows; null when there is none.
HWND FrameOfTabs(HWND frame, int tabsId);
HWND ShownHtmlPage(HWND within);

// A 24-bit picture file of one colour; false when it could not be written.
bool WritePicture(const std::string& path, int width, int height, COLORREF colour);

// Writes content to a new file; false when it could not be written.
bool WriteWholeFile(const std::string& path, const std::string& content);

// A video window's render window: its shown child dialog (null: none).
HWND RenderIn(HWND window);
// The frame number in the band of black and white cells along the top of
// the stand-in camera's picture in render, read off the screen with top
// kept on top; -1 when unreadable.
int ReadFrameNumber(HWND top, HWND render);

// A record in another process's memory, for a message whose lParam points
// into that process: the record (and room behind it) is made there.
class RemoteRecord
{
public:
    RemoteRecord(HWND wnd, size_t size);
    ~RemoteRecord();
    RemoteRecord(const RemoteRecord&) = delete;
    RemoteRecord& operator=(const RemoteRecord&) = delete;
    char* At() const { return m_at; }
    bool Write(const void* data, size_t size, size_t offset = 0);
    bool Read(void* data, size_t size, size_t offset = 0);

private:
    HANDLE m_process = nullptr;
    char* m_at = nullptr;
    size_t m_size;
};

// The text of a list view's cell, and of a column's title, in another
// process ("<unreadable>" when it cannot be read).
std::string ListText(HWND list, int row, int column);
std::string ColumnTitle(HWND list, int column);

// A click on a tab of another process's tab control; false when the tab
// has no place.
bool ClickTab(HWND tabs, int index);

// What the screen shows of a window at one moment, with top kept on top
// while it is read: judged and saved alike.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels; // row by row from the top
    // Why an empty picture has no pixels (for the failure's message).
    std::string refused;

    bool Empty() const { return pixels.empty(); }
    COLORREF At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    // The pixels that match, in the whole picture or inside a rectangle.
    int Count(const std::function<bool(COLORREF)>& match) const;
    int Count(const RECT& within, const std::function<bool(COLORREF)>& match) const;
    // Written as build/screenshots/<name>.bmp for a person to look at.
    bool Save(const std::string& name) const;
};
// The window with its frame, as far as it lies on the screen; empty, with
// the reason, when the screen could not be read or shows one colour there.
Picture TakePicture(HWND top, HWND wnd);
// The same of the window's client area alone.
Picture TakeClientPicture(HWND top, HWND wnd);
// A picture taken and saved, for the test to judge the very picture a
// person sees; empty when it could not be read or written.
Picture SavePicture(HWND top, HWND wnd, const std::string& name);

} // namespace windowkit
