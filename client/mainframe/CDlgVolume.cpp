#include "CDlgVolume.h"

#include "MainFrameResource.h"

BEGIN_MESSAGE_MAP(CDlgVolume, CLangDialog)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CDlgVolume::CDlgVolume() : CLangDialog(IDD_VOLUME, "CDlgVolume") {}

BOOL CDlgVolume::CreatePopup(CWnd* parent) { return Create(IDD_VOLUME, parent); }

void CDlgVolume::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CLangDialog::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE)
        ShowWindow(SW_HIDE);
}
