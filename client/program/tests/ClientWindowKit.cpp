#include "ClientWindowKit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace windowkit {

namespace {

struct ChildSearch
{
    int id;
    const char* cls;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND wnd, LPARAM param)
{
    ChildSearch* s = reinterpret_cast<ChildSearch*>(param);
    if (GetDlgCtrlID(wnd) != s->id)
        return TRUE;
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls - 1);
    if (!s->cls || strstr(cls, s->cls))
        s->found.push_back(wnd);
    return TRUE;
}

struct TopSearch
{
    DWORD process;
    const char* cls;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND wnd, LPARAM param)
{
    TopSearch* s = reinterpret_cast<TopSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != s->process || !IsWindowVisible(wnd))
        return TRUE;
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls - 1);
    if (!s->cls || strcmp(cls, s->cls) == 0)
        s->found.push_back(wnd);
    return TRUE;
}

// What the screen shows inside a rectangle (screen coordinates), as far as
// it lies on the screen (a maximised window reaches past its edges, and a
// read past them gives nothing), once top, kept on top meanwhile, was
// redrawn and settleMs passed.
Picture ScreenPicture(HWND top, const RECT& wanted, DWORD settleMs)
{
    Picture picture;
    const RECT screenArea = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT r = {};
    if (!IntersectRect(&r, &wanted, &screenArea)) {
        picture.refused = "the window lies off the screen";
        return picture;
    }
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(settleMs);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w > 0 && h > 0) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        SelectObject(dc, old);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<DWORD> pixels((size_t)w * h);
        if (GetDIBits(dc, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS) == h) {
            picture.width = w;
            picture.height = h;
            picture.pixels.reserve(pixels.size());
            for (DWORD p : pixels)
                picture.pixels.push_back(RGB((p >> 16) & 255, (p >> 8) & 255, p & 255));
        } else {
            picture.refused = "the screen could not be read";
        }
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return picture;
}

} // namespace

std::vector<HWND> Controls(HWND top, int id, const char* cls)
{
    ChildSearch s = {id, cls, {}};
    if (top)
        EnumChildWindows(top, CollectChild, (LPARAM)&s);
    return s.found;
}

HWND Control(HWND top, int id, const char* cls)
{
    std::vector<HWND> all = Controls(top, id, cls);
    return all.empty() ? nullptr : all.front();
}

std::string Text(HWND wnd)
{
    std::vector<char> text(65536);
    SendMessageA(wnd, WM_GETTEXT, text.size() - 1, (LPARAM)text.data());
    return text.data();
}

std::vector<LRESULT> ListData(HWND list)
{
    std::vector<LRESULT> data;
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        data.push_back(SendMessageA(list, LB_GETITEMDATA, i, 0));
    return data;
}

std::vector<HWND> TopWindows(const HalvernProcess& client, const char* cls)
{
    TopSearch s = {client.process.dwProcessId, cls, {}};
    EnumWindows(CollectTop, (LPARAM)&s);
    return s.found;
}

HWND TitledWindow(const HalvernProcess& client, const char* text)
{
    for (HWND wnd : TopWindows(client))
        if (HalvernProcess::WindowText(wnd).find(text) != std::string::npos)
            return wnd;
    return nullptr;
}

bool InstallClient(HalvernProcess& client, const std::string& name, const std::string& version,
                   int serverPort, int filePort, std::string* error)
{
    if (!client.Install(name, error))
        return false;
    client.SetIni("Version", version);
    client.SetIni("ServerPort", std::to_string(serverPort));
    if (filePort != 0)
        client.SetIni("FtpServerPort", std::to_string(filePort));
    return true;
}

std::string BoxText(HWND dialog)
{
    std::string text;
    HWND child = nullptr;
    while ((child = FindWindowExA(dialog, child, "Static", nullptr)) != nullptr)
        text += Text(child) + "\n";
    return text;
}

HWND WaitForBox(HalvernProcess& client, const char* text, DWORD timeoutMs)
{
    HWND box = nullptr;
    WaitUntil(
        [&] {
            for (HWND wnd : TopWindows(client, "#32770"))
                if (BoxText(wnd).find(text) != std::string::npos) {
                    box = wnd;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return box;
}

HWND WaitForDialog(HalvernProcess& client, const char* title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND wnd : TopWindows(client, "#32770"))
                if (HalvernProcess::WindowText(wnd) == title)
                    found = wnd;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

HWND MainWindow(HalvernProcess& client, const std::string& count, DWORD timeoutMs)
{
    HWND frame = nullptr;
    const bool shown = WaitUntil(
        [&] {
            frame = nullptr;
            for (HWND wnd : TopWindows(client))
                if (HalvernProcess::WindowText(wnd).find("Halvern--") == 0) {
                    frame = wnd;
                    break;
                }
            return frame && HalvernProcess::WindowText(frame).find(count) != std::string::npos;
        },
        timeoutMs);
    // A main window whose title never held the text is no answer.
    return shown ? frame : nullptr;
}

std::string Describe(HalvernProcess& client)
{
    std::string text;
    for (HWND wnd : TopWindows(client)) {
        char cls[128] = {};
        GetClassNameA(wnd, cls, sizeof cls - 1);
        text += "window \"" + HalvernProcess::WindowText(wnd) + "\" (" + cls + ")\n";
        HWND child = nullptr;
        while ((child = FindWindowExA(wnd, child, "Static", nullptr)) != nullptr)
            text += "  text \"" + HalvernProcess::WindowText(child) + "\"\n";
    }
    return text + "log:\n" + client.ReadFile("Quillet.log");
}

void Click(HWND button)
{
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 (LPARAM)button);
}

bool ClickControl(HWND top, int id)
{
    HWND button = Control(top, id);
    if (!button)
        return false;
    Click(button);
    return true;
}

bool AnswerQuestion(HWND question, int id, DWORD timeoutMs)
{
    HWND button = GetDlgItem(question, id);
    if (!button || !WaitUntil([&] { return IsWindowEnabled(button) != FALSE; }, timeoutMs))
        return false;
    // Sent, not posted: a question that has gone takes no message.
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(question, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button,
                               SMTO_NORMAL, timeoutMs, &result) != 0;
}

void Command(HWND wnd, int id) { PostMessageA(wnd, WM_COMMAND, id, 0); }

void PressButton(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

LRESULT Rows(HWND listView) { return SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0); }

HWND VotePage(HWND frame)
{
    // the vote page's list of votes
    HWND list = Control(frame, 2119, "SysListView32");
    return list ? GetParent(list) : nullptr;
}

HWND KeyboardOf(HWND top)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool GiveKeyboard(HWND wnd, DWORD timeoutMs)
{
    HWND top = GetAncestor(wnd, GA_ROOT);
    const DWORD own = GetCurrentThreadId(), theirs = GetWindowThreadProcessId(wnd, nullptr);
    return WaitUntil(
        [&] {
            if (!IsWindow(wnd))
                return false;
            if (GetForegroundWindow() != top)
                SetForegroundWindow(top);
            else if (KeyboardOf(top) != wnd && AttachThreadInput(own, theirs, TRUE)) {
                // Sharing the thread's input state for a moment, the focus
                // set here is its own.
                SetFocus(wnd);
                AttachThreadInput(own, theirs, FALSE);
            }
            return GetForegroundWindow() == top && KeyboardOf(top) == wnd;
        },
        timeoutMs);
}

void TypeKeys(const std::string& text)
{
    for (char c : text) {
        const SHORT scan = c == '\n' ? VK_RETURN : VkKeyScanA(c);
        if (scan == -1)
            continue;
        const WORD key = LOBYTE(scan);
        const bool shift = (HIBYTE(scan) & 1) != 0;
        std::vector<INPUT> input;
        auto add = [&](WORD vk, DWORD flags) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = vk;
            in.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
            in.ki.dwFlags = flags;
            input.push_back(in);
        };
        if (shift)
            add(VK_SHIFT, 0);
        add(key, 0);
        add(key, KEYEVENTF_KEYUP);
        if (shift)
            add(VK_SHIFT, KEYEVENTF_KEYUP);
        SendInput((UINT)input.size(), input.data(), sizeof(INPUT));
        // A user's pace: the keys of a word are not one burst.
        Sleep(30);
    }
}

bool Say(HWND frame, const char* line)
{
    enum : int { ID_CHAT_INPUT = 1005, ID_CHAT_SEND = 1006 };
    HWND input = Control(frame, ID_CHAT_INPUT, "Edit"),
         send = Control(frame, ID_CHAT_SEND, "Button");
    if (!input || !send)
        return false;
    SendMessageA(input, WM_SETTEXT, 0, (LPARAM)line);
    Click(send);
    return true;
}

bool Heard(HWND frame, const char* line)
{
    enum : int { ID_CHAT_HISTORY = 1008 };
    HWND history = Control(frame, ID_CHAT_HISTORY);
    return history && Text(history).find(line) != std::string::npos;
}

void ParkCursor()
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

bool PickCommand(HalvernProcess& client, HWND menu, int menuResource, UINT command)
{
    HMODULE program =
        LoadLibraryExA((client.folder + client.program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMENU own = program ? LoadMenuA(program, MAKEINTRESOURCEA(menuResource)) : nullptr;
    HMENU popup = own ? GetSubMenu(own, 0) : nullptr;
    // The items the down key stops at before it (it passes separators over).
    int steps = -1;
    for (int i = 0, items = 0; popup && i < GetMenuItemCount(popup) && steps < 0; ++i) {
        const UINT id = GetSubMenu(popup, i) ? (UINT)-1 : GetMenuItemID(popup, i);
        if (id == command)
            steps = items;
        else if (id != 0)
            ++items;
    }
    if (own)
        DestroyMenu(own);
    if (program)
        FreeLibrary(program);
    if (steps < 0)
        return false;
    for (int i = 0; i <= steps; ++i)
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    return true;
}

void DragIn(HWND wnd, POINT from, POINT to)
{
    const int steps = 6;
    for (int i = 0; i <= steps + 1; ++i) {
        const int k = i > steps ? steps : i;
        POINT p = {from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps};
        POINT screen = p;
        ClientToScreen(wnd, &screen);
        SetCursorPos(screen.x, screen.y);
        const UINT msg = i == 0 ? WM_LBUTTONDOWN : i > steps ? WM_LBUTTONUP : WM_MOUSEMOVE;
        PostMessageA(wnd, msg, i > steps ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
        Sleep(50);
    }
}

bool AnswerFileDialog(HWND dialog, const std::string& path)
{
    // The file name box: an edit of its own, or the edit of a combo box.
    for (int id : {0x47C, 0x480}) {
        std::vector<HWND> boxes = Controls(dialog, id);
        if (boxes.empty())
            continue;
        SendMessageA(boxes.front(), WM_SETTEXT, 0, (LPARAM)path.c_str());
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(dialog, IDOK));
        return true;
    }
    return false;
}

int CountShown(HWND frame, HWND wnd, const std::function<bool(COLORREF)>& match)
{
    RECT r;
    GetWindowRect(wnd, &r);
    return ScreenPicture(frame, r, 300).Count(match);
}

int Picture::Count(const std::function<bool(COLORREF)>& match) const
{
    int count = 0;
    for (COLORREF c : pixels)
        count += match(c) ? 1 : 0;
    return count;
}

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

bool IsPictureGreen(COLORREF c)
{
    return GetRValue(c) < 40 && GetGValue(c) > 130 && GetBValue(c) < 40;
}

HWND BoardOf(HWND frame)
{
    struct Search
    {
        static BOOL CALLBACK Visit(HWND wnd, LPARAM param)
        {
            if (HalvernProcess::WindowText(wnd) != "Whiteboard")
                return TRUE;
            *reinterpret_cast<HWND*>(param) = wnd;
            return FALSE;
        }
    };
    HWND board = nullptr;
    if (frame)
        EnumChildWindows(frame, Search::Visit, (LPARAM)&board);
    return board;
}

HWND FrameOfTabs(HWND frame, int tabsId)
{
    for (HWND tabs : Controls(frame, tabsId))
        if (HWND parent = GetParent(tabs))
            return parent;
    return nullptr;
}

HWND ShownHtmlPage(HWND within)
{
    struct Search
    {
        static BOOL CALLBACK Visit(HWND wnd, LPARAM param)
        {
            char cls[64] = "";
            GetClassNameA(wnd, cls, sizeof cls);
            if (strcmp(cls, "HalvernHtmlPage") != 0 || !IsWindowVisible(wnd))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = wnd;
            return FALSE;
        }
    };
    HWND page = nullptr;
    if (within)
        EnumChildWindows(within, Search::Visit, (LPARAM)&page);
    return page;
}

HWND ShownChild(HWND parent)
{
    for (HWND child = parent ? GetWindow(parent, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            return child;
    return nullptr;
}

HWND ShownPage(HWND board)
{
    // The board's views: one page window per open document, the shown one
    // visible.
    enum : int { ID_WB_VIEWS = 129 };
    return ShownChild(board ? GetDlgItem(board, ID_WB_VIEWS) : nullptr);
}

bool WritePicture(const std::string& path, int width, int height, COLORREF colour)
{
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * height;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bits(info.biSizeImage, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bits[y * stride + x * 3] = (char)GetBValue(colour);
            bits[y * stride + x * 3 + 1] = (char)GetGValue(colour);
            bits[y * stride + x * 3 + 2] = (char)GetRValue(colour);
        }
    std::string content(reinterpret_cast<const char*>(&file), sizeof file);
    content.append(reinterpret_cast<const char*>(&info), sizeof info);
    return WriteWholeFile(path, content + bits);
}

bool WriteWholeFile(const std::string& path, const std::string& content)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    const bool ok =
        WriteFile(h, content.data(), (DWORD)content.size(), &put, nullptr) && put == content.size();
    CloseHandle(h);
    return ok;
}

HWND RenderIn(HWND window)
{
    HWND child = nullptr;
    while ((child = FindWindowExA(window, child, "#32770", nullptr)) != nullptr)
        if (IsWindowVisible(child))
            return child;
    return nullptr;
}

int ReadFrameNumber(HWND top, HWND render)
{
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    RECT r;
    GetWindowRect(render, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int value = -1;
    if (w >= 32 && h >= 30) {
        HDC screen = GetDC(nullptr);
        // The band is 16 rows of the camera's 240: sample its middle row.
        const int y = r.top + h * 8 / 240;
        value = 0;
        for (int cell = 0; cell < 16; ++cell) {
            const COLORREF c = GetPixel(screen, r.left + (2 * cell + 1) * w / 32, y);
            const int luma = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            value = value << 1 | (luma >= 128 ? 1 : 0);
        }
        ReleaseDC(nullptr, screen);
    }
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return value;
}

RemoteRecord::RemoteRecord(HWND wnd, size_t size) : m_size(size)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_process)
        m_at = static_cast<char*>(
            VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
}

RemoteRecord::~RemoteRecord()
{
    if (m_at)
        VirtualFreeEx(m_process, m_at, 0, MEM_RELEASE);
    if (m_process)
        CloseHandle(m_process);
}

bool RemoteRecord::Write(const void* data, size_t size, size_t offset)
{
    SIZE_T put = 0;
    return m_at && offset + size <= m_size &&
           WriteProcessMemory(m_process, m_at + offset, data, size, &put) && put == size;
}

bool RemoteRecord::Read(void* data, size_t size, size_t offset)
{
    SIZE_T got = 0;
    return m_at && offset + size <= m_size &&
           ReadProcessMemory(m_process, m_at + offset, data, size, &got) && got == size;
}

std::string ListText(HWND list, int row, int column)
{
    RemoteRecord remote(list, sizeof(LVITEMA) + 260);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = remote.At() + sizeof(LVITEMA);
    item.cchTextMax = 259;
    char text[260] = {};
    if (!remote.Write(&item, sizeof item) || !remote.Write(text, sizeof text, sizeof item))
        return "<unreadable>";
    SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM)remote.At());
    if (!remote.Read(text, sizeof text - 1, sizeof item))
        return "<unreadable>";
    return text;
}

std::string ColumnTitle(HWND list, int column)
{
    RemoteRecord remote(list, sizeof(LVCOLUMNA) + 260);
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT;
    col.pszText = remote.At() + sizeof(LVCOLUMNA);
    col.cchTextMax = 259;
    char text[260] = {};
    if (!remote.Write(&col, sizeof col) || !remote.Write(text, sizeof text, sizeof col) ||
        !SendMessageA(list, LVM_GETCOLUMNA, column, (LPARAM)remote.At()) ||
        !remote.Read(text, sizeof text - 1, sizeof col))
        return "<unreadable>";
    return text;
}

bool ClickTab(HWND tabs, int index)
{
    RemoteRecord remote(tabs, sizeof(RECT));
    RECT r = {};
    if (!SendMessageA(tabs, TCM_GETITEMRECT, index, (LPARAM)remote.At()) ||
        !remote.Read(&r, sizeof r))
        return false;
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tabs, WM_LBUTTONUP, 0, at);
    return true;
}

int Picture::Count(const RECT& within, const std::function<bool(COLORREF)>& match) const
{
    int count = 0;
    for (int y = std::max(0, (int)within.top); y < std::min(height, (int)within.bottom); ++y)
        for (int x = std::max(0, (int)within.left); x < std::min(width, (int)within.right); ++x)
            count += match(At(x, y)) ? 1 : 0;
    return count;
}

bool Picture::Save(const std::string& name) const
{
    if (Empty())
        return false;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const int stride = (width * 3 + 3) & ~3;
    info.biSizeImage = stride * height;
    std::string bits(info.biSizeImage, '\0');
    // Bottom row first.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = At(x, height - 1 - y);
            char* p = &bits[(size_t)y * stride + (size_t)x * 3];
            p[0] = (char)GetBValue(c);
            p[1] = (char)GetGValue(c);
            p[2] = (char)GetRValue(c);
        }
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string content(reinterpret_cast<const char*>(&file), sizeof file);
    content.append(reinterpret_cast<const char*>(&info), sizeof info);
    const std::string folder = HalvernProcess::BinFolder() + "..\\screenshots\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return WriteWholeFile(folder + name + ".bmp", content + bits);
}

Picture TakePicture(HWND top, HWND wnd)
{
    RECT r;
    GetWindowRect(wnd, &r);
    Picture picture = ScreenPicture(top, r, 500);
    // A window with its frame never shows one colour all over: such a
    // picture shows something else (the screen was not read, or the
    // window was not drawn).
    if (!picture.Empty() && picture.Count([&](COLORREF c) {
            return c == picture.pixels.front();
        }) == (int)picture.pixels.size()) {
        const COLORREF c = picture.pixels.front();
        char colour[32];
        snprintf(colour, sizeof colour, "RGB(%d, %d, %d)", GetRValue(c), GetGValue(c),
                 GetBValue(c));
        Picture refused;
        refused.refused = std::string("every pixel of the picture is ") + colour +
                          ": it does not show the window";
        return refused;
    }
    return picture;
}

Picture TakeClientPicture(HWND top, HWND wnd)
{
    RECT r;
    GetClientRect(wnd, &r);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return ScreenPicture(top, r, 300);
}

Picture SavePicture(HWND top, HWND wnd, const std::string& name)
{
    Picture picture = TakePicture(top, wnd);
    if (picture.Empty())
        return picture;
    if (!picture.Save(name)) {
        Picture unsaved;
        unsaved.refused = name + ".bmp could not be written";
        return unsaved;
    }
    return picture;
}

} // namespace windowkit
