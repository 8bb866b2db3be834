#include "CUserListBox.h"

#include <cstring>

#include "CCommandManager.h"
#include "CLanguageManager.h"
#include "IPaneHost.h"
#include "PanesResource.h"
#include "UiFont.h"

namespace {
const UINT kImageIds[12] = {IDB_USER_ROW,   IDB_ROLE_HOST,       IDB_ROLE_2,        IDB_ROLE_4,
                            IDB_ROLE_OTHER, IDB_CONTROL_ASKED,   IDB_CONTROL_HELD,  IDB_SPEAK_ASKED,
                            IDB_SPEAKING,   IDB_VIDEO_BROADCAST, IDB_VIDEO_PRESENT, 0};
enum {
    IMG_ROW,
    IMG_HOST,
    IMG_ROLE2,
    IMG_ROLE4,
    IMG_ROLE_OTHER,
    IMG_CONTROL_ASKED,
    IMG_CONTROL_HELD,
    IMG_SPEAK_ASKED,
    IMG_SPEAKING,
    IMG_BROADCAST,
    IMG_VIDEO
};

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm = {};
    if (bitmap)
        ::GetObject(bitmap, sizeof bm, &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Draws a bitmap at x, y; height less the given rows.
int DrawImage(HDC dc, HBITMAP bitmap, int x, int y, int shorter = 0)
{
    if (!bitmap)
        return 0;
    const SIZE size = BitmapSize(bitmap);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, size.cx, size.cy - shorter, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return size.cx;
}

void SetItem(HMENU menu, UINT id, bool checked, bool greyed)
{
    ::CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    ::EnableMenuItem(menu, id, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
}
} // namespace

CUserListBox::CUserListBox(const PANE_CONTEXT& context) : m_ctx(context)
{
    m_brush.CreateSolidBrush(0xFEFAFE);
}

CUserListBox::~CUserListBox()
{
    for (HBITMAP& image : m_images)
        if (image) {
            ::DeleteObject(image);
            image = NULL;
        }
}

BOOL CUserListBox::CreateList(CWnd* parent, const RECT& rect, UINT id)
{
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (!CListBox::Create(style, rect, parent, id))
        return FALSE;
    m_rowsKnown = false;
    SetItemHeight(0, ITEM_HEIGHT);
    m_menu.LoadMenu(IDR_CHAIR_CONTROL_POPUP);
    m_videoMenu.LoadMenu(IDR_VIDEO_DEVICE_MENU);
    m_dataMenu.LoadMenu(IDR_DATA_CONTROL_MENU);
    TranslateMenus();
    LoadImages();
    return TRUE;
}

void CUserListBox::LoadImages()
{
    HINSTANCE instance = AfxGetResourceHandle();
    for (int i = 0; i < 11; ++i)
        if (!m_images[i])
            m_images[i] = ::LoadBitmap(instance, MAKEINTRESOURCE(kImageIds[i]));
}

void CUserListBox::TranslateMenus()
{
    if (!m_ctx.language)
        return;
    if (m_menu.GetSafeHmenu())
        m_ctx.language->TranslateMenu("ChairControlMenu", m_menu.GetSafeHmenu());
    if (m_dataMenu.GetSafeHmenu())
        m_ctx.language->TranslateMenu("UserControlMenu", m_dataMenu.GetSafeHmenu());
    if (m_videoMenu.GetSafeHmenu())
        m_ctx.language->TranslateMenu("VideoDeviceMenu", m_videoMenu.GetSafeHmenu());
}

void CUserListBox::ReadRows() const
{
    m_rows.clear();
    m_rowOf.clear();
    m_rowsKnown = true;
    if (!GetSafeHwnd())
        return;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const uint32_t id = static_cast<uint32_t>(GetItemData(i));
        m_rows.push_back(id);
        m_rowOf.emplace(id, i);
    }
}

void CUserListBox::RowInserted(int index, uint32_t userId)
{
    if (index < 0 || static_cast<size_t>(index) > m_rows.size()) {
        ReadRows();
        return;
    }
    m_rows.insert(m_rows.begin() + index, userId);
    for (size_t i = index + 1; i < m_rows.size(); ++i)
        ++m_rowOf[m_rows[i]];
    m_rowOf[userId] = index;
}

void CUserListBox::RowDeleted(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) {
        ReadRows();
        return;
    }
    m_rowOf.erase(m_rows[index]);
    m_rows.erase(m_rows.begin() + index);
    for (size_t i = index; i < m_rows.size(); ++i)
        --m_rowOf[m_rows[i]];
}

int CUserListBox::FindUser(uint32_t userId) const
{
    if (!GetSafeHwnd())
        return -1;
    if (!m_rowsKnown)
        ReadRows();
    const auto found = m_rowOf.find(userId);
    return found == m_rowOf.end() ? -1 : found->second;
}

int CUserListBox::InsertPosition(uint32_t self, uint8_t role) const
{
    // Every participant's role at once: the rows are not looked up in the
    // table one by one. A row whose participant is no longer in the table
    // ends the search as one of a higher role does.
    std::unordered_map<uint32_t, uint8_t> roles;
    const int users = m_ctx.users->GetCount();
    roles.reserve(static_cast<size_t>(users));
    for (int i = 0; i < users; ++i) {
        USER_INFO user;
        if (m_ctx.users->GetUserAt(i, &user))
            roles.emplace(user.userId, user.role);
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] == self)
            continue;
        const auto found = roles.find(m_rows[i]);
        if (found == roles.end() || found->second > role)
            return static_cast<int>(i);
    }
    return -1;
}

void CUserListBox::AddUser(uint32_t userId)
{
    USER_INFO user;
    if (!m_ctx.users || !m_ctx.users->GetUser(userId, &user))
        return;
    char name[sizeof user.name + 1] = {};
    memcpy(name, user.name, sizeof user.name);
    if (CUserTable::IsHiddenName(name) || FindUser(userId) >= 0)
        return;
    const uint32_t self = m_ctx.login ? m_ctx.login->userId : 0;
    const int position = userId == self ? 0 : InsertPosition(self, user.role);
    m_ownChange = true;
    const int index = InsertString(position, name);
    if (index >= 0)
        SetItemData(index, userId);
    m_ownChange = false;
    if (index >= 0)
        RowInserted(index, userId);
}

void CUserListBox::RemoveUser(uint32_t userId)
{
    const int index = FindUser(userId);
    if (index < 0)
        return;
    m_ownChange = true;
    const bool deleted = DeleteString(index) != LB_ERR;
    m_ownChange = false;
    if (deleted)
        RowDeleted(index);
}

void CUserListBox::RefreshUser(uint32_t userId)
{
    const int index = FindUser(userId);
    if (index < 0 || !m_ctx.users || !m_ctx.users->FindUser(userId))
        return;
    CRect rect;
    if (GetItemRect(index, &rect) != LB_ERR)
        InvalidateRect(&rect);
}

void CUserListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) { lpMIS->itemHeight = ITEM_HEIGHT; }

void CUserListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS->itemID == static_cast<UINT>(-1) || !m_ctx.users)
        return;
    USER_INFO user;
    if (!m_ctx.users->GetUser(static_cast<uint32_t>(lpDIS->itemData), &user))
        return;
    HDC dc = lpDIS->hDC;
    const RECT& r = lpDIS->rcItem;
    ::FillRect(dc, &r, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
    const SIZE row = BitmapSize(m_images[IMG_ROW]);
    const int left = r.left + ((r.right - r.left) - row.cx) / 2;
    DrawImage(dc, m_images[IMG_ROW], left, r.top);

    HBITMAP role = user.role == ROLE_HOST          ? m_images[IMG_HOST]
                   : user.role == ROLE_PARTICIPANT ? m_images[IMG_ROLE2]
                   : user.role == ROLE_NO_CONTROL  ? m_images[IMG_ROLE4]
                                                   : m_images[IMG_ROLE_OTHER];
    const SIZE roleSize = BitmapSize(role);
    const int roleX = left + 6;
    DrawImage(dc, role, roleX, r.top + (ITEM_HEIGHT - roleSize.cy) / 2);

    char name[sizeof user.name + 1] = {};
    memcpy(name, user.name, sizeof user.name);
    const int nameX = roleX + roleSize.cx;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldFont = ::SelectObject(dc, GetUiFont()->GetSafeHandle());
    ::TextOutA(dc, nameX, r.top + 5, name, static_cast<int>(strlen(name)));
    ::SelectObject(dc, oldFont);

    int x = nameX + 100;
    const int markWidth = BitmapSize(m_images[IMG_CONTROL_HELD]).cx;
    if (user.controlState == CONTROL_ASKED || user.controlState == CONTROL_HELD)
        DrawImage(
            dc, m_images[user.controlState == CONTROL_ASKED ? IMG_CONTROL_ASKED : IMG_CONTROL_HELD],
            x, r.top + 4, 1);
    x += markWidth;
    if (user.speakState == SPEAK_ASKED || user.speakState == SPEAK_SPEAKING)
        DrawImage(dc, m_images[user.speakState == SPEAK_ASKED ? IMG_SPEAK_ASKED : IMG_SPEAKING], x,
                  r.top + 4, 1);
    x += markWidth;
    if (user.broadcastFlag)
        DrawImage(dc, m_images[IMG_BROADCAST], x, r.top + 4, 1);
    else if (user.hasVideo)
        DrawImage(dc, m_images[IMG_VIDEO], x, r.top + 4, 1);
}

void CUserListBox::ApplyMenuStates(HMENU menu, const USER_INFO& user, bool self,
                                   uint32_t controlledUser)
{
    const bool holds = user.controlState == CONTROL_HELD;
    SetItem(menu, ID_MENU_SPEAK, user.speakState == SPEAK_SPEAKING, !user.hasAudio);
    SetItem(menu, ID_MENU_BROADCAST, user.broadcastFlag != 0, !user.hasVideo);
    SetItem(menu, ID_MENU_CONTROL, holds, user.role == ROLE_NO_CONTROL);
    SetItem(menu, ID_MENU_ALLOW_BOARD, user.allowWhiteboard || holds, holds);
    SetItem(menu, ID_MENU_ALLOW_RECORD, user.allowRecord || holds, holds);
    SetItem(menu, ID_MENU_ALLOW_UPLOAD, user.allowFileUpload || holds, holds);
    SetItem(menu, ID_MENU_ALLOW_CHAT, user.allowTextChat || holds, holds);
    SetItem(menu, ID_MENU_SEND_MESSAGE, false, self);
    SetItem(menu, ID_MENU_SEND_FILE, false, self);
    // Checked while this computer controls the participant's; greyed for
    // the own row and while another participant's computer is controlled.
    SetItem(menu, ID_MENU_REMOTE_CONTROL, controlledUser != 0 && controlledUser == user.userId,
            self || (controlledUser != 0 && controlledUser != user.userId));
    SetItem(menu, ID_MENU_MAKE_HOST, false, user.role == ROLE_HOST || self);
    SetItem(menu, ID_MENU_UNMAKE_HOST, false, user.role != ROLE_HOST || self);
    SetItem(menu, ID_MENU_KICK, false, self);
}

void CUserListBox::OpenHostMenu(CPoint clientPoint)
{
    if (!m_ctx.users || !m_ctx.login)
        return;
    uint8_t ownRole = m_ctx.login->role;
    m_ctx.users->GetRole(m_ctx.login->userId, &ownRole);
    if (ownRole != ROLE_HOST)
        return;
    BOOL outside = TRUE;
    const UINT index = ItemFromPoint(clientPoint, outside);
    if (outside || static_cast<int>(index) >= GetCount())
        return;
    USER_INFO user;
    const uint32_t id = static_cast<uint32_t>(GetItemData(index));
    if (!m_ctx.users->GetUser(id, &user))
        return;
    m_menuUser = id;
    HMENU popup = GetHostMenu();
    if (!popup)
        return;
    ApplyMenuStates(popup, user, id == m_ctx.login->userId,
                    m_ctx.host ? m_ctx.host->GetRemoteControlledUser() : 0);
    CPoint screen = clientPoint;
    ClientToScreen(&screen);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, GetSafeHwnd(),
                     NULL);
}

void CUserListBox::RunMenuCommand(UINT command)
{
    const uint32_t id = m_menuUser;
    CCommandManager* commands = m_ctx.commands;
    if (!commands || !m_ctx.users)
        return;
    USER_INFO user;
    const bool known = m_ctx.users->GetUser(id, &user);
    const bool self = m_ctx.login && id == m_ctx.login->userId;
    switch (command) {
    case ID_MENU_SPEAK:
        if (known && user.hasAudio && user.role != ROLE_LISTENER)
            commands->SendGrantSpeak(id, user.speakState == SPEAK_SPEAKING ? 0 : 1);
        break;
    case ID_MENU_BROADCAST:
        if (known && user.hasVideo)
            commands->SendVideoBroadcast(id, user.broadcastFlag ? 0 : 1);
        break;
    case ID_MENU_CONTROL:
        if (known && user.role != ROLE_LISTENER && user.role != ROLE_NO_CONTROL)
            commands->SendMeetingControl(id, user.controlState == CONTROL_HELD ? 0 : 1);
        break;
    case ID_MENU_ALLOW_BOARD:
        if (known)
            commands->SendWhiteboardRight(id, user.allowWhiteboard ? 0 : 1);
        break;
    case ID_MENU_ALLOW_RECORD:
        if (known)
            commands->SendRecordRight(id, user.allowRecord ? 0 : 1);
        break;
    case ID_MENU_ALLOW_UPLOAD:
        if (known)
            commands->SendFileUploadRight(id, user.allowFileUpload ? 0 : 1);
        break;
    case ID_MENU_ALLOW_CHAT:
        if (known)
            commands->SendTextChatRight(id, user.allowTextChat ? 0 : 1);
        break;
    case ID_MENU_SEND_MESSAGE:
        if (m_ctx.host)
            m_ctx.host->SelectChatRecipient(id);
        break;
    case ID_MENU_SEND_FILE:
        if (m_ctx.host)
            m_ctx.host->StartFileSend(id);
        break;
    case ID_MENU_REMOTE_CONTROL:
        // A second choice on the participant this computer controls ends
        // the control; otherwise the participant is asked.
        if (self || !known || !m_ctx.host)
            break;
        if (m_ctx.host->GetRemoteControlledUser() == id) {
            commands->SendCommand2078(id, 0);
            m_ctx.host->EndRemoteControl();
        } else {
            m_ctx.host->RequestRemoteControl(id);
        }
        break;
    case ID_MENU_MAKE_HOST:
        commands->SendTemporaryHost(id, 1);
        break;
    case ID_MENU_UNMAKE_HOST:
        commands->SendTemporaryHost(id, 2);
        break;
    case ID_MENU_KICK:
        if (!self)
            commands->SendKickUser(id, 10);
        break;
    case ID_MENU_REMOTE_SETTINGS:
        // The dialog itself passes over the own id and strangers.
        if (m_ctx.host)
            m_ctx.host->ShowRemoteSettings(id);
        break;
    default:
        // The chair's "视频一" to "视频二十": the own device here, another
        // participant's through the server.
        if (command >= ID_MENU_VIDEO_FIRST && command < ID_MENU_VIDEO_FIRST + ID_MENU_VIDEO_COUNT &&
            known && m_ctx.login) {
            uint8_t ownRole = m_ctx.login->role;
            m_ctx.users->GetRole(m_ctx.login->userId, &ownRole);
            if (ownRole != ROLE_HOST)
                break;
            const int index = static_cast<int>(command - ID_MENU_VIDEO_FIRST);
            if (self && m_ctx.host)
                m_ctx.host->SelectOwnVideoDevice(index);
            else if (!self)
                commands->SendCommand2105(id, static_cast<uint8_t>(index));
        }
        break;
    }
}

BOOL CUserListBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= ID_MENU_VIDEO_FIRST && id <= ID_MENU_ALLOW_CHAT) {
        RunMenuCommand(id);
        return TRUE;
    }
    return CListBox::OnCommand(wParam, lParam);
}

LRESULT CUserListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam >= 32 && wParam <= 46)
            return 0;
        break;
    case WM_RBUTTONDOWN:
        OpenHostMenu(
            CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_LANGUAGE_CHANGED:
        TranslateMenus();
        break;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETITEMDATA:
    case WM_DESTROY:
        // Rows changed other than by this class: read again when next asked.
        if (!m_ownChange)
            m_rowsKnown = false;
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
