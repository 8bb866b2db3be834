// The shared-document lists and the network-disk page against a recorded host.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CBoardDocList.h"
#include "CDlgDocProperties.h"
#include "CDlgNetDisk.h"
#include "CDocListPair.h"
#include "CDocName.h"
#include "CDocShareList.h"
#include "CDocTransfer.h"
#include "CLanguageManager.h"
#include "CMeetingDocList.h"
#include "CTestKit.h"
#include "DocsResource.h"
#include "FakeDocHost.h"

namespace {

typedef std::vector<std::string> Lines;

// A plain parent window for the lists.
class ListParent
{
public:
    ListParent()
    {
        m_wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 500, 400, NULL, NULL,
                                GetModuleHandle(NULL), NULL);
    }
    ~ListParent() { DestroyWindow(m_wnd); }
    CWnd* Wnd() { return CWnd::FromHandle(m_wnd); }

private:
    HWND m_wnd;
};

template <class L>
std::unique_ptr<L> MakeList(FakeDocHost& host, ListParent& parent)
{
    std::unique_ptr<L> list(new L(&host));
    EXPECT_TRUE(list->CreateList(parent.Wnd(), 100, CRect(0, 0, 480, 380)));
    return list;
}

// The centre of a row, in the list's client coordinates.
CPoint RowPoint(CListCtrl& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_LABEL);
    return rect.CenterPoint();
}

void Command(CWnd& list, UINT id) { list.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

} // namespace

TEST(DocName, SplitsAtTheFirstDotForRowsAndAtTheLastForSaving)
{
    struct Case
    {
        const char* name;
        const char* rowText;
        const char* rowType;
        const char* saveTitle;
        const char* saveExtension;
    } cases[] = {
        {"plan.ppt", "plan", "ppt", "plan", "ppt"},
        {"plan.v2.ppt", "plan", "v2.ppt", "plan.v2", "ppt"},
        {"README", "README", "", "README", ""},
        {".hidden.txt", ".hidden.txt", "", ".hidden", "txt"},
        {"trailing.", "trailing", "", "trailing", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string text, type, title, extension;
        CDocName::SplitForRow(c.name, &text, &type);
        CDocName::SplitForSave(c.name, &title, &extension);
        EXPECT_EQ(text, c.rowText) << c.name;
        EXPECT_EQ(type, c.rowType) << c.name;
        EXPECT_EQ(title, c.saveTitle) << c.name;
        EXPECT_EQ(extension, c.saveExtension) << c.name;
    }
    const std::pair<const char*, const char*> extensions[] = {
        {"C:\\docs\\Talk.PPT", ".ppt"},
        {"C:\\a.b\\noext", "."},
        {"x.tar.GZ", ".gz"},
        {"C:/mixed/Pic.JpEg", ".jpeg"},
    };
    for (const auto& e : extensions)
        EXPECT_EQ(CDocName::LowerExtension(e.first), e.second) << e.first;
}

TEST(DocLists, RowsShowTheirNamesAndKeepTheirRecords)
{
    FakeDocHost host;
    ListParent parent;
    auto files = MakeList<CDocShareList>(host, parent);
    auto meeting = MakeList<CMeetingDocList>(host, parent);

    files->AddFile(2, 7, 0xFFFFFFFF, 1, "talk.final.ppt", "b", "store/7.htm");
    files->AddDocument(2, 8, 99, 3, 12, 800, 600, "NoDot", "srv", "store/8");
    meeting->AddDocument(2, 9, 1354, 1, 4, 1024, 768, "plan.v2.kqf", "", "store/9");

    ASSERT_EQ(files->GetItemCount(), 2);
    EXPECT_EQ(std::string(files->GetItemText(0, 0)), "talk");
    EXPECT_EQ(std::string(files->GetItemText(0, 1)), "final.ppt");
    EXPECT_EQ(std::string(files->GetItemText(1, 0)), "NoDot");
    EXPECT_EQ(std::string(files->GetItemText(1, 1)), "");
    ASSERT_EQ(meeting->GetItemCount(), 1);
    EXPECT_EQ(std::string(meeting->GetItemText(0, 0)), "plan.v2.kqf");

    const SHARED_DOC_RECORD* file = files->Record(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->docClass, DOC_KIND_FILE);
    EXPECT_EQ(file->folderId, 0xFFFFFFFFu);
    EXPECT_EQ(file->value, 0);
    EXPECT_EQ(file->address, "store/7.htm");
    EXPECT_EQ(file->path, "");
    const SHARED_DOC_RECORD* doc = files->Record(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->docClass, DOC_KIND_DOCUMENT);
    EXPECT_EQ(doc->value, 12);
    EXPECT_EQ(doc->valueA, 800u);
    EXPECT_EQ(doc->valueB, 600u);
    EXPECT_EQ(doc->secondName, "srv");
    EXPECT_EQ(doc->path, "store/8");

    // Names are found by id, cut to 30 characters; unknown ids change nothing.
    files->RenameDocument(8, 1, "a-name-that-is-longer-than-thirty-characters");
    EXPECT_EQ(files->GetDocumentName(8, 1), "a-name-that-is-longer-than-thi");
    files->RenameDocument(55, 1, "ghost");
    files->RemoveDocument(55, 0);
    meeting->RemoveDocument(7, 0);
    EXPECT_EQ(files->GetItemCount(), 2);
    EXPECT_EQ(meeting->GetItemCount(), 1);
    EXPECT_EQ(files->GetDocumentName(55, 0), "");
    EXPECT_EQ(std::string(files->GetItemText(0, 0)), "talk");

    files->RemoveDocument(7, 0);
    ASSERT_EQ(files->GetItemCount(), 1);
    EXPECT_EQ(files->Record(0)->id, 8u);
    EXPECT_EQ(files->FindRow(7), -1);

    // An entry named again (a list asked for arrives after the entry's own
    // announcement) replaces its row; a document of the same id is another entry.
    files->AddFile(2, 8, 0xFFFFFFFF, 0, "again.doc", "", "store/8b.htm");
    files->AddDocument(2, 8, 99, 3, 12, 800, 600, "Renamed", "srv", "store/8");
    ASSERT_EQ(files->GetItemCount(), 2);
    EXPECT_EQ(files->Record(0)->docClass, DOC_KIND_FILE);
    EXPECT_EQ(files->Record(0)->address, "store/8b.htm");
    EXPECT_EQ(files->Record(1)->docClass, DOC_KIND_DOCUMENT);
    EXPECT_EQ(std::string(files->GetItemText(1, 0)), "Renamed");
    files->RemoveDocument(8, 0);
    files->RemoveDocument(8, 1);
    EXPECT_EQ(files->GetItemCount(), 0);
    meeting->AddDocument(2, 9, 1354, 1, 4, 1024, 768, "plan.v2.kqf", "", "store/9");
    EXPECT_EQ(meeting->GetItemCount(), 1);

    // Reload empties the list and asks the server again; Clear only empties.
    meeting->Clear();
    EXPECT_EQ(meeting->GetItemCount(), 0);
    EXPECT_TRUE(host.calls.empty());
    files->Reload();
    EXPECT_EQ(files->GetItemCount(), 0);
    EXPECT_EQ(host.calls, Lines{"list"});
}

TEST(DocLists, OpeningAnItemGoesWhereItsKindSays)
{
    struct Case
    {
        const char* what;
        bool document;
        uint8_t entryKind;
        uint32_t folder;
        bool right;
        bool saveChosen;
        Lines calls;
    } cases[] = {
        {"file with the right",
         false,
         2,
         0xFFFFFFFF,
         true,
         true,
         {"page 1", "board http://h/x.htm"}},
        {"file without the right", false, 2, 0xFFFFFFFF, false, true, {"board http://h/x.htm"}},
        {"document with the right",
         true,
         2,
         5,
         true,
         true,
         {"page 0", "whiteboard 21 3 4 800x600 a.b.kqf srv store/21"}},
        {"document without the right",
         true,
         2,
         5,
         false,
         true,
         {"whiteboard 21 3 4 800x600 a.b.kqf srv store/21"}},
        {"entry not openable", false, 1, 0xFFFFFFFF, true, true, {}},
        {"meeting folder: downloaded",
         true,
         2,
         1354,
         true,
         true,
         {"save a.b kqf", "download store/21 C:\\saved\\file.kqf"}},
        {"meeting folder, save cancelled", true, 2, 1354, true, false, {"save a.b kqf"}},
    };
    ListParent parent;
    for (const Case& c : cases) {
        FakeDocHost host;
        host.controlRight = c.right;
        host.saveChosen = c.saveChosen;
        auto list = MakeList<CDocShareList>(host, parent);
        if (c.document)
            list->AddDocument(c.entryKind, 21, c.folder, 3, 4, 800, 600, "a.b.kqf", "srv",
                              "store/21");
        else
            list->AddFile(c.entryKind, 21, c.folder, 3, "a.b.kqf", "srv", "http://h/x.htm");
        // "打开" on the row under the context menu.
        HMENU menu = list->PrepareMenuAt(RowPoint(*list, 0));
        ASSERT_NE(menu, nullptr) << c.what;
        DestroyMenu(menu);
        Command(*list, ID_DOC_OPEN);
        EXPECT_EQ(host.calls, c.calls) << c.what;
    }
}

// A meeting document's name comes from the server as its sharer gave it:
// the save dialog proposes only a file name of its own, so no folder, drive
// or stream part of the name decides where the file goes.
TEST(DocLists, TheSaveDialogProposesOnlyAFileNameOfItsOwn)
{
    const std::pair<const char*, const char*> names[] = {
        {"..\\..\\Startup\\run.bat", "save run bat"},
        {"C:\\Windows\\win.ini", "save win ini"},
        {"plan.kqf:payload.exe", "save payload exe"},
        {"report\x81", "save report "},
        {"CON", "save  "},
    };
    ListParent parent;
    for (const auto& n : names) {
        FakeDocHost host;
        host.controlRight = true;
        auto list = MakeList<CDocShareList>(host, parent);
        list->AddDocument(2, 21, 1354, 3, 4, 800, 600, n.first, "srv", "store/21");
        HMENU menu = list->PrepareMenuAt(RowPoint(*list, 0));
        ASSERT_NE(menu, nullptr) << n.first;
        DestroyMenu(menu);
        Command(*list, ID_DOC_OPEN);
        ASSERT_FALSE(host.calls.empty()) << n.first;
        EXPECT_EQ(n.second, host.calls[0]) << n.first;
    }
}

TEST(DocLists, DoubleClickOpensTheSelectionOnlyInTheShareLists)
{
    ListParent parent;
    ShowWindow(parent.Wnd()->m_hWnd, SW_SHOWNOACTIVATE);
    FakeDocHost host;
    auto files = MakeList<CDocShareList>(host, parent);
    files->AddFile(2, 1, 0xFFFFFFFF, 0, "one.ppt", "", "addr-one");
    files->AddFile(2, 2, 0xFFFFFFFF, 0, "two.ppt", "", "addr-two");
    files->UpdateWindow();
    CTestKit::DoubleClick(files->m_hWnd, RowPoint(*files, 1));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !host.calls.empty(); }, 3000));
    EXPECT_EQ(host.calls, (Lines{"page 1", "board addr-two"}));

    FakeDocHost meetingHost;
    auto meeting = MakeList<CMeetingDocList>(meetingHost, parent);
    meeting->AddDocument(2, 3, 1354, 0, 1, 0, 0, "x.kqf", "", "store/3");
    meeting->UpdateWindow();
    CTestKit::DoubleClick(meeting->m_hWnd, RowPoint(*meeting, 0));
    CTestKit::PumpFor(200);
    EXPECT_TRUE(meetingHost.calls.empty());
}

// The whiteboard's online list beside the network disk's document list, the
// two as one target: each entry shows in both, the online list in one column
// of whole names as wide as the list, and a row opens in the whiteboard.
TEST(DocLists, TheBoardsOnlineListShowsTheDiskDocumentsAndOpensThemInTheWhiteboard)
{
    ListParent parent;
    ShowWindow(parent.Wnd()->m_hWnd, SW_SHOWNOACTIVATE);
    FakeDocHost host;
    auto disk = MakeList<CDocShareList>(host, parent);
    auto board = MakeList<CBoardDocList>(host, parent);
    CDocListPair pair(disk.get(), board.get());

    pair.AddDocument(2, 21, 5, 3, 4, 800, 600, "plan.v2.bmp", "srv", "store/21");
    pair.AddDocument(2, 22, 5, 0, 1, 640, 480, "notes.txt", "", "store/22");
    ASSERT_EQ(disk->GetItemCount(), 2);
    ASSERT_EQ(board->GetItemCount(), 2);
    EXPECT_EQ(std::string(disk->GetItemText(0, 0)), "plan");
    EXPECT_EQ(std::string(board->GetItemText(0, 0)), "plan.v2.bmp");
    EXPECT_EQ(std::string(board->GetItemText(1, 0)), "notes.txt");

    // One titled column that follows the list's width.
    HWND header = (HWND)board->SendMessage(LVM_GETHEADER);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(CBoardDocList::ColumnTitle(), "文件名称");
    char title[64] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    ASSERT_TRUE(board->SendMessage(LVM_GETCOLUMNA, 0, (LPARAM)&column));
    EXPECT_STREQ(title, "文件名称");
    for (int width : {147, 260}) {
        board->MoveWindow(0, 0, width, 300);
        CRect inside;
        board->GetClientRect(&inside);
        EXPECT_EQ(board->GetColumnWidth(0), inside.Width()) << width;
    }

    // A double click opens the row in the whiteboard, as the disk's list does.
    board->UpdateWindow();
    CTestKit::DoubleClick(board->m_hWnd, RowPoint(*board, 0));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !host.calls.empty(); }, 3000));
    EXPECT_EQ(host.calls, (Lines{"page 0", "whiteboard 21 3 4 800x600 plan.v2.bmp srv store/21"}));

    // Renamed and removed in both; a name from the first list that has it.
    pair.RenameDocument(22, 1, "minutes");
    EXPECT_EQ(pair.GetDocumentName(22, 1), "minutes");
    EXPECT_EQ(std::string(board->GetItemText(1, 0)), "minutes");
    disk->RemoveDocument(22, 1);
    EXPECT_EQ(pair.GetDocumentName(22, 1), "minutes");
    pair.RemoveDocument(21, 1);
    EXPECT_EQ(disk->GetItemCount(), 0);
    ASSERT_EQ(board->GetItemCount(), 1);
    EXPECT_EQ(board->Record(0)->id, 22u);

    // Reloaded, both empty and the server is asked once.
    host.calls.clear();
    pair.Reload();
    EXPECT_EQ(board->GetItemCount(), 0);
    EXPECT_EQ(host.calls, Lines{"list"});
    // Without the online list the pair is the disk's list.
    CDocListPair alone(disk.get(), nullptr);
    alone.AddDocument(2, 23, 5, 0, 1, 0, 0, "x.bmp", "", "store/23");
    EXPECT_EQ(disk->GetItemCount(), 1);
    EXPECT_EQ(alone.GetDocumentName(23, 1), "x");
}

TEST(DocLists, ContextMenusDeleteAndDownloadOpenableRowsOnly)
{
    ListParent parent;
    FakeDocHost host;
    auto files = MakeList<CDocShareList>(host, parent);
    auto meeting = MakeList<CMeetingDocList>(host, parent);
    files->AddFile(2, 11, 0xFFFFFFFF, 0, "a.ppt", "", "x");
    files->AddDocument(0, 12, 5, 0, 0, 0, 0, "b.txt", "", "y");
    meeting->AddDocument(2, 13, 1354, 0, 1, 0, 0, "c.kqf", "", "store/13");
    meeting->AddDocument(2, 14, 77, 0, 1, 0, 0, "d.kqf", "", "store/14");

    // No row under the point, no menu.
    EXPECT_EQ(files->PrepareMenuAt(CPoint(5, 370)), nullptr);
    EXPECT_EQ(files->MenuRow(), -1);
    Command(*files, ID_DOC_DELETE);
    EXPECT_TRUE(host.calls.empty());

    struct Case
    {
        CDocListBase* list;
        int row;
        UINT command;
        Lines calls;
    } cases[] = {
        {files.get(), 0, ID_DOC_DELETE, {"delete 11 0"}},
        {files.get(), 1, ID_DOC_DELETE, {}}, // not openable
        {files.get(), 1, ID_DOC_OPEN, {}},
        {meeting.get(), 0, ID_DOC_DELETE, {"delete 13 1"}},
        {meeting.get(),
         0,
         ID_DOC_DOWNLOAD,
         {"save c kqf", "download store/13 C:\\saved\\file.kqf"}},
        {meeting.get(), 1, ID_DOC_DOWNLOAD, {}}, // another folder
        {meeting.get(), 0, ID_DOC_UPLOAD, {"wbfile"}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        HMENU menu = c.list->PrepareMenuAt(RowPoint(*c.list, c.row));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(GetMenuItemCount(menu), 2);
        DestroyMenu(menu);
        EXPECT_EQ(c.list->MenuRow(), c.row);
        Command(*c.list, c.command);
        EXPECT_EQ(host.calls, c.calls) << c.row << " " << c.command;
    }
    // The row stays until the server's answer removes it.
    EXPECT_EQ(files->GetItemCount(), 2);

    // With the acting flag clear nothing is done.
    host.calls.clear();
    meeting->SetActing(false);
    HMENU menu = meeting->PrepareMenuAt(RowPoint(*meeting, 0));
    DestroyMenu(menu);
    Command(*meeting, ID_DOC_DELETE);
    EXPECT_TRUE(host.calls.empty());
}

TEST(NetDiskPage, LaysOutItsListsAndEnablesThemWithItsButtons)
{
    FakeDocHost host;
    CDocTransfer transfer(&host);
    ListParent parent;
    CDlgNetDisk page(&host, &transfer);
    ASSERT_TRUE(page.CreatePage(parent.Wnd()));
    page.MoveWindow(0, 0, 900, 600);

    struct Place
    {
        CWnd* wnd;
        CRect rect;
    } places[] = {
        {&page.Files(), CRect(0, 22, 740, 322)},
        {&page.Documents(), CRect(0, 346, 740, 600)},
        {&page.MeetingDocuments(), CRect(750, 22, 900, 600)},
        {page.GetDlgItem(IDC_NETDISK_UPLOAD_PPT), CRect(3, 3, 103, 22)},
        {page.GetDlgItem(IDC_NETDISK_UPLOAD_WB), CRect(0, 324, 100, 346)},
        {page.GetDlgItem(IDC_NETDISK_UPLOAD), CRect(853, 1, 900, 21)},
    };
    for (const Place& p : places) {
        ASSERT_NE(p.wnd, nullptr);
        CRect rect;
        p.wnd->GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        EXPECT_EQ(rect, p.rect) << p.wnd->GetDlgCtrlID();
    }

    const UINT controls[] = {IDC_NETDISK_UPLOAD_PPT, IDC_NETDISK_UPLOAD_WB,
                             IDC_NETDISK_UPLOAD,     IDC_NETDISK_FILES,
                             IDC_NETDISK_DOCS,       IDC_NETDISK_MEETING_DOCS};
    // Disabled when made, then as the rights go.
    for (int step = 0; step < 3; ++step) {
        const bool enable = step == 1;
        if (step > 0)
            page.EnableControls(enable);
        for (UINT id : controls)
            EXPECT_EQ(page.GetDlgItem(id)->IsWindowEnabled() != FALSE, enable) << id;
        // The button without an action is not shown.
        EXPECT_EQ(::GetWindowLongA(page.GetDlgItem(IDC_NETDISK_DOWNLOAD_PPT)->m_hWnd, GWL_STYLE) &
                      WS_VISIBLE,
                  0);
    }
    page.DestroyWindow();
}

TEST(NetDiskPage, UploadButtonsHonourTheRoomsBan)
{
    struct Case
    {
        UINT button;
        bool forbidden;
        Lines calls;
        size_t plainMessages;
    } cases[] = {
        {IDC_NETDISK_UPLOAD_PPT, false, {"properties"}, 0}, {IDC_NETDISK_UPLOAD_PPT, true, {}, 1},
        {IDC_NETDISK_UPLOAD_WB, false, {"wbdoc -1"}, 0},    {IDC_NETDISK_UPLOAD_WB, true, {}, 1},
        {IDC_NETDISK_UPLOAD, true, {"wbfile"}, 0},
    };
    ListParent parent;
    for (const Case& c : cases) {
        FakeDocHost host;
        host.forbidsUpload = c.forbidden;
        host.documentChosen = false;
        CDocTransfer transfer(&host);
        CDlgNetDisk page(&host, &transfer);
        ASSERT_TRUE(page.CreatePage(parent.Wnd()));
        page.EnableControls(true);
        CTestKit::ClickButton(page.GetDlgItem(c.button)->m_hWnd);
        EXPECT_EQ(host.calls, c.calls) << c.button;
        ASSERT_EQ(host.plainMessages.size(), c.plainMessages) << c.button;
        if (c.plainMessages) {
            EXPECT_EQ(host.plainMessages[0], "会议室禁止上传文件!");
        }
        page.DestroyWindow();
    }
}

TEST(DocProperties, OkNeedsAPathAndAName)
{
    CTestKit::MessageBoxes boxes;
    struct Case
    {
        const char* path;
        const char* name;
        INT_PTR result;
    } cases[] = {
        {"", "", IDCANCEL},
        {"C:\\a.txt", "", IDCANCEL},
        {"", "a.txt", IDCANCEL},
        {"C:\\docs\\a.txt", "shown name.txt", IDOK},
    };
    for (const Case& c : cases) {
        size_t before = boxes.Shown().size();
        CDlgDocProperties dlg;
        bool stayed = false;
        INT_PTR result = CTestKit::RunModal(dlg, [&](CDialog& d) {
            d.SetDlgItemText(IDC_DOC_PATH, c.path);
            d.SetDlgItemText(IDC_DOC_NAME, c.name);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // Refused: the box was shown and the dialog is still up, so it is cancelled here.
            stayed = boxes.Shown().size() > before && ::IsWindow(d.m_hWnd);
            if (stayed)
                d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(result, c.result) << c.path << "|" << c.name;
        if (c.result == IDOK) {
            EXPECT_EQ(boxes.Shown().size(), before);
            EXPECT_EQ(dlg.m_path, c.path);
            EXPECT_EQ(dlg.m_name, c.name);
        } else {
            EXPECT_TRUE(stayed);
            ASSERT_EQ(boxes.Shown().size(), before + 1);
            EXPECT_EQ(boxes.Shown().back().text, "文件路径和名不能为空");
        }
    }
}

// The context menus take their item texts from the language file's menu
// section, not from the string texts the lists are filled with.
TEST(DocLists, ContextMenuTextsComeFromTheLanguageFilesMenuSection)
{
    ListParent parent;
    FakeDocHost host;
    auto files = MakeList<CDocShareList>(host, parent);
    auto meeting = MakeList<CMeetingDocList>(host, parent);
    files->AddFile(2, 11, 0xFFFFFFFF, 0, "a.ppt", "", "x");
    meeting->AddDocument(2, 13, 1354, 0, 1, 0, 0, "c.kqf", "", "store/13");
    auto shown = [](CDocListBase& list) {
        std::vector<std::string> texts;
        HMENU menu = list.PrepareMenuAt(RowPoint(list, 0));
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        DestroyMenu(menu);
        return texts;
    };

    // A file whose menu section and string texts differ.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "doclist_lang\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "base").c_str(), nullptr);
    const std::string path = folder + "base\\menus.dll";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("[Info]\r\nCodePage=1250\r\nLanguage=Menus\r\n"
          "[String]\r\n61837=string open\r\n61838=string delete\r\n61839=string download\r\n"
          "[DocControlMenu]\r\n33046=menu open\r\n33047=menu delete\r\n33049=menu download\r\n",
          f);
    fclose(f);
    g_LangManager.ScanLanguageFiles(folder.c_str());
    ASSERT_TRUE(g_LangManager.SelectByCodePage(1250));
    EXPECT_EQ(shown(*files), (std::vector<std::string>{"menu open", "menu delete"}));
    EXPECT_EQ(shown(*meeting), (std::vector<std::string>{"menu download", "menu delete"}));

    // Each shipped language carries the section for every item.
    g_LangManager.ScanLanguageFiles();
    for (int codePage : {1252, 936}) {
        ASSERT_TRUE(g_LangManager.SelectByCodePage(codePage)) << codePage;
        struct
        {
            CDocListBase* list;
            UINT ids[2];
        } lists[] = {{files.get(), {ID_DOC_OPEN, ID_DOC_DELETE}},
                     {meeting.get(), {ID_DOC_DOWNLOAD, ID_DOC_DELETE}}};
        for (const auto& l : lists) {
            std::vector<std::string> expected;
            for (UINT id : l.ids) {
                std::string text;
                EXPECT_GT(g_LangManager.GetTextTo("DocControlMenu", id, text), 0)
                    << codePage << " " << id;
                expected.push_back(text);
            }
            EXPECT_EQ(shown(*l.list), expected) << codePage;
        }
    }
    DeleteFileA(path.c_str());
    RemoveDirectoryA((folder + "base").c_str());
    RemoveDirectoryA(folder.c_str());
}
