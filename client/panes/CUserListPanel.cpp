#include "CUserListPanel.h"

#include "PanesResource.h"
#include "ScreenFit.h"

BEGIN_MESSAGE_MAP(CUserListPanel, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CUserListPanel::CUserListPanel() {}

void CUserListPanel::SetCells(int cells, int columns, UINT bitmapId, int imageWidth)
{
    m_cells = cells;
    m_columns = columns;
    m_bitmapId = bitmapId;
    m_imageWidth = imageWidth;
    BITMAP bm = {};
    HBITMAP strip = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId));
    if (strip) {
        ::GetObject(strip, sizeof bm, &bm);
        m_imageHeight = bm.bmHeight;
        ::DeleteObject(strip);
    }
}

void CUserListPanel::Open(CWnd* owner, const RECT& anchor)
{
    if (IsOpen())
        return;
    // Four pictures a column, as many columns as the pictures need, each
    // column as wide as a picture and its margin: every picture shows whole.
    const int columns = (MODE_COUNT + ROWS - 1) / ROWS;
    const int width = columns * ColumnWidth() + 2 * MARGIN;
    const int height = ROWS * ITEM_HEIGHT + 2 * MARGIN;
    // Below its button, or above it when the screen ends first; its right
    // edge at the button's right edge when it would run off the screen.
    int x = anchor.left;
    int y = anchor.top;
    if (y + height > ::GetSystemMetrics(SM_CYSCREEN))
        y -= height;
    const RECT wanted = {x, y, x + width, y + height};
    RECT place = FitOnMonitor(wanted);
    if (place.left != wanted.left)
        place = FitOnMonitor(anchor.right - width, y, width, height);
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                     static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_VISIBLE, place.left, place.top,
             place.right - place.left, place.bottom - place.top,
             owner ? owner->GetSafeHwnd() : NULL, NULL);
}

int CUserListPanel::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    m_list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_MULTICOLUMN |
                      LBS_NOINTEGRALHEIGHT,
                  client, this, IDC_WINDOW_MODE_LIST);
    m_list.SetColumnWidth(ColumnWidth());
    if (m_bitmapId)
        m_list.SetImageStrip(m_bitmapId, m_imageWidth);
    for (int i = 0; i < MODE_COUNT; ++i)
        m_list.AddString("");
    return 0;
}

void CUserListPanel::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(MARGIN, MARGIN, cx - 2 * MARGIN, cy - 2 * MARGIN);
}

void CUserListPanel::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        PostMessage(WM_CLOSE);
}
