#include "BCMenu.h"

#include <algorithm>
#include <cwchar>

namespace {
std::vector<HMENU> g_allSubMenus;

std::wstring ToWide(LPCSTR text)
{
    if (!text)
        return std::wstring();
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
    return w;
}

CString ToAnsi(const std::wstring& text)
{
    int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, NULL, 0, NULL, NULL);
    std::string a(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &a[0], n, NULL, NULL);
    return CString(a.c_str());
}
} // namespace

BCMenuData::~BCMenuData()
{
    if (imageList) {
        imageList->DeleteImageList();
        delete imageList;
    }
}

BCMenu::BCMenu()
    : m_iconX(16), m_iconY(15), m_bitmapBackground(0xC0C0C0), m_bitmapBackgroundFlag(FALSE),
      m_checkMaps(NULL), m_checkMapShare(FALSE), m_selectCheck(-1), m_unselectCheck(-1),
      m_loadMenu(FALSE), m_spareFlag(FALSE)
{
    GetShellType();
}

BCMenu::~BCMenu() { DestroyMenu(); }

BOOL BCMenu::IsMenu(HMENU menu)
{
    return std::find(g_allSubMenus.begin(), g_allSubMenus.end(), menu) != g_allSubMenus.end();
}

BOOL BCMenu::AppendODMenu(LPCSTR text, UINT flags, UINT id, int toolBarOrImage)
{
    return AppendODMenu(ToWide(text).c_str(), flags, id, toolBarOrImage);
}

BOOL BCMenu::AppendODMenu(LPCWSTR text, UINT flags, UINT id, int toolBarOrImage)
{
    if (!m_hMenu && !CreatePopupMenu())
        return FALSE;
    if (id == 0 && !(flags & MF_POPUP))
        flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
    else
        flags |= MF_OWNERDRAW;
    if (flags & MF_POPUP) {
        g_allSubMenus.push_back((HMENU)(UINT_PTR)id);
        m_subMenus.push_back((HMENU)(UINT_PTR)id);
    }
    BCMenuData* data = new BCMenuData;
    data->text = text ? text : L"";
    data->menuFlags = flags;
    data->commandId = id;
    if (!(flags & (MF_SEPARATOR | MF_POPUP)))
        data->imageIndex =
            toolBarOrImage < 0 ? CommandImage(id) : AddToolBarImage((UINT)toolBarOrImage, id);
    m_items.push_back(data);
    BOOL ok = ::AppendMenuW(m_hMenu, flags, id, (LPCWSTR)data);
    if (m_loadMenu)
        TurnTopLevelIntoText();
    return ok;
}

void BCMenu::TurnTopLevelIntoText()
{
    const int count = ::GetMenuItemCount(m_hMenu);
    if (m_items.empty() || count <= 0)
        return;
    // Items the system put in front (a child window's icon) are skipped.
    int offset = 0;
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        ::GetMenuItemInfoW(m_hMenu, pos, TRUE, &info);
        wchar_t buf[256] = L"";
        ::GetMenuStringW(m_hMenu, pos, buf, 255, MF_BYPOSITION);
        if (info.dwItemData == (ULONG_PTR)m_items[0] || m_items[0]->text == buf) {
            offset = pos;
            break;
        }
    }
    for (size_t i = 0; i < m_items.size() && offset + (int)i < count; ++i) {
        HMENU sub = ::GetSubMenu(m_hMenu, offset + (int)i);
        if (sub)
            ::ModifyMenuW(m_hMenu, offset + (UINT)i, MF_BYPOSITION | MF_POPUP | MF_STRING,
                          (UINT_PTR)sub, m_items[i]->text.c_str());
    }
}

BOOL BCMenu::LoadMenu(UINT resourceId) { return LoadMenu(MAKEINTRESOURCEA(resourceId)); }

namespace {
// Walks one level of a menu template into menu; returns where it ended or
// NULL for a template that runs past its end.
const WORD* ParseLevel(BCMenu* menu, const WORD* p, const WORD* end)
{
    while (p < end) {
        WORD flags = *p++;
        WORD id = 0;
        if (!(flags & MF_POPUP)) {
            if (p >= end)
                return NULL;
            id = *p++;
        }
        const wchar_t* text = (const wchar_t*)p;
        while (p < end && *p)
            ++p;
        if (p >= end)
            return NULL;
        ++p;
        const UINT itemFlags = flags & ~(MF_END | MF_POPUP | MF_HILITE);
        if (flags & MF_POPUP) {
            BCMenu* sub = new BCMenu;
            sub->CreatePopupMenu();
            p = ParseLevel(sub, p, end);
            if (!p) {
                delete sub; // with whatever it held
                return NULL;
            }
            menu->AppendODMenu(text, itemFlags | MF_POPUP, (UINT)(UINT_PTR)sub->m_hMenu, -1);
        } else
            menu->AppendODMenu(text, itemFlags, id, -1);
        if (flags & MF_END)
            return p;
    }
    return NULL;
}
} // namespace

BOOL BCMenu::LoadMenu(LPCTSTR resourceName)
{
    HINSTANCE candidates[2] = {AfxGetResourceHandle(), ::GetModuleHandleA(NULL)};
    HRSRC res = NULL;
    HINSTANCE inst = NULL;
    for (HINSTANCE c : candidates)
        if ((res = ::FindResourceA(c, resourceName, (LPCSTR)RT_MENU)) != NULL) {
            inst = c;
            break;
        }
    if (!res)
        return FALSE;
    const DWORD size = ::SizeofResource(inst, res);
    const WORD* data = (const WORD*)::LockResource(::LoadResource(inst, res));
    if (!data || size < 4 || data[0] != 0)
        return FALSE;
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;
    const WORD* end = data + size / 2;
    const WORD* p = data + 2 + data[1] / 2;
    if (!ParseLevel(this, p, end)) {
        // A damaged template: nothing half-built is kept.
        DestroyMenu();
        return FALSE;
    }
    m_loadMenu = TRUE;
    TurnTopLevelIntoText();
    return TRUE;
}

void BCMenu::DeleteItems()
{
    for (BCMenuData* d : m_items)
        delete d;
    m_items.clear();
}

BOOL BCMenu::DestroyMenu()
{
    // Let go of the popups before destroying them, so that no item of this
    // menu refers to a destroyed menu.
    if (m_hMenu)
        for (int pos = ::GetMenuItemCount(m_hMenu) - 1; pos >= 0; --pos)
            if (::GetSubMenu(m_hMenu, pos))
                ::RemoveMenu(m_hMenu, pos, MF_BYPOSITION);
    if (m_hMenu)
        g_allSubMenus.erase(std::remove(g_allSubMenus.begin(), g_allSubMenus.end(), m_hMenu),
                            g_allSubMenus.end());
    std::vector<HMENU> subs;
    subs.swap(m_subMenus);
    for (HMENU h : subs) {
        g_allSubMenus.erase(std::remove(g_allSubMenus.begin(), g_allSubMenus.end(), h),
                            g_allSubMenus.end());
        BCMenu* sub = dynamic_cast<BCMenu*>(CMenu::FromHandlePermanent(h));
        if (sub && sub != this)
            delete sub; // its destructor destroys its own popups
        else if (!sub && ::IsMenu(h))
            ::DestroyMenu(h);
    }
    DeleteItems();
    if (m_checkMaps && !m_checkMapShare) {
        m_checkMaps->DeleteImageList();
        delete m_checkMaps;
    }
    m_checkMaps = NULL;
    m_loadMenu = FALSE;
    return m_hMenu ? CMenu::DestroyMenu() : FALSE;
}

BOOL BCMenu::ModifyODMenu(UINT position, UINT flags, UINT id, LPCSTR text)
{
    int pos = (int)position;
    BCMenu* holder = this;
    if (!(flags & MF_BYPOSITION)) {
        holder = FindMenuItem(position, &pos);
        if (!holder)
            return FALSE;
    }
    if (pos < 0 || pos >= (int)holder->m_items.size())
        return FALSE;
    BCMenuData* data = new BCMenuData;
    data->text = ToWide(text);
    data->menuFlags = flags;
    data->commandId = id;
    data->imageIndex = CommandImage(id);
    BOOL ok = ::ModifyMenuW(holder->m_hMenu, pos, (flags | MF_BYPOSITION), id,
                            (flags & MF_OWNERDRAW) ? (LPCWSTR)data : data->text.c_str());
    delete holder->m_items[pos];
    holder->m_items[pos] = data;
    return ok;
}

BCMenu* BCMenu::FindMenuItem(UINT id, int* position)
{
    const int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int pos = 0; pos < count; ++pos) {
        HMENU sub = ::GetSubMenu(m_hMenu, pos);
        if (!sub && ::GetMenuItemID(m_hMenu, pos) == id) {
            if (position)
                *position = pos;
            return this;
        }
        if (sub)
            if (BCMenu* child = dynamic_cast<BCMenu*>(CMenu::FromHandlePermanent(sub)))
                if (BCMenu* found = child->FindMenuItem(id, position))
                    return found;
    }
    if (position)
        *position = -1;
    return NULL;
}

BOOL BCMenu::GetMenuText(UINT idOrPosition, CString& text, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        if (idOrPosition >= m_items.size())
            return FALSE;
        text = ToAnsi(m_items[idOrPosition]->text);
        return TRUE;
    }
    int pos = -1;
    BCMenu* holder = FindMenuItem(idOrPosition, &pos);
    return holder ? holder->GetMenuText((UINT)pos, text, MF_BYPOSITION) : FALSE;
}

void BCMenu::ConvertMenu()
{
    const int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    std::vector<BCMenuData*> old;
    old.swap(m_items);
    std::vector<bool> used(old.size(), false);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        ::GetMenuItemInfoW(m_hMenu, pos, TRUE, &info);
        const bool popup = info.hSubMenu != NULL, separator = (info.fType & MFT_SEPARATOR) != 0;
        const UINT id = popup ? (UINT)(UINT_PTR)info.hSubMenu : info.wID;
        BCMenuData* match = NULL;
        for (size_t i = 0; i < old.size() && !match; ++i)
            if (!used[i] && old[i]->commandId == id && !separator) {
                used[i] = true;
                match = old[i];
            }
        wchar_t buf[256] = L"";
        ::GetMenuStringW(m_hMenu, pos, buf, 255, MF_BYPOSITION);
        if (!match) {
            match = new BCMenuData;
            match->commandId = separator ? 0 : id;
            match->menuFlags = MF_BYPOSITION | MF_OWNERDRAW | (popup ? MF_POPUP : 0) |
                               (separator ? MF_SEPARATOR : 0);
            match->text = buf;
            match->imageIndex = popup || separator ? -1 : CommandImage(id);
        } else if (popup && buf[0])
            match->text = buf;
        m_items.push_back(match);
        ::ModifyMenuW(m_hMenu, pos,
                      MF_BYPOSITION | MF_OWNERDRAW | (popup ? MF_POPUP : 0) |
                          (separator ? MF_SEPARATOR : 0),
                      popup ? (UINT_PTR)info.hSubMenu : info.wID, (LPCWSTR)match);
    }
    for (size_t i = 0; i < old.size(); ++i)
        if (!used[i])
            delete old[i];
}

LRESULT BCMenu::FindKeyboardShortcut(UINT c, UINT flags, CMenu* menu)
{
    BCMenu* bc = dynamic_cast<BCMenu*>(menu);
    if (!(flags & MF_POPUP) || !bc || !bc->m_hMenu)
        return 0;
    if ((int)bc->m_items.size() != ::GetMenuItemCount(bc->m_hMenu))
        bc->ConvertMenu();
    wchar_t key[3] = {L'&', (wchar_t)::towlower((wint_t)c), 0};
    for (size_t pos = 0; pos < bc->m_items.size(); ++pos) {
        std::wstring text = bc->m_items[pos]->text;
        for (auto& ch : text)
            ch = (wchar_t)::towlower(ch);
        if (text.find(key) != std::wstring::npos)
            return MAKELRESULT(pos, MNC_EXECUTE);
    }
    return 0;
}
