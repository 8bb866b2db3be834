#include "CProgramRCHost.h"

#include "CDlgLeft.h"
#include "IMeetingWindow.h"
#include "IProgramPanes.h"
#include "MainFrameResource.h"

HWND CProgramRCHost::GetMainWindow()
{
    CWnd* owner = m_window->Owner();
    return owner ? owner->GetSafeHwnd() : NULL;
}

void CProgramRCHost::ShowScreenPage()
{
    if (m_window->GetDataPage() != SCREEN_PAGE)
        m_window->ShowDataPage(SCREEN_PAGE);
    m_window->ShowDataWindow();
}

void CProgramRCHost::RepaintTabArea() { m_window->RepaintDataTabs(); }

void CProgramRCHost::OpenScreenSettings() { m_window->PostCommand(ID_SCREEN_SETTINGS); }

bool CProgramRCHost::GetBroadcastFlag()
{
    CDlgLeft* left = m_panes->LeftPane();
    return left && left->GetRemoteControlFlag() != 0;
}

void CProgramRCHost::ShowControlled(bool controlled)
{
    if (CDlgLeft* left = m_panes->LeftPane())
        left->ShowControlled(controlled);
}

void CProgramRCHost::SetBroadcastFlag(bool on)
{
    if (CDlgLeft* left = m_panes->LeftPane())
        left->SetRemoteControlState(on ? 1 : 0);
}
