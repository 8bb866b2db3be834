#pragma once
#include "afxwin.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CUserTable.h"
#include "PaneContext.h"

// The owner-drawn list of the meeting's participants: the own user first,
// the others by role in order of arrival, each row with its role, name,
// meeting-control, speech and video marks. For the host a right click opens
// the menu by which the meeting is driven; every change goes to the server.
class CUserListBox : public CListBox
{
public:
    enum : int { ITEM_HEIGHT = 22 };

    explicit CUserListBox(const PANE_CONTEXT& context);
    ~CUserListBox() override;

    BOOL CreateList(CWnd* parent, const RECT& rect, UINT id);

    void AddUser(uint32_t userId);
    void RemoveUser(uint32_t userId);
    void RefreshUser(uint32_t userId);
    // The row of a user, -1 when not listed.
    int FindUser(uint32_t userId) const;

    // Checks and greys the host menu's items for a participant (self: the
    // clicked participant is the own user).
    // controlledUser: the participant whose computer this one controls (0: none).
    static void ApplyMenuStates(HMENU menu, const USER_INFO& user, bool self,
                                uint32_t controlledUser = 0);
    // Opens the host menu over a row as a right click does (only for the
    // host, on a known participant); the menu is tracked at the point.
    void OpenHostMenu(CPoint clientPoint);
    // Carries out a host menu command on the participant of the last menu.
    void RunMenuCommand(UINT command);
    void SetMenuUser(uint32_t userId) { m_menuUser = userId; }
    uint32_t GetMenuUser() const { return m_menuUser; }
    HMENU GetHostMenu() const
    {
        return m_menu.GetSafeHmenu() ? ::GetSubMenu(m_menu.GetSafeHmenu(), 0) : NULL;
    }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LoadImages();
    void TranslateMenus();
    // The row a new participant of the given role goes to (-1: the end).
    int InsertPosition(uint32_t self, uint8_t role) const;
    // Takes the rows' users again from the list itself.
    void ReadRows() const;
    void RowInserted(int index, uint32_t userId);
    void RowDeleted(int index);

    PANE_CONTEXT m_ctx;
    CMenu m_menu;
    CMenu m_videoMenu;
    CMenu m_dataMenu;
    CBrush m_brush;
    HBITMAP m_images[12] = {};
    uint32_t m_menuUser = 0;
    // The users of the rows, top to bottom, and the row of each user: a
    // participant is found without asking the list for every row.
    mutable std::vector<uint32_t> m_rows;
    mutable std::unordered_map<uint32_t, int> m_rowOf;
    // False once the rows were changed other than through this class.
    mutable bool m_rowsKnown = true;
    // This class changes the rows itself.
    bool m_ownChange = false;
};
