#include "CBoardDocList.h"

#include "CLanguageManager.h"
#include "TextIds.h"

CBoardDocList::CBoardDocList(IDocShareHost* host) : CDocShareList(host) {}

std::string CBoardDocList::ColumnTitle() { return g_LangManager.Text(TEXT_DOC_NAME); }

void CBoardDocList::AddColumns()
{
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    InsertColumn(0, ColumnTitle().c_str(), LVCFMT_LEFT, 150);
    FitColumn();
}

void CBoardDocList::AddRow(SHARED_DOC_RECORD* record) { AppendRow(record, record->name); }

void CBoardDocList::FitColumn()
{
    CRect inside;
    GetClientRect(&inside);
    if (inside.Width() > 0)
        SetColumnWidth(0, inside.Width());
}

void CBoardDocList::SetColumnTitle()
{
    const std::string title = ColumnTitle();
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<char*>(title.c_str());
    SendMessage(LVM_SETCOLUMNA, 0, (LPARAM)&column);
}

LRESULT CBoardDocList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base keeps every exception inside; what follows throws none.
    const LRESULT result = CDocShareList::WindowProc(message, wParam, lParam);
    if (!m_hWnd)
        return result;
    if (message == WM_SIZE)
        FitColumn();
    else if (message == WM_LANGUAGE_CHANGED)
        SetColumnTitle();
    return result;
}
