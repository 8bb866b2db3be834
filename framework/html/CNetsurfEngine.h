#pragma once
#include "CHtmlEngine.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct browser_window;
struct gui_window;
struct gui_window_table;

// A CHtmlView's engine on the HTML engine built into the program (the
// views' choice where the system's browser control cannot be made): the
// page is laid out and drawn with the GDI into a child window of the view,
// links follow on a click, the window scrolls, and the view hears the same
// events the browser control raises (before-navigate, navigate-complete,
// document-complete, title, status, command state, new window). File paths
// and HTTP addresses are read by CNetsurfFetcher; a page that cannot be
// shown is replaced by one that says why.
class CNetsurfEngine : public CHtmlEngine, public IDispatch
{
public:
    static CHtmlEngine* Factory(CHtmlView* pView);
    // The window table the core calls (see CNetsurfCore).
    static gui_window_table* WindowTable();
    // A navigation the core starts from a page: asks the view; true stops it.
    static bool BeforeCoreNavigate(browser_window* bw, const char* url, const char* post,
                                   bool multipart);
    // The core starts (true) or has started (false) a navigation in bw.
    static void CoreNavigation(browser_window* bw, bool starting);
    // The core faulted (CNetsurfGuard): every engine shows that it stopped.
    static void OnCoreFailed();

    CNetsurfEngine();
    virtual ~CNetsurfEngine();

    // CHtmlEngine
    BOOL Create(CHtmlView* pView) override;
    void Destroy() override;
    void Resize(const RECT& rect) override;
    void Navigate(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                  const void* lpvPostData, DWORD dwPostDataLen) override;
    void GoBack() override;
    void GoForward() override;
    void GoHome() override;
    void Refresh() override;
    void Stop() override;
    CString GetLocationURL() const override;
    CString GetLocationName() const override;
    BOOL GetBusy() const override { return m_busy; }
    void SetSilent(BOOL bSilent) override;
    LPDISPATCH GetHtmlDocument() const override { return NULL; }
    LPDISPATCH GetApplication() const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The page window (tests read its pixels).
    HWND GetPageWindow() const { return m_page; }
    // Paints of the page window so far (tests count them).
    unsigned GetPaints() const { return m_paints; }
    // What the engine left out of the page shown (empty: nothing), as the
    // band under the page says it.
    std::string GetCut() const;
    // The page's full size and the scroll position, in pixels.
    SIZE GetExtent() const { return {m_extentX, m_extentY}; }
    POINT GetScroll() const { return {m_scrollX, m_scrollY}; }
    void ScrollTo(int x, int y);

    // IUnknown / IDispatch: the engine as the view's "application" object,
    // which hands a new window's page to another view. The object lives as
    // long as its view.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    enum EVENT_KIND {
        EV_NAVIGATED,
        EV_COMPLETE,
        EV_TITLE,
        EV_STATUS,
        EV_COMMANDS,
        EV_DOWNLOAD_BEGIN,
        EV_DOWNLOAD_END,
        EV_NEW_WINDOW,
    };
    struct EVENT
    {
        EVENT_KIND kind;
        std::string text;
    };

    // the core's window table (CNetsurfEngine.cpp)
    friend struct CNetsurfWindowCalls;
    // Ends a window the core opened for a link (scheduled, outside its call).
    static void DestroyPending(void* bw);

    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnPageMessage(UINT msg, WPARAM wp, LPARAM lp);
    void Paint();
    // A band of text over the page: a title line, then the lines of text.
    static void PaintNotice(HDC dc, const RECT& box, const char* title, const char* text);
    // The page as the views see it once the core has stopped.
    void ShowStopped();
    void Queue(EVENT_KIND kind, const std::string& text = std::string());
    void RaiseEvents();
    void UpdateExtent();
    // What the page shown lost to the engine's bounds (CUT_ bits); the band
    // gives each its own line.
    void SetCut(unsigned cut);
    std::vector<std::string> CutLines() const;
    void UpdateScrollBars();
    void Mouse(UINT msg, int x, int y, WPARAM keys);
    void Scroll(int bar, int code);
    bool StartNavigation(const std::string& address, DWORD flags, const void* post, DWORD postLen,
                         bool ask);
    CString CurrentAddress() const;

    CHtmlView* m_pView = nullptr;
    browser_window* m_bw = nullptr;
    gui_window* m_gw = nullptr;
    HWND m_page = NULL;
    HDC m_backDc = NULL;
    HBITMAP m_backBitmap = NULL;
    SIZE m_backSize = {0, 0};
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_extentX = 0;
    int m_extentY = 0;
    BOOL m_busy = FALSE;
    // Navigations the core is starting in this window (their calls nest),
    // and whether the current one has started loading: until it has, a stop
    // is the stop of the load it replaces.
    int m_navigating = 0;
    bool m_loadStarted = false;
    HCURSOR m_cursor = NULL;
    std::string m_requested; // the address asked for last (the code page's text)
    enum {
        CUT_NESTING = 1,
        CUT_FIELD = 2,
        CUT_ELEMENTS = 4,
        CUT_STYLE = 8,
        CUT_SHEET = 16,
        CUT_TEXT = 32
    };
    // The page shown nests deeper than the core keeps, a field of it was
    // cut, it has more elements than the core makes, an element's style
    // was cut, a style sheet's rules were cut, a run of its text was cut.
    unsigned m_cut = 0;
    int m_band = 0; // the height of the band that says it
    unsigned m_paints = 0;
    SIZE m_laidSize = {-1, -1}; // the page window's size the page was laid out for
    std::deque<EVENT> m_events;
    bool m_eventPosted = false;
    std::shared_ptr<bool> m_alive;
};
