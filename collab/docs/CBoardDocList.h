#pragma once
#include "CDocShareList.h"

#include <string>

// The whiteboard's online documents: the meeting's whiteboard-format
// documents, the rows of the network disk's document list, shown as whole
// names in one column that fills the narrow pane beside the board. A row
// opens in the whiteboard as it does from the network disk.
class CBoardDocList : public CDocShareList
{
public:
    explicit CBoardDocList(IDocShareHost* host);

    // The column's title in the current language.
    static std::string ColumnTitle();

protected:
    void AddColumns() override;
    void AddRow(SHARED_DOC_RECORD* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The one column as wide as the list's inside.
    void FitColumn();
    void SetColumnTitle();
};
