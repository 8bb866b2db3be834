// The engine's life, navigation, the core's window calls and what the view asks of the page.

#include "CNetsurfEngine.h"

#include "CByteArray.h"
#include "CHtmlView.h"
#include "CNetsurfCore.h"
#include "CNetsurfEngineShared.h"
#include "CNetsurfGuard.h"
#include "CNetsurfNotices.h"
#include "CNetsurfScheduler.h"
#include "NetsurfGlue.h"

#include <algorithm>
#include <vector>

extern "C" {
#include "utils/errors.h"
#include "netsurf/mouse.h"
#include "netsurf/content.h"
#include "netsurf/browser_window.h"
#include "netsurf/mouse.h"
#include "netsurf/plotters.h"
#include "netsurf/types.h"
#include "netsurf/window.h"
#include "utils/nsurl.h"
}

// The core's side of a page window: the engine showing it, or, for a window
// the core opens for a link into a new window, none (the opener's engine
// then hands the address to the view that takes the new window).
struct gui_window
{
    CNetsurfEngine* engine;
    browser_window* bw;
    browser_window* opener;
};

namespace {
const char* const PAGE_CLASS = "HalvernHtmlPage";
// The engine creating its page window: the core's create call made meanwhile is its own.
CNetsurfEngine* g_creating = nullptr;
// The engines alive (the core's fault is shown in each).
std::vector<CNetsurfEngine*> g_engines;

std::string Convert(const std::string& text, UINT from, UINT to)
{
    if (text.empty())
        return text;
    const int n = MultiByteToWideChar(from, 0, text.data(), (int)text.size(), NULL, 0);
    if (n <= 0)
        return text;
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(from, 0, text.data(), (int)text.size(), &wide[0], n);
    const int m = WideCharToMultiByte(to, 0, wide.data(), n, NULL, 0, NULL, NULL);
    std::string out(m > 0 ? m : 0, '\0');
    if (m > 0)
        WideCharToMultiByte(to, 0, wide.data(), n, &out[0], m, NULL, NULL);
    return out;
}

std::string ToUtf8(const std::string& acp) { return Convert(acp, CP_ACP, CP_UTF8); }
std::string FromUtf8(const std::string& utf8) { return Convert(utf8, CP_UTF8, CP_ACP); }

// A file path becomes a file address; addresses stay as they are.
std::string AddressOf(const std::string& text)
{
    const bool drive = text.size() >= 3 && isalpha(static_cast<unsigned char>(text[0])) &&
                       text[1] == ':' && (text[2] == '\\' || text[2] == '/');
    const bool share = text.compare(0, 2, "\\\\") == 0;
    if (!drive && !share)
        return text;
    std::string path = text;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return drive ? "file:///" + path : "file:" + path;
}

std::string AddressOf(browser_window* bw)
{
    nsurl* url = bw ? browser_window_access_url(bw) : nullptr;
    return url ? nsurl_access(url) : std::string();
}

bool IsInternalPage(const std::string& address)
{
    return address.compare(0, 12, "about:query/") == 0;
}
} // namespace

// The core's window table: callbacks of the page windows.
struct CNetsurfWindowCalls
{
    static gui_window* Create(browser_window* bw, gui_window* existing,
                              gui_window_create_flags flags)
    {
        (void)flags;
        gui_window* gw = new gui_window{g_creating, bw, nullptr};
        if (!g_creating && existing)
            gw->opener = existing->bw;
        return gw;
    }

    static void Destroy(gui_window* gw)
    {
        if (gw->engine && gw->engine->m_gw == gw) {
            gw->engine->m_gw = nullptr;
            gw->engine->m_bw = nullptr;
        }
        delete gw;
    }

    static nserror Invalidate(gui_window* gw, const struct rect* r)
    {
        CNetsurfEngine* e = gw->engine;
        if (!e || !e->m_page)
            return NSERROR_OK;
        if (!r) {
            InvalidateRect(e->m_page, NULL, FALSE);
        } else {
            RECT box = {r->x0 - e->m_scrollX, r->y0 - e->m_scrollY, r->x1 - e->m_scrollX + 1,
                        r->y1 - e->m_scrollY + 1};
            InvalidateRect(e->m_page, &box, FALSE);
        }
        return NSERROR_OK;
    }

    static bool GetScroll(gui_window* gw, int* sx, int* sy)
    {
        CNetsurfEngine* e = gw->engine;
        *sx = e ? e->m_scrollX : 0;
        *sy = e ? e->m_scrollY : 0;
        return true;
    }

    static nserror SetScroll(gui_window* gw, const struct rect* r)
    {
        if (gw->engine && r)
            gw->engine->ScrollTo(r->x0, r->y0);
        return NSERROR_OK;
    }

    static nserror GetDimensions(gui_window* gw, int* width, int* height)
    {
        RECT rc = {0, 0, 800, 600};
        if (gw->engine && gw->engine->m_page)
            GetClientRect(gw->engine->m_page, &rc);
        *width = rc.right - rc.left;
        *height = rc.bottom - rc.top;
        return NSERROR_OK;
    }

    static nserror Event(gui_window* gw, enum gui_window_event event)
    {
        CNetsurfEngine* e = gw->engine;
        if (!e)
            return NSERROR_OK;
        switch (event) {
        case GW_EVENT_UPDATE_EXTENT:
            e->UpdateExtent();
            break;
        case GW_EVENT_NEW_CONTENT:
            e->SetCut(0);
            e->m_scrollX = e->m_scrollY = 0;
            e->UpdateExtent();
            e->Queue(CNetsurfEngine::EV_NAVIGATED, (LPCSTR)e->CurrentAddress());
            e->Queue(CNetsurfEngine::EV_COMMANDS);
            break;
        case GW_EVENT_START_THROBBER:
            e->m_busy = TRUE;
            e->m_loadStarted = true;
            e->Queue(CNetsurfEngine::EV_DOWNLOAD_BEGIN);
            break;
        case GW_EVENT_STOP_THROBBER: {
            const BOOL wasBusy = e->m_busy;
            e->m_busy = FALSE;
            e->UpdateExtent();
            if (e->m_navigating > 0 && !e->m_loadStarted) {
                // The core stops what it was loading before a new page:
                // nothing was completed (the document is complete once the
                // new page is laid out).
                if (wasBusy)
                    e->Queue(CNetsurfEngine::EV_DOWNLOAD_END);
                break;
            }
            e->SetCut((nsglue_page_nesting_cut(e->m_bw) ? CNetsurfEngine::CUT_NESTING : 0) |
                      (nsglue_page_field_cut(e->m_bw) ? CNetsurfEngine::CUT_FIELD : 0) |
                      (nsglue_page_elements_cut(e->m_bw) ? CNetsurfEngine::CUT_ELEMENTS : 0) |
                      (nsglue_page_style_cut(e->m_bw) ? CNetsurfEngine::CUT_STYLE : 0) |
                      (nsglue_page_sheet_cut(e->m_bw) ? CNetsurfEngine::CUT_SHEET : 0) |
                      (nsglue_page_text_cut(e->m_bw) ? CNetsurfEngine::CUT_TEXT : 0));
            e->Queue(CNetsurfEngine::EV_DOWNLOAD_END);
            e->Queue(CNetsurfEngine::EV_COMPLETE, (LPCSTR)e->CurrentAddress());
            e->Queue(CNetsurfEngine::EV_COMMANDS);
            break;
        }
        default:
            break;
        }
        return NSERROR_OK;
    }

    static void SetTitle(gui_window* gw, const char* title)
    {
        if (gw->engine && title)
            gw->engine->Queue(CNetsurfEngine::EV_TITLE, FromUtf8(title));
    }

    static void SetStatus(gui_window* gw, const char* text)
    {
        if (gw->engine)
            gw->engine->Queue(CNetsurfEngine::EV_STATUS, text ? FromUtf8(text) : std::string());
    }

    static void SetPointer(gui_window* gw, enum gui_pointer_shape shape)
    {
        if (!gw->engine)
            return;
        LPCSTR id = IDC_ARROW;
        switch (shape) {
        case GUI_POINTER_POINT:
            id = IDC_HAND;
            break;
        case GUI_POINTER_CARET:
            id = IDC_IBEAM;
            break;
        case GUI_POINTER_WAIT:
        case GUI_POINTER_PROGRESS:
            id = IDC_APPSTARTING;
            break;
        default:
            break;
        }
        gw->engine->m_cursor = LoadCursorA(NULL, id);
    }
};

namespace {
gui_window_table g_windowTable = {
    CNetsurfWindowCalls::Create,
    CNetsurfWindowCalls::Destroy,
    CNetsurfWindowCalls::Invalidate,
    CNetsurfWindowCalls::GetScroll,
    CNetsurfWindowCalls::SetScroll,
    CNetsurfWindowCalls::GetDimensions,
    CNetsurfWindowCalls::Event,
    CNetsurfWindowCalls::SetTitle,
    NULL /* set_url */,
    NULL /* set_icon */,
    CNetsurfWindowCalls::SetStatus,
    CNetsurfWindowCalls::SetPointer,
};

void RegisterPageClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA; // replaced per window below
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = PAGE_CLASS;
    done = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
} // namespace

gui_window_table* CNetsurfEngine::WindowTable() { return &g_windowTable; }

CHtmlEngine* CNetsurfEngine::Factory(CHtmlView*) { return new CNetsurfEngine; }

CNetsurfEngine::CNetsurfEngine() : m_alive(std::make_shared<bool>(true)) {}

CNetsurfEngine::~CNetsurfEngine()
{
    *m_alive = false;
    Destroy();
}

BOOL CNetsurfEngine::Create(CHtmlView* pView)
{
    if (!pView || !pView->m_hWnd || !CNetsurfCore::Start(&g_windowTable) ||
        CNetsurfCore::Thread() != GetCurrentThreadId())
        return FALSE;
    m_pView = pView;
    RegisterPageClass();
    RECT rc;
    ::GetClientRect(pView->m_hWnd, &rc);
    m_page =
        CreateWindowExA(0, PAGE_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                        rc.right, rc.bottom, pView->m_hWnd, NULL, GetModuleHandleA(NULL), NULL);
    if (!m_page)
        return FALSE;
    SetWindowLongPtrA(m_page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageProc));
    m_cursor = LoadCursorA(NULL, IDC_ARROW);
    g_creating = this;
    browser_window* bw = nullptr;
    nserror err = NSERROR_INIT_FAILED;
    CNetsurfGuard::Run("making a page window", [&] {
        err = browser_window_create(BW_CREATE_HISTORY, NULL, NULL, NULL, &bw);
    });
    g_creating = nullptr;
    if (err != NSERROR_OK || !bw) {
        DestroyWindow(m_page);
        m_page = NULL;
        return FALSE;
    }
    m_bw = bw;
    m_gw = nsglue_root_window(bw);
    g_engines.push_back(this);
    UpdateScrollBars();
    return TRUE;
}

void CNetsurfEngine::Destroy()
{
    m_pView = nullptr;
    m_events.clear();
    g_engines.erase(std::remove(g_engines.begin(), g_engines.end(), this), g_engines.end());
    if (m_bw) {
        browser_window* bw = m_bw;
        if (m_gw)
            m_gw->engine = nullptr;
        m_bw = nullptr;
        m_gw = nullptr;
        // after a fault of the core its window stays as it is
        CNetsurfGuard::Run("closing a page window", [&] { browser_window_destroy(bw); });
    }
    if (m_page) {
        SetWindowLongPtrA(m_page, GWLP_USERDATA, 0);
        if (IsWindow(m_page))
            DestroyWindow(m_page);
        m_page = NULL;
    }
    if (m_backDc) {
        DeleteDC(m_backDc);
        m_backDc = NULL;
    }
    if (m_backBitmap) {
        DeleteObject(m_backBitmap);
        m_backBitmap = NULL;
    }
}

void CNetsurfEngine::Resize(const RECT& rect)
{
    if (m_page)
        MoveWindow(m_page, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   TRUE);
}

bool CNetsurfEngine::StartNavigation(const std::string& address, DWORD flags, const void* post,
                                     DWORD postLen, bool ask)
{
    if (!m_bw)
        return false;
    if (ask && m_pView) {
        CByteArray data;
        if (post && postLen) {
            data.SetSize((int)postLen);
            memcpy(data.GetData(), post, postLen);
        }
        BOOL cancel = FALSE;
        std::shared_ptr<bool> alive = m_alive;
        m_pView->OnBeforeNavigate2(address.c_str(), flags, "", data, "", &cancel);
        if (!*alive || cancel || !m_bw)
            return false;
    }
    m_requested = address;
    if (CNetsurfGuard::Failed()) {
        ShowStopped();
        return false;
    }
    // the core's own pages in the language the user has now
    CNetsurfCore::UpdateMessages();
    int err = 0;
    CNetsurfGuard::Run("opening an address", [&] {
        err = nsglue_navigate(m_bw, ToUtf8(AddressOf(address)).c_str(),
                              static_cast<const char*>(post), post ? postLen : 0);
        if (err != 0) {
            // an address the core cannot read: its error page says so
            const std::string text = "data:text/html;charset=utf-8,<title>Error</title><h1>"
                                     "The address cannot be opened</h1><p>" +
                                     ToUtf8(address) + "</p>";
            nsglue_navigate(m_bw, text.c_str(), NULL, 0);
        }
    });
    return true;
}

void CNetsurfEngine::Navigate(LPCSTR lpszURL, DWORD dwFlags, LPCSTR, LPCSTR,
                              const void* lpvPostData, DWORD dwPostDataLen)
{
    if (!lpszURL)
        return;
    // what the page shown so far still had to report is of no interest to
    // a view that goes elsewhere
    m_events.clear();
    StartNavigation(lpszURL, dwFlags, lpvPostData, dwPostDataLen, true);
}

bool CNetsurfEngine::BeforeCoreNavigate(browser_window* bw, const char* url, const char* post,
                                        bool multipart)
{
    (void)multipart;
    gui_window* gw = nsglue_root_window(bw);
    if (!gw || !nsglue_is_root(bw))
        return false; // frames inside a page load as the page says
    if (!gw->engine) {
        // a window the core opened for a link: the opener's view decides
        gui_window* opener = gw->opener ? nsglue_root_window(gw->opener) : nullptr;
        if (opener && opener->engine)
            opener->engine->Queue(EV_NEW_WINDOW, FromUtf8(url));
        CNetsurfScheduler::Get().Schedule(0, DestroyPending, bw);
        return true;
    }
    CNetsurfEngine* e = gw->engine;
    if (!e->m_pView)
        return false;
    const std::string address = FromUtf8(url);
    CByteArray data;
    if (post) {
        const size_t n = strlen(post);
        data.SetSize((int)n);
        memcpy(data.GetData(), post, n);
    }
    BOOL cancel = FALSE;
    std::shared_ptr<bool> alive = e->m_alive;
    e->m_pView->OnBeforeNavigate2(address.c_str(), 0, "", data, "", &cancel);
    if (!*alive)
        return true;
    if (!cancel)
        e->m_requested = address;
    return cancel != FALSE;
}

void CNetsurfEngine::CoreNavigation(browser_window* bw, bool starting)
{
    gui_window* gw = nsglue_root_window(bw);
    CNetsurfEngine* e = gw ? gw->engine : nullptr;
    if (!e)
        return;
    if (starting) {
        if (e->m_navigating++ == 0)
            e->m_loadStarted = false;
    } else if (e->m_navigating > 0) {
        --e->m_navigating;
    }
}

void CNetsurfEngine::DestroyPending(void* bw)
{
    browser_window_destroy(static_cast<browser_window*>(bw));
}

void CNetsurfEngine::GoBack()
{
    if (m_bw)
        CNetsurfGuard::Run("going back", [&] {
            if (browser_window_back_available(m_bw))
                nsglue_history_move(m_bw, 1);
        });
}

void CNetsurfEngine::GoForward()
{
    if (m_bw)
        CNetsurfGuard::Run("going forward", [&] {
            if (browser_window_forward_available(m_bw))
                nsglue_history_move(m_bw, 0);
        });
}

void CNetsurfEngine::GoHome() { Navigate("about:blank", 0, NULL, NULL, NULL, 0); }

void CNetsurfEngine::Refresh()
{
    if (m_bw)
        CNetsurfGuard::Run("loading a page again", [&] { browser_window_reload(m_bw, false); });
}

void CNetsurfEngine::Stop()
{
    if (m_bw)
        CNetsurfGuard::Run("stopping a page", [&] { browser_window_stop(m_bw); });
}

void CNetsurfEngine::OnCoreFailed()
{
    const std::vector<CNetsurfEngine*> engines = g_engines;
    for (CNetsurfEngine* e : engines)
        if (std::find(g_engines.begin(), g_engines.end(), e) != g_engines.end())
            e->ShowStopped();
}

void CNetsurfEngine::ShowStopped()
{
    // the page as far as the views are concerned: complete, titled as stopped
    m_busy = FALSE;
    m_navigating = 0;
    m_extentX = m_extentY = 0;
    m_scrollX = m_scrollY = 0;
    UpdateScrollBars();
    Queue(EV_TITLE, CNetsurfNotices::Text(HTML_NOTICE_STOPPED_TITLE));
    Queue(EV_DOWNLOAD_END);
    Queue(EV_NAVIGATED, m_requested);
    Queue(EV_COMPLETE, m_requested);
    if (m_page)
        InvalidateRect(m_page, NULL, FALSE);
}

CString CNetsurfEngine::CurrentAddress() const
{
    if (CNetsurfGuard::Failed())
        return CString(m_requested.c_str());
    const std::string address = AddressOf(m_bw);
    // an error page stands for the page that failed
    if (address.empty() || IsInternalPage(address))
        return CString(m_requested.c_str());
    return CString(FromUtf8(address).c_str());
}

CString CNetsurfEngine::GetLocationURL() const { return CurrentAddress(); }

CString CNetsurfEngine::GetLocationName() const
{
    if (CNetsurfGuard::Failed())
        return CString(CNetsurfNotices::Text(HTML_NOTICE_STOPPED_TITLE).c_str());
    const char* title = m_bw ? browser_window_get_title(m_bw) : nullptr;
    return title ? CString(FromUtf8(title).c_str()) : CurrentAddress();
}

// The engine never shows dialogs (its errors are pages), so silent is how it always is.
void CNetsurfEngine::SetSilent(BOOL) {}

LPDISPATCH CNetsurfEngine::GetApplication() const
{
    return const_cast<IDispatch*>(static_cast<const IDispatch*>(this));
}

STDMETHODIMP CNetsurfEngine::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *ppv = static_cast<IDispatch*>(this);
        return S_OK;
    }
    if (IsEqualIID(riid, IID_NETSURF_ENGINE)) {
        *ppv = this;
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP CNetsurfEngine::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo)
        *pctinfo = 0;
    return S_OK;
}

extern "C" int nsengine_before_navigate(struct browser_window* bw, const char* url,
                                        const char* post, int multipart)
{
    return CNetsurfEngine::BeforeCoreNavigate(bw, url, post, multipart != 0) ? 1 : 0;
}

extern "C" void nsengine_navigation(struct browser_window* bw, int starting)
{
    CNetsurfEngine::CoreNavigation(bw, starting != 0);
}
