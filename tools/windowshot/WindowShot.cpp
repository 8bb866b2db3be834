// WindowShot: starts a program and waits (bounded) until a visible top-level
// window of that process carries a text in its title, then saves a picture
// of the window as a 24-bit BMP file and prints the title. The program keeps
// running; with -close the window is asked to close afterwards.
//
//   WindowShot.exe -out <file.bmp> -title <text> [-wait <seconds>] [-settle <ms>] [-close]
//                  [-shown <text> <file>] [-after <id>] [-click <id>]... [-ready <file>]
//                  [-when <file>] [-board <file.bmp> [-board-when <file>]... [-draw <file>]
//                  [-drawn <file>]] [-vote <file.bmp> ...] [-browse <file.bmp>
//                  [-browse-when <file>]... [-browse-open <address> <file> |
//                  -browse-wait <file>]]
//                  [-record <file> <seconds>] [-drawing <id>] -- <program> [arguments...]
//
// -shown: as soon as a window of the program shows the other text in its
// title (say, the program's name), the file is created (empty), so that a
// script can wait for the window before it goes on.
// -click: once the title shows, the button with that control id somewhere in
// the window is clicked (as a user's click tells its parent), after (-after)
// a control with the other id has shown enabled there; -ready: then
// the file is created; -when: the picture waits (within the same time limit)
// until that file exists, so that a script can let the meeting go on first.
// -board: after the picture, the window's whiteboard page is shown and, once
// it shows a thick red line and a blue filled ellipse (read back off the
// screen, within two minutes), a second picture of the window is saved to
// that file; a line starting "whiteboard:" says what the page showed.
// -board-when: the whiteboard step waits until each such file exists (say,
// the other clients' pictures, so that none is taken while the board changes).
// -draw: this client takes the meeting control and draws those shapes on
// its board first, then creates the file; -drawn: the board is read once
// that file exists (another client's -draw).
// -vote: after the whiteboard step, the window's vote page is shown and, once
// it shows the vote with the items given by -vote-item (within two
// minutes), a third picture is saved to that file; a line starting "vote:"
// says what the page showed. -vote-start: this client first takes the
// meeting control through its menu (giving it up first when held) and
// starts that vote, titled -vote-title, then creates the file; -vote-wait:
// the page is read once that file exists (another client's -vote-start).
// -vote-when: the vote step waits until each such file exists (the other
// clients' whiteboard pictures: the start of a vote changes what their
// pages show).
// -browse: after the vote step, the window's co-browsing page is shown and,
// once its view shows the meeting page (a red picture of 200x120 and a blue
// heading, read back off the screen, within two minutes), a fourth picture
// is saved to that file; a line starting "browse:" says what the view
// showed. -browse-open: this client (the meeting control's holder, who
// leads the pages) first types the address into the page's address field
// and goes there, and creates the file once its own view shows the page;
// -browse-wait: the view is read once that file exists. -browse-when: the
// co-browsing step waits until each such file exists (the other clients'
// vote pictures: the leader's page shows on every client).
//
// -record: last, the window's record command (the menu's) starts a recording
// into that file, answering the save box, and after the seconds stops it;
// a line starting "recording:" says what became of the file.
// -drawing: before the first picture, the window's control with that id
// (say, the player's board replaying a recording) must show the thick red
// line and the blue filled ellipse (read back off the screen, within two
// minutes); a line starting "drawing:" says what it showed.
//
// Every picture is judged itself: what a step says it showed is read off
// the very pixels it saves, which must show the window (or its page)
// painted, with no other window over it.
//
// Exit code 0: saved; 1: bad arguments; 2: the program did not start;
// 3: no such window in time; 4: the picture could not be written; 5: the
// whiteboard (or with -drawing, the window) did not show the drawing; 6: the
// vote did not show; 7: the co-browsing page did not show the meeting page;
// 8: no picture showed the window painted (black, or covered by another
// window).
#include "CBrowseDriver.h"
#include "CVoteDriver.h"
#include "CWhiteboardDriver.h"
#include "CWindowPicture.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Search
{
    DWORD process;
    const char* text;
    HWND found;
    char title[512];
};

BOOL CALLBACK Visit(HWND wnd, LPARAM param)
{
    Search* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    if (pid != s->process || !::IsWindowVisible(wnd) || ::GetWindow(wnd, GW_OWNER))
        return TRUE;
    char title[512] = {};
    ::GetWindowTextA(wnd, title, sizeof title - 1);
    if (!strstr(title, s->text))
        return TRUE;
    s->found = wnd;
    strcpy(s->title, title);
    return FALSE;
}

BOOL CALLBACK Describe(HWND wnd, LPARAM param)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    if (pid != (DWORD)param || !::IsWindowVisible(wnd))
        return TRUE;
    char title[512] = {}, cls[128] = {};
    ::GetWindowTextA(wnd, title, sizeof title - 1);
    ::GetClassNameA(wnd, cls, sizeof cls - 1);
    fprintf(stderr, "WindowShot:   window \"%s\" (%s)\n", title, cls);
    // A box shows its text in a static child.
    HWND child = nullptr;
    while ((child = ::FindWindowExA(wnd, child, "Static", nullptr)) != nullptr) {
        char text[512] = {};
        ::GetWindowTextA(child, text, sizeof text - 1);
        if (text[0])
            fprintf(stderr, "WindowShot:     text \"%s\"\n", text);
    }
    return TRUE;
}

std::string Quote(const char* arg)
{
    std::string a = arg;
    if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos)
        return a;
    std::string out = "\"";
    for (char c : a) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

struct ControlSearch
{
    int id;
    HWND found;
};

BOOL CALLBACK VisitControl(HWND wnd, LPARAM param)
{
    ControlSearch* s = reinterpret_cast<ControlSearch*>(param);
    if (::GetDlgCtrlID(wnd) == s->id && ::IsWindowVisible(wnd) && ::IsWindowEnabled(wnd)) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// Clicks the shown button with the id inside the window; false when none.
bool ClickControl(HWND top, int id)
{
    ControlSearch s = {id, nullptr};
    ::EnumChildWindows(top, VisitControl, (LPARAM)&s);
    if (!s.found)
        return false;
    ::PostMessageA(::GetParent(s.found), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)s.found);
    return true;
}

bool FileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

void CreateEmptyFile(const char* path)
{
    if (FILE* f = fopen(path, "wb"))
        fclose(f);
}

// How long one step may take, and the other clients' steps before it (two
// of theirs side by side): bounds for a slow, busy machine, where a client
// of the emulated 32-bit side takes minutes for what takes seconds here.
const DWORD kStepMs = 360000;
const DWORD kOtherStepsMs = 2 * kStepMs;

// Waits for each of the files (the other clients' steps).
void WaitForFiles(const std::vector<const char*>& files)
{
    const DWORD deadline = ::GetTickCount() + kOtherStepsMs;
    for (const char* file : files)
        while (!FileExists(file) && (int)(deadline - ::GetTickCount()) > 0)
            ::Sleep(200);
}

// Takes a picture of the window raised above the others' windows: it is
// read off the screen, one window at a time on the display (the others'
// turns may take long on a busy machine: a picture taken out of turn is
// covered by theirs).
bool TakeRaised(HWND wnd, HANDLE turn, CWindowPicture* picture)
{
    if (turn)
        ::WaitForSingleObject(turn, 300000);
    ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::RedrawWindow(wnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(500);
    const bool taken = picture->Take(wnd);
    ::SetWindowPos(wnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (turn)
        ::ReleaseMutex(turn);
    return taken;
}

// The picture a step judged is the one saved; a step that judged none (its
// page never showed) saves one taken now, for a look. The picture of a step
// that failed goes under a name that says so, and none stays under the
// step's own name.
bool SaveJudged(HWND wnd, HANDLE turn, CWindowPicture& picture, const char* path, bool shown)
{
    if (!picture.Taken())
        TakeRaised(wnd, turn, &picture);
    if (shown)
        return picture.Save(path);
    ::DeleteFileA(path);
    const std::string refused = CWindowPicture::RefusedPath(path);
    printf("WindowShot: the step failed; its picture is saved as %s\n", refused.c_str());
    fflush(stdout);
    return picture.Save(refused.c_str());
}

// The whiteboard step: 0 when the page showed the drawing and its picture
// was saved, 5 when it did not show, 4 when the picture was not written.
int ShowBoard(HWND wnd, HANDLE turn, const char* out, const std::vector<const char*>& boardWhen,
              const char* drawFile, const char* drawnFile)
{
    WaitForFiles(boardWhen);
    const DWORD deadline = ::GetTickCount() + kStepMs;
    CWhiteboardDriver board(wnd, turn);
    if (drawFile) {
        std::string error;
        if (!board.Draw(deadline, &error)) {
            printf("whiteboard: nothing drawn: %s\n", error.c_str());
            return 5;
        }
        CreateEmptyFile(drawFile);
    } else {
        board.ShowPage();
    }
    while (drawnFile && !FileExists(drawnFile) && (int)(deadline - ::GetTickCount()) > 0)
        ::Sleep(200);
    CWhiteboardDriver::Drawing drawing;
    CWindowPicture picture;
    std::string why;
    const bool shown = (!drawnFile || FileExists(drawnFile)) &&
                       board.WaitForDrawing(deadline, &picture, &drawing, &why);
    const bool saved = SaveJudged(wnd, turn, picture, out, shown);
    if (shown)
        printf("whiteboard: its picture shows the drawing (%d red and %d blue pixels)\n",
               drawing.red, drawing.blue);
    else if (drawnFile && !FileExists(drawnFile))
        printf("whiteboard: nothing was drawn on the other board in time\n");
    else
        printf("whiteboard: no picture showed the drawing in time: %s (%d red and %d blue "
               "pixels)\n",
               why.c_str(), drawing.red, drawing.blue);
    fflush(stdout);
    return !shown ? 5 : saved ? 0 : 4;
}

// The vote step: 0 when the page showed the vote and its picture was saved,
// 6 when it did not show, 4 when the picture was not written.
struct VOTE_STEP
{
    std::vector<const char*> when;
    const char* out = nullptr;
    const char* startFile = nullptr;
    const char* waitFile = nullptr;
    std::string title;
    std::vector<std::string> items;
};

int ShowVote(HWND wnd, HANDLE turn, const VOTE_STEP& step)
{
    WaitForFiles(step.when);
    const DWORD deadline = ::GetTickCount() + kStepMs;
    CVoteDriver vote(wnd);
    if (step.startFile) {
        std::string error;
        if (!vote.TakeControlFromMenu(deadline, &error) ||
            !vote.StartVote(step.title, step.items, deadline, &error)) {
            printf("vote: none started: %s\n", error.c_str());
            fflush(stdout);
            return 6;
        }
        CreateEmptyFile(step.startFile);
    }
    while (step.waitFile && !FileExists(step.waitFile) && (int)(deadline - ::GetTickCount()) > 0)
        ::Sleep(200);
    if (step.waitFile && !FileExists(step.waitFile)) {
        printf("vote: no vote was started on the other client in time\n");
        fflush(stdout);
        return 6;
    }
    const bool page = vote.ShowPage(deadline);
    // The page's texts hold the vote, and a picture of the window shows it.
    std::string shown, why = "its texts do not hold the vote";
    CWindowPicture picture;
    bool seen = false;
    while (!(seen = vote.ShowsVote(step.items, &shown) && TakeRaised(wnd, turn, &picture) &&
                    vote.PictureShowsVote(picture, step.items.size(), &why)) &&
           (int)(deadline - ::GetTickCount()) > 0)
        ::Sleep(500);
    const bool saved = SaveJudged(wnd, turn, picture, step.out, seen);
    printf("vote: %s%s (%s)\n",
           seen ? "its picture shows the vote"
                : ("no picture showed the vote in time: " + why).c_str(),
           page ? "" : ", its page could not be shown", shown.c_str());
    fflush(stdout);
    return !seen ? 6 : saved ? 0 : 4;
}

// The co-browsing step: 0 when the view showed the page and its picture was
// saved, 7 when it did not show, 4 when the picture was not written.
struct BROWSE_STEP
{
    std::vector<const char*> when;
    const char* out = nullptr;
    const char* address = nullptr;
    const char* openedFile = nullptr;
    const char* waitFile = nullptr;
};

int ShowBrowse(HWND wnd, HANDLE turn, const BROWSE_STEP& step)
{
    WaitForFiles(step.when);
    const DWORD deadline = ::GetTickCount() + kStepMs;
    CBrowseDriver browse(wnd, turn);
    if (!browse.ShowPage(deadline)) {
        printf("browse: the co-browsing page did not show\n");
        fflush(stdout);
        return 7;
    }
    if (step.address) {
        std::string error;
        if (!browse.Open(step.address, deadline, &error)) {
            printf("browse: %s was not opened: %s\n", step.address, error.c_str());
            fflush(stdout);
            return 7;
        }
    }
    while (step.waitFile && !FileExists(step.waitFile) && (int)(deadline - ::GetTickCount()) > 0)
        ::Sleep(200);
    if (step.waitFile && !FileExists(step.waitFile)) {
        printf("browse: no page was opened on the leading client in time\n");
        fflush(stdout);
        return 7;
    }
    CBrowseDriver::Shown shown;
    CWindowPicture picture;
    std::string why;
    const bool seen = browse.WaitForPage(deadline, &picture, &shown, &why);
    if (seen && step.openedFile)
        CreateEmptyFile(step.openedFile);
    const bool saved = SaveJudged(wnd, turn, picture, step.out, seen);
    printf("browse: %s (%d red pixels of its picture, %d blue of its heading)\n",
           seen ? "its picture shows the page"
                : ("no picture showed the page in time: " + why).c_str(),
           shown.red, shown.blue);
    fflush(stdout);
    return !seen ? 7 : saved ? 0 : 4;
}

// The process's visible file box (a dialog with a file name box), or null.
struct BoxSearch
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK VisitBox(HWND wnd, LPARAM param)
{
    BoxSearch* s = reinterpret_cast<BoxSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    char cls[32] = {};
    ::GetClassNameA(wnd, cls, sizeof cls);
    if (pid != s->process || !::IsWindowVisible(wnd) || strcmp(cls, "#32770") != 0)
        return TRUE;
    s->found = wnd;
    return FALSE;
}

// The recording's total time from its header once it is stopped, 0 before.
unsigned RecordedMs(const char* path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    unsigned char header[80] = {};
    DWORD got = 0;
    const bool read =
        ::ReadFile(file, header, sizeof header, &got, nullptr) && got == sizeof header;
    ::CloseHandle(file);
    if (!read || memcmp(header, "V))A", 4) != 0)
        return 0;
    return header[76] | (header[77] << 8) | (header[78] << 16) | ((unsigned)header[79] << 24);
}

// Records the meeting into path for seconds through the window's record
// command; false when the save box did not come or the file was not closed.
bool RecordMeeting(HWND wnd, DWORD process, const char* path, int seconds)
{
    enum : int { ID_RECORD = 32802, ID_FILE_NAME = 0x47C, ID_FILE_NAME_COMBO = 0x480 };
    ::PostMessageA(wnd, WM_COMMAND, ID_RECORD, 0);
    BoxSearch box = {process, nullptr};
    for (int i = 0; i < 900 && !box.found; ++i) {
        ::Sleep(200);
        ::EnumWindows(VisitBox, (LPARAM)&box);
    }
    // The file name box: an edit of its own, or a combo box's.
    HWND name = box.found ? ::GetDlgItem(box.found, ID_FILE_NAME) : nullptr;
    if (box.found && !name)
        name = ::GetDlgItem(box.found, ID_FILE_NAME_COMBO);
    if (!name) {
        printf("recording: no save box came for %s\n", path);
        return false;
    }
    ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path);
    ::PostMessageA(box.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   (LPARAM)::GetDlgItem(box.found, IDOK));
    ::Sleep((DWORD)seconds * 1000);
    ::PostMessageA(wnd, WM_COMMAND, ID_RECORD, 0);
    unsigned ms = 0;
    for (int i = 0; i < 900 && !(ms = RecordedMs(path)); ++i)
        ::Sleep(200);
    if (!ms) {
        printf("recording: %s was not closed\n", path);
        fflush(stdout);
        // What the client shows instead (a box saying why, a second file box).
        ::EnumWindows(Describe, (LPARAM)process);
    } else
        printf("recording: %s holds %u ms of the meeting\n", path, ms);
    return ms != 0;
}

int Usage()
{
    fprintf(
        stderr,
        "usage: WindowShot.exe -out <file.bmp> -title <text> [-wait <s>] [-settle <ms>] [-close] "
        "[-shown <text> <file>] [-after <id>] [-click <id>]... [-ready <file>] [-when <file>] "
        "[-board <file.bmp> [-board-when <file>]... [-draw <file>] [-drawn <file>]] "
        "[-vote <file.bmp> [-vote-when <file>]... [-vote-start <file> -vote-title <text> | "
        "-vote-wait <file>] [-vote-item <text>]...] [-browse <file.bmp> [-browse-when <file>]... "
        "[-browse-open <address> <file> | "
        "-browse-wait <file>]] [-record <file> <seconds>] -- <program> [arguments...]\n");
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    const char* out = nullptr;
    const char* text = nullptr;
    int waitSeconds = 60, settleMs = 1000;
    bool close = false;
    const char* shownText = nullptr;
    const char* shownFile = nullptr;
    std::vector<int> clicks;
    int after = 0;
    const char* readyFile = nullptr;
    const char* whenFile = nullptr;
    const char* boardOut = nullptr;
    const char* drawFile = nullptr;
    const char* drawnFile = nullptr;
    std::vector<const char*> boardWhen;
    VOTE_STEP vote;
    BROWSE_STEP browse;
    const char* recordFile = nullptr;
    int recordSeconds = 0;
    int drawingControl = 0;
    int i = 1;
    for (; i < argc; ++i) {
        if (!strcmp(argv[i], "--")) {
            ++i;
            break;
        }
        if (!strcmp(argv[i], "-out") && i + 1 < argc)
            out = argv[++i];
        else if (!strcmp(argv[i], "-title") && i + 1 < argc)
            text = argv[++i];
        else if (!strcmp(argv[i], "-wait") && i + 1 < argc)
            waitSeconds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-settle") && i + 1 < argc)
            settleMs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-click") && i + 1 < argc)
            clicks.push_back(atoi(argv[++i]));
        else if (!strcmp(argv[i], "-after") && i + 1 < argc)
            after = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-ready") && i + 1 < argc)
            readyFile = argv[++i];
        else if (!strcmp(argv[i], "-when") && i + 1 < argc)
            whenFile = argv[++i];
        else if (!strcmp(argv[i], "-board") && i + 1 < argc)
            boardOut = argv[++i];
        else if (!strcmp(argv[i], "-board-when") && i + 1 < argc)
            boardWhen.push_back(argv[++i]);
        else if (!strcmp(argv[i], "-draw") && i + 1 < argc)
            drawFile = argv[++i];
        else if (!strcmp(argv[i], "-drawn") && i + 1 < argc)
            drawnFile = argv[++i];
        else if (!strcmp(argv[i], "-vote") && i + 1 < argc)
            vote.out = argv[++i];
        else if (!strcmp(argv[i], "-vote-start") && i + 1 < argc)
            vote.startFile = argv[++i];
        else if (!strcmp(argv[i], "-vote-when") && i + 1 < argc)
            vote.when.push_back(argv[++i]);
        else if (!strcmp(argv[i], "-browse-when") && i + 1 < argc)
            browse.when.push_back(argv[++i]);
        else if (!strcmp(argv[i], "-vote-wait") && i + 1 < argc)
            vote.waitFile = argv[++i];
        else if (!strcmp(argv[i], "-vote-title") && i + 1 < argc)
            vote.title = argv[++i];
        else if (!strcmp(argv[i], "-vote-item") && i + 1 < argc)
            vote.items.push_back(argv[++i]);
        else if (!strcmp(argv[i], "-browse") && i + 1 < argc)
            browse.out = argv[++i];
        else if (!strcmp(argv[i], "-browse-open") && i + 2 < argc) {
            browse.address = argv[++i];
            browse.openedFile = argv[++i];
        } else if (!strcmp(argv[i], "-browse-wait") && i + 1 < argc)
            browse.waitFile = argv[++i];
        else if (!strcmp(argv[i], "-record") && i + 2 < argc) {
            recordFile = argv[++i];
            recordSeconds = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "-close"))
            close = true;
        else if (!strcmp(argv[i], "-drawing") && i + 1 < argc)
            drawingControl = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-shown") && i + 2 < argc) {
            shownText = argv[++i];
            shownFile = argv[++i];
        } else
            return Usage();
    }
    if (!out || !text || i >= argc || waitSeconds <= 0 || settleMs < 0 ||
        ((drawFile || drawnFile || !boardWhen.empty()) && !boardOut) ||
        ((vote.startFile || vote.waitFile || !vote.items.empty() || !vote.when.empty()) &&
         !vote.out) ||
        (vote.out && vote.items.empty()) || (vote.startFile && vote.title.empty()) ||
        ((browse.address || browse.waitFile || !browse.when.empty()) && !browse.out))
        return Usage();
    std::string line;
    for (int k = i; k < argc; ++k)
        line += (line.empty() ? "" : " ") + Quote(argv[k]);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        fprintf(stderr, "WindowShot: could not start %s (error %lu)\n", argv[i], ::GetLastError());
        return 2;
    }
    ::CloseHandle(process.hThread);
    Search s = {process.dwProcessId, text, nullptr, {}};
    const DWORD deadline = ::GetTickCount() + (DWORD)waitSeconds * 1000;
    while (!s.found && (int)(deadline - ::GetTickCount()) > 0) {
        if (::WaitForSingleObject(process.hProcess, 200) == WAIT_OBJECT_0)
            break;
        ::EnumWindows(Visit, (LPARAM)&s);
        if (shownText) {
            Search shown = {process.dwProcessId, shownText, nullptr, {}};
            ::EnumWindows(Visit, (LPARAM)&shown);
            if (shown.found || s.found) {
                if (FILE* f = fopen(shownFile, "wb"))
                    fclose(f);
                shownText = nullptr;
            }
        }
    }
    if (!s.found) {
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        fprintf(stderr, "WindowShot: no window of %s showed \"%s\" in its title (%s)\n", argv[i],
                text, code == STILL_ACTIVE ? "still running" : "ended");
        if (code == STILL_ACTIVE)
            ::EnumWindows(Describe, (LPARAM)process.dwProcessId);
        ::CloseHandle(process.hProcess);
        return 3;
    }
    if (after) {
        ControlSearch ready = {after, nullptr};
        while (!ready.found && (int)(deadline - ::GetTickCount()) > 0) {
            ::EnumChildWindows(s.found, VisitControl, (LPARAM)&ready);
            if (!ready.found)
                ::Sleep(200);
        }
        if (!ready.found)
            fprintf(stderr, "WindowShot: control %d did not show in time\n", after);
    }
    for (int id : clicks) {
        // The window's panes may still be settling: a few tries.
        bool clicked = false;
        for (int attempt = 0; attempt < 20 && !(clicked = ClickControl(s.found, id)); ++attempt)
            ::Sleep(250);
        if (!clicked)
            fprintf(stderr, "WindowShot: no button %d to click in the window\n", id);
    }
    if (readyFile) {
        if (FILE* f = fopen(readyFile, "wb"))
            fclose(f);
    }
    while (whenFile && !FileExists(whenFile) && (int)(deadline - ::GetTickCount()) > 0)
        ::Sleep(200);
    if (whenFile && !FileExists(whenFile))
        fprintf(stderr, "WindowShot: %s did not come in time; the picture is taken now\n",
                whenFile);
    // Let it finish painting, then take the picture.
    ::Sleep((DWORD)settleMs);
    ::GetWindowTextA(s.found, s.title, sizeof s.title - 1);
    // The windows of the clients share the display: one of them is raised
    // and read at a time.
    HANDLE turn = ::CreateMutexA(nullptr, FALSE, "HalvernWindowShotTurn");
    // The picture saved is one that shows the window painted and uncovered
    // (tried again for a minute at most); with -drawing, one whose control
    // shows the drawing too (two minutes at most).
    CWindowPicture picture;
    std::string why, said;
    bool painted = false;
    int drawingResult = 0;
    if (drawingControl) {
        const DWORD drawingDeadline = ::GetTickCount() + kStepMs;
        ControlSearch control = {drawingControl, nullptr};
        while (!control.found && (int)(drawingDeadline - ::GetTickCount()) > 0) {
            ::EnumChildWindows(s.found, VisitControl, (LPARAM)&control);
            if (!control.found)
                ::Sleep(200);
        }
        CWhiteboardDriver::Drawing shown;
        const bool held = control.found && CWhiteboardDriver(s.found, turn)
                                               .WaitForDrawingIn(control.found, drawingDeadline,
                                                                 &picture, &shown, &why);
        printf("drawing: %s (%d pixels of the red line, %d of the blue ellipse)\n",
               held            ? "it shows the drawing"
               : control.found ? ("it did not show the drawing in time: " + why).c_str()
                               : "no such control showed",
               shown.red, shown.blue);
        fflush(stdout);
        drawingResult = held ? 0 : 5;
        painted = held && picture.Painted(s.found, &why, 90);
    }
    const DWORD from = ::GetTickCount();
    while (!drawingControl &&
           !(painted = TakeRaised(s.found, turn, &picture) && picture.Painted(s.found, &why, 90)) &&
           ::GetTickCount() - from < kStepMs) {
        if (why != said)
            fprintf(stderr, "WindowShot: at %lu s the picture did not show the window: %s\n",
                    (unsigned long)((::GetTickCount() - from) / 1000), (said = why).c_str());
        ::Sleep(1000);
    }
    const bool saved = SaveJudged(s.found, turn, picture, out, painted);
    if (!painted)
        fprintf(stderr, "WindowShot: no picture showed the window painted: %s\n", why.c_str());
    printf("%s\n", s.title);
    fflush(stdout);
    const int boardResult =
        saved && boardOut ? ShowBoard(s.found, turn, boardOut, boardWhen, drawFile, drawnFile) : 0;
    const int voteResult = saved && vote.out ? ShowVote(s.found, turn, vote) : 0;
    const int browseResult = saved && browse.out ? ShowBrowse(s.found, turn, browse) : 0;
    if (boardResult == 5 || voteResult == 6 || browseResult == 7) {
        // What the client shows instead (a box, or nothing: it ended).
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        if (code == STILL_ACTIVE)
            ::EnumWindows(Describe, (LPARAM)process.dwProcessId);
        else
            fprintf(stderr, "WindowShot: %s ended (exit code %lu)\n", argv[i], code);
    }
    if (turn)
        ::CloseHandle(turn);
    if (saved && recordFile)
        RecordMeeting(s.found, process.dwProcessId, recordFile, recordSeconds);
    fflush(stdout);
    if (close)
        ::PostMessageA(s.found, WM_CLOSE, 0, 0);
    ::CloseHandle(process.hProcess);
    return !saved               ? 4
           : drawingResult != 0 ? drawingResult
           : !painted           ? 8
           : boardResult != 0   ? boardResult
           : voteResult != 0    ? voteResult
                                : browseResult;
}
