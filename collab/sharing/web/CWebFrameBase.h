#pragma once
#include "afxwin.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CZrTabCtrl.h"
#include "IWebSharePane.h"
#include "WebNotice.h"

class CLogFile;
class CWebPoolView;
class CWebViewBase;
class IWebLink;

// What co-browsing and the presentation board share: a tab strip with one
// browser view per tab in a container view, the leader flag, the tab ids,
// the leader's records and the followers' replay. The two frames differ in
// their record kinds, their browser bar and their views.
class CWebFrameBase : public CFrameWnd, public IWebSharePane
{
public:
    enum : UINT { ID_POOL = 0xE900 };
    // The most tabs a peer's records open here; each is a live view.
    enum : size_t { MAX_PEER_TABS = 32 };

    CWebFrameBase(uint8_t base, UINT stripId);
    ~CWebFrameBase() override;

    // A child frame of parent, shown, with a sunken client edge.
    BOOL CreatePage(CWnd* parent, IWebLink* link);
    // The log that hears what the page lost (without one: the debugger).
    void SetLog(CLogFile* log) { m_log = log; }
    // Writes what was lost to an exception, and why where it is known.
    void LogLost(const char* what, const char* why);
    // Writes that a peer's address was not opened, and why.
    void LogRefused(const char* address, const char* why);

    // IWebSharePane (the dispatcher).
    size_t OnPeerData(const unsigned char* data, size_t length) override;
    void SetControlRight(bool allowed) override;
    bool IsLeader() const { return m_leader; }

    // The leader starts over with one tab showing address (none: the tab
    // stays empty).
    void Go(const char* address);
    // The same with an address that came from a peer or a file (a shared
    // document's): it opens only where a peer's navigation would; else the
    // tab says why, the refusal is logged, and the address goes to nobody.
    void GoToPeerAddress(const char* address);
    // Writes what the page shows to fn, not to the others, as the records a
    // follower would be sent: every tab opened and navigated to the address
    // it shows, then the tab shown (a recording starts).
    void WriteState(const std::function<void(const void*, size_t)>& fn);

    // Reports of the views.
    virtual void OnViewNavigate(CWebViewBase* view, const NAV_FIELDS& nav);
    virtual void OnViewCompleted(CWebViewBase* view, const std::string& address);
    virtual void OnViewTitle(CWebViewBase* view, const char* title);
    // A peer's address refused in the view: its tab says so; accepted
    // after a refusal: the tab says it opens, until the page names itself.
    void OnViewRefused(CWebViewBase* view);
    void OnViewAccepted(CWebViewBase* view);

    CZrTabCtrl& Tabs() { return m_tabs; }
    CWebPoolView* Pool() { return m_pool; }
    // Tabs a peer asked to open beyond MAX_PEER_TABS, not opened.
    uint64_t GetRefusedTabs() const { return m_refusedTabs; }
    CWebViewBase* ActiveView();
    // A new tab id: the tick count, the thread and this frame's running count.
    uint32_t MakeTabId();

protected:
    int OnCreateFrame();
    virtual CWebPoolView* MakePool() = 0;
    virtual BOOL MakeBar() { return TRUE; }
    virtual int BarHeight() const { return 0; }
    virtual CWnd* Bar() { return nullptr; }
    // The bar follows the active view and the leader flag.
    virtual void UpdateBar() {}
    virtual void ShowAddress(const std::string&) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    void Send(const std::vector<uint8_t>& record);
    void StartOver(const char* address, bool fromPeer);
    // The view of a new tab, its tab added, selected and activated; null
    // when no view could be made (then no tab is added).
    CWebViewBase* OpenTab(uint32_t id, bool announce);
    void CloseTab(uint32_t id, bool announce);
    void CloseAllTabs();
    void Layout();
    // A tab's caption, shown on its tab and, for the tab shown, as the
    // frame's own text (what the views' pages are called to assistive
    // tools and tests).
    void SetCaption(uint32_t id, const std::string& caption);
    void ShowCaption();

    uint8_t m_base;
    UINT m_stripId;
    IWebLink* m_link = nullptr;
    CLogFile* m_log = nullptr;
    CZrTabCtrl m_tabs;
    CWebPoolView* m_pool = nullptr;
    bool m_leader = false;
    uint32_t m_counter = 0;
    uint64_t m_refusedTabs = 0;
    // Every tab's caption by tab id.
    std::map<uint32_t, std::string> m_captions;
};
