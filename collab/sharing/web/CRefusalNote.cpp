#include "CRefusalNote.h"

UINT CRefusalNote::ReasonId(CPeerAddress::VERDICT verdict)
{
    switch (verdict) {
    case CPeerAddress::LOCAL_FILE:
        return IDS_LOCAL_FILE;
    case CPeerAddress::NETWORK_SHARE:
        return IDS_SHARE;
    case CPeerAddress::POST_DATA:
        return IDS_POST;
    default:
        return IDS_NOT_WEB;
    }
}

const char* CRefusalNote::OwnText(UINT id)
{
    switch (id) {
    case IDS_HEADING:
        return "未打开对方发来的地址：";
    case IDS_LOCAL_FILE:
        return "它指向本机的文件。";
    case IDS_SHARE:
        return "它指向网络共享。";
    case IDS_POST:
        return "它要以你的名义提交表单数据。";
    default:
        return "只打开 http 和 https 网页。";
    }
}

void CRefusalNote::Paint(HDC dc, RECT client, const std::string& heading,
                         const std::string& address, const std::string& reason)
{
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::FillRect(dc, &client, white);
    if (address.empty())
        return;
    RECT r = client;
    ::InflateRect(&r, -16, -16);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const std::string* lines[] = {&heading, &address, &reason};
    const COLORREF colours[] = {RGB(0x80, 0, 0), RGB(0, 0, 0x80), RGB(0, 0, 0)};
    for (size_t i = 0; i < 3; ++i) {
        ::SetTextColor(dc, colours[i]);
        RECT line = r;
        ::DrawTextA(dc, lines[i]->c_str(), -1, &line,
                    DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_CALCRECT);
        line.right = r.right;
        ::DrawTextA(dc, lines[i]->c_str(), -1, &line,
                    DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
        r.top = line.bottom + 6;
    }
    ::SelectObject(dc, old);
}

void CRefusalNote::ShowPage(HWND view, bool show)
{
    if (!view)
        return;
    for (HWND child = ::GetWindow(view, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
}
