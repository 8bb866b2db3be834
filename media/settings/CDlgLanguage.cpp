#include "CDlgLanguage.h"

#include "CLanguageManager.h"
#include "SettingsResource.h"

#include <algorithm>
#include <vector>

namespace {
struct WINDOW_DEPTH
{
    HWND window;
    int depth; // 0 for a top-level window, 1 for its children, ...
};

int DepthOf(HWND window)
{
    int depth = 0;
    for (HWND up = ::GetAncestor(window, GA_PARENT); up && up != ::GetDesktopWindow();
         up = ::GetAncestor(up, GA_PARENT))
        ++depth;
    return depth;
}

BOOL CALLBACK CollectDescendant(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<WINDOW_DEPTH>*>(list)->push_back({window, DepthOf(window)});
    return TRUE;
}

// A top-level window of the thread and every window below it (the walk of
// its children reaches all descendants).
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<WINDOW_DEPTH>*>(list)->push_back({window, 0});
    EnumChildWindows(window, CollectDescendant, list);
    return TRUE;
}
} // namespace

CDlgLanguage::CDlgLanguage(CWnd* parent) : CSkinDialog(IDD_LANGUAGE, "CDlgLanguage", parent) {}

BOOL CDlgLanguage::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    HWND list = ::GetDlgItem(m_hWnd, IDC_LANGUAGE_LIST);
    for (int i = 0; i < g_LangManager.GetCount(); ++i)
        ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)g_LangManager.GetName(i));
    ::SendMessageA(list, LB_SETCURSEL, g_LangManager.GetCurrentIndex(), 0);
    return TRUE;
}

void CDlgLanguage::OnOK()
{
    int sel = (int)::SendDlgItemMessageA(m_hWnd, IDC_LANGUAGE_LIST, LB_GETCURSEL, 0, 0);
    bool changed = sel >= 0 && sel != g_LangManager.GetCurrentIndex() && g_LangManager.Select(sel);
    CSkinDialog::OnOK();
    if (changed)
        BroadcastLanguageChanged();
}

int CDlgLanguage::BroadcastLanguageChanged()
{
    std::vector<WINDOW_DEPTH> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectTopLevel, (LPARAM)&windows);
    // Descendants first: a window that lays itself out in the new language
    // finds its controls already translated. Each window hears it once.
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const WINDOW_DEPTH& a, const WINDOW_DEPTH& b) { return a.depth > b.depth; });
    std::vector<HWND> told;
    int sent = 0;
    for (const WINDOW_DEPTH& entry : windows) {
        if (!::IsWindow(entry.window) ||
            std::find(told.begin(), told.end(), entry.window) != told.end())
            continue;
        told.push_back(entry.window);
        ::SendMessageA(entry.window, WM_LANGUAGE_CHANGED, 0, 0);
        ++sent;
    }
    return sent;
}
