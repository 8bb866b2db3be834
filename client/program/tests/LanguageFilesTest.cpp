// Every dialog and menu of the built client against both shipped language
// files: a dialog that takes its texts from a language section finds its
// caption there in each language (a missing "Title" would blank the caption)
// and a text for each of its labelled controls, and each menu that is
// translated finds a text for every item and popup. The dialogs and menus
// are read from Halvern.exe itself, so that a new one must be named here
// with its section. Every text of the program's string table finds its key
// in each file's [String] section too, and every notice of the HTML views'
// engine its text in each language.
#include "CProgramHtmlHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string BinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text = path;
    return text.substr(0, text.rfind('\\') + 1);
}

// Where a dialog of the program takes its texts from: its language section,
// or none (a dialog of the program's own drawing that no language file
// names), and the controls whose texts the program writes itself.
struct DIALOG_TEXTS
{
    const char* section;
    std::vector<int> programTexts;
};

const std::map<int, DIALOG_TEXTS> kDialogs = {
    // The program's own windows.
    {100, {"CAboutDlg11", {}}},
    {107, {"CDlgLogin", {}}},
    {108, {"CDlgSelectConf", {}}},
    {590, {"CDlgRoomList", {}}},
    // The panes of the main window and their dialogs.
    {156, {"CDlgChat", {2113}}}, // the status line
    {142, {"CDlgLeft", {}}},
    {591, {"CDlgVoteList", {2017, 2018, 2019, 2021, 2022}}}, // the results
    {601, {"CDlgStartVote", {}}},
    {595, {"CDlgVote", {}}},
    {600, {"CDlgMeetingSettings", {}}},
    {539, {"CDlgBigVideo", {}}},
    {584, {nullptr, {}}}, // the splitter bar
    {562, {"CDlgRestoreBar", {}}},
    {588, {nullptr, {}}}, // the arrow bar
    {581, {"CDlgVolume", {}}},
    // Whiteboard and sharing.
    {543, {"CDlgWbToolPanel", {}}},
    {545, {"CDlgWbTopBar", {2071}}}, // the page count
    {566, {nullptr, {1, 2}}},        // the print progress: its buttons never show
    {131, {"CFileSendDlg", {}}},
    {129, {"CFileSendingDlg", {}}},
    {130, {"CFileReceivingDlg", {1015}}}, // the transfer's state
    {540, {"CDlgNetDisk", {}}},
    {586, {"CDlgDocProperties", {}}},
    {133, {"CPPTFileSendingDlg", {1015}}}, // the conversion's state
    {529, {"CDlgWBFileSending", {}}},
    {530, {"CDlgWbFileReceiving", {}}},
    {434, {"CRCManager", {}}},
    {234, {"CDlgRCOption", {}}},
    {592, {"CDlgScreenConfig", {}}},
    {569, {"CDlgWebBar", {}}},
    {132, {"CAutoDialog", {}}},
    // Media settings and video.
    {7245, {"CDlgDevice", {}}},
    {243, {"CDlgAudioConfig", {}}},
    {535, {"CDlgVideoConfig", {}}},
    {531, {"CDlgPathConfig", {}}},
    {526, {"CDlgLanguage", {}}},
    {520, {"CDlgImgProcConfig", {}}},
    {533, {"CDlgDeviceRemote", {}}},
    {244, {"CDlgVideoConfigRemote", {}}},
    {534, {"CDlgAudioConfigRemote", {}}},
    {611, {nullptr, {}}}, // the screen region capture: no texts
    {593, {"CDlgRecordTimer", {}}},
    {537, {nullptr, {}}}, // video render window
    {541, {nullptr, {}}}, // the own video window
    {527, {nullptr, {}}}, // a participant's video window
    {151, {"CDlgRight", {}}},
    {228, {"VideoControl_Dlg", {}}},
    {583, {"CDlgPanTiltSettings", {}}},
    {532, {"CDlgCameraConfig", {}}},
};

// The language section each menu of the program is translated by (null:
// none, the reason beside it).
const std::map<int, const char*> kMenus = {
    {128, "MainFrameMenu"},    {232, "DataWndMenuK"},    {142, "ManageFileMenuK"},
    {137, "MeetingModeMenuK"}, {216, "RequestMenuK"},    {135, "SplitScrMenuK"},
    {133, "ViewFileMenuK"},    {134, "WndModeMenuK"},    {432, "ChairControlMenu"},
    {521, "UserControlMenu"},  {517, "VideoDeviceMenu"}, {433, "VideoControlMenu"},
    {588, "UserSortMenu"},     {599, "SpeakerMenu"},
};
// The menu bar's own menu shows its top-level popups as buttons; the other
// menus are popups whose top level is never shown.
const int kMenuBar = 128;

// A control of a dialog template: its id and whether it carries a text.
struct TEMPLATE_CONTROL
{
    int id;
    bool text;
};

struct DIALOG_TEMPLATE
{
    DWORD style = 0;
    bool caption = false; // a caption text in the template
    std::vector<TEMPLATE_CONTROL> controls;
};

class TemplateReader
{
public:
    TemplateReader(const BYTE* data, DWORD size) : m_p(data), m_end(data + size) {}
    bool Ok() const { return m_p <= m_end; }
    WORD Word()
    {
        WORD v = 0;
        if (m_p + 2 <= m_end)
            memcpy(&v, m_p, 2);
        m_p += 2;
        return v;
    }
    DWORD Dword()
    {
        DWORD v = 0;
        if (m_p + 4 <= m_end)
            memcpy(&v, m_p, 4);
        m_p += 4;
        return v;
    }
    void Skip(size_t n) { m_p += n; }
    // A string or ordinal field; true when it held a string of characters.
    bool TextOrOrdinal()
    {
        const WORD first = Word();
        if (first == 0xFFFF) {
            Word();
            return false;
        }
        bool any = first != 0;
        while (first != 0 && Ok() && Word() != 0)
            any = true;
        return any;
    }
    void AlignDword(const BYTE* base)
    {
        while ((m_p - base) % 4)
            ++m_p;
    }

private:
    const BYTE* m_p;
    const BYTE* m_end;
};

bool ReadTemplate(const BYTE* data, DWORD size, DIALOG_TEMPLATE* out)
{
    TemplateReader r(data, size);
    const WORD version = r.Word(), signature = r.Word();
    const bool extended = version == 1 && signature == 0xFFFF;
    if (!extended) {
        r = TemplateReader(data, size);
        out->style = r.Dword();
        r.Dword(); // extended style
    } else {
        r.Dword(); // help id
        r.Dword(); // extended style
        out->style = r.Dword();
    }
    const WORD count = r.Word();
    r.Skip(8);         // position and size
    r.TextOrOrdinal(); // menu
    r.TextOrOrdinal(); // class
    out->caption = r.TextOrOrdinal();
    if (out->style & (DS_SETFONT | DS_SHELLFONT)) {
        r.Word(); // point size
        if (extended) {
            r.Word();  // weight
            r.Skip(2); // italic, character set
        }
        r.TextOrOrdinal(); // face
    }
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        r.AlignDword(data);
        TEMPLATE_CONTROL control = {};
        if (extended) {
            r.Dword(); // help id
            r.Dword(); // extended style
            r.Dword(); // style
            r.Skip(8);
            control.id = (int)r.Dword();
        } else {
            r.Dword(); // style
            r.Dword(); // extended style
            r.Skip(8);
            control.id = (int)r.Word();
        }
        r.TextOrOrdinal(); // class
        control.text = r.TextOrOrdinal();
        const WORD extra = r.Word();
        r.Skip(extra);
        out->controls.push_back(control);
    }
    return r.Ok();
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(param)->push_back((int)(ULONG_PTR)name);
    return TRUE;
}

std::vector<int> ResourceIds(HMODULE module, LPCSTR type)
{
    std::vector<int> ids;
    EnumResourceNamesA(module, type, CollectName, (LONG_PTR)&ids);
    return ids;
}

// A key's value in a language file; empty when missing.
std::string Value(const std::string& file, const char* section, const std::string& key)
{
    char text[512] = {};
    GetPrivateProfileStringA(section, key.c_str(), "", text, sizeof text, file.c_str());
    return text;
}

// Walks a menu: each command item needs its key, each shown popup that
// holds a command the "p" key of its first command.
void CheckMenu(HMENU menu, bool popupsShown, const std::string& file, const char* section,
               const std::string& where, std::vector<std::string>* missing)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (popup) {
            int first = 0;
            for (int k = 0; k < GetMenuItemCount(popup) && first <= 0; ++k)
                if (!GetSubMenu(popup, k))
                    first = (int)GetMenuItemID(popup, k);
            if (popupsShown && first > 0 &&
                Value(file, section, std::to_string(first) + "p").empty())
                missing->push_back(where + " popup " + std::to_string(first) + "p");
            if (first > 0)
                CheckMenu(popup, true, file, section, where, missing);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id != 0 && id != (UINT)-1 && Value(file, section, std::to_string(id)).empty())
            missing->push_back(where + " item " + std::to_string(id));
    }
}

// The text an item of a menu shows in a language: the file's (for a popup
// the "p" key of its first command), or the menu's own where the file gives
// none or the menu is not translated.
std::string ShownText(HMENU menu, int pos, const std::string& file, const char* section)
{
    std::string key;
    if (HMENU popup = GetSubMenu(menu, pos)) {
        for (int k = 0; k < GetMenuItemCount(popup) && key.empty(); ++k)
            if (!GetSubMenu(popup, k) && (int)GetMenuItemID(popup, k) > 0)
                key = std::to_string(GetMenuItemID(popup, k)) + "p";
    } else {
        key = std::to_string(GetMenuItemID(menu, pos));
    }
    std::string text = section && !key.empty() ? Value(file, section, key) : std::string();
    if (text.empty()) {
        char own[256] = {};
        GetMenuStringA(menu, pos, own, sizeof own, MF_BYPOSITION);
        text = own;
    }
    return text;
}

// Two items of one menu (or of one popup in it) never read alike: a user
// could not tell them apart, and a text taken from the wrong key shows so.
void CheckDistinct(HMENU menu, const std::string& file, const char* section,
                   const std::string& where, std::vector<std::string>* alike)
{
    std::map<std::string, int> seen; // text: the position that showed it first
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (!popup && GetMenuItemID(menu, i) == 0)
            continue; // a separator
        const std::string text = ShownText(menu, i, file, section);
        if (text.empty())
            continue;
        auto first = seen.emplace(text, i);
        if (!first.second)
            alike->push_back(where + " items " + std::to_string(first.first->second) + " and " +
                             std::to_string(i) + " (ids " +
                             std::to_string((int)GetMenuItemID(menu, first.first->second)) + ", " +
                             std::to_string((int)GetMenuItemID(menu, i)) + ") both read \"" + text +
                             "\"");
        if (popup)
            CheckDistinct(popup, file, section, where, alike);
    }
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

} // namespace

TEST(LanguageFiles, EveryDialogAndMenuOfTheProgramFindsItsTextsInBothFiles)
{
    const std::string bin = BinFolder();
    HMODULE program =
        LoadLibraryExA((bin + "Halvern.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, program) << "no Halvern.exe in " << bin;
    const std::vector<std::string> files = {bin + "base\\Chinese.dll", bin + "base\\English.dll"};
    for (const std::string& file : files)
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str())) << file;

    std::vector<std::string> unknown, missing, untranslatable, alike;
    const std::vector<int> dialogs = ResourceIds(program, RT_DIALOG);
    EXPECT_GT(dialogs.size(), 30u);
    for (int id : dialogs) {
        auto entry = kDialogs.find(id);
        if (entry == kDialogs.end()) {
            unknown.push_back("dialog " + std::to_string(id));
            continue;
        }
        const DIALOG_TEXTS& texts = entry->second;
        HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(id), RT_DIALOG);
        HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
        const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
        DIALOG_TEMPLATE dialog;
        ASSERT_TRUE(data && ReadTemplate(data, SizeofResource(program, found), &dialog)) << id;
        for (const TEMPLATE_CONTROL& control : dialog.controls) {
            const bool own = std::find(texts.programTexts.begin(), texts.programTexts.end(),
                                       control.id) != texts.programTexts.end();
            // A text that no language file can reach: in a dialog without a
            // section, or on a control without an id of its own.
            if (control.text && !own &&
                (!texts.section || control.id == 0xFFFF || control.id == -1 || control.id == 0))
                untranslatable.push_back("dialog " + std::to_string(id) + " control " +
                                         std::to_string(control.id));
        }
        if (!texts.section)
            continue;
        for (const std::string& file : files) {
            const std::string where =
                file.substr(file.rfind('\\') + 1) + " [" + texts.section + "]";
            // The language manager sets the caption from "Title", empty when
            // it is missing.
            if ((dialog.style & WS_CAPTION) == WS_CAPTION &&
                Value(file, texts.section, "Title").empty())
                missing.push_back(where + " Title");
            for (const TEMPLATE_CONTROL& control : dialog.controls) {
                const bool own = std::find(texts.programTexts.begin(), texts.programTexts.end(),
                                           control.id) != texts.programTexts.end();
                if (!control.text || own || control.id == 0xFFFF || control.id == -1 ||
                    control.id == 0)
                    continue;
                const std::string key = std::to_string(control.id);
                if (Value(file, texts.section, key).empty() && Value(file, "Common", key).empty())
                    missing.push_back(where + " control " + key);
            }
        }
    }

    const std::vector<int> menus = ResourceIds(program, RT_MENU);
    EXPECT_GT(menus.size(), 5u);
    for (int id : menus) {
        auto entry = kMenus.find(id);
        if (entry == kMenus.end()) {
            unknown.push_back("menu " + std::to_string(id));
            continue;
        }
        HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(id));
        ASSERT_NE(nullptr, menu) << id;
        for (const std::string& file : files) {
            const std::string where = file.substr(file.rfind('\\') + 1) + " [" +
                                      (entry->second ? entry->second : "menu") + " " +
                                      std::to_string(id) + "]";
            if (entry->second)
                CheckMenu(menu, id == kMenuBar, file, entry->second, where, &missing);
            CheckDistinct(menu, file, entry->second, where, &alike);
        }
        DestroyMenu(menu);
    }
    FreeLibrary(program);

    EXPECT_TRUE(unknown.empty()) << "name the language section of each new one here:\n"
                                 << Join(unknown);
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing:\n" << Join(missing);
    EXPECT_TRUE(untranslatable.empty())
        << "texts that stay in the program's own language (give the control an id and its "
           "dialog a section):\n"
        << Join(untranslatable);
    EXPECT_TRUE(alike.empty()) << "two commands of one menu read alike:\n" << Join(alike);
}

TEST(LanguageFiles, EveryTextOfTheStringTableFindsItsKeyInBothFiles)
{
    const std::string bin = BinFolder();
    HMODULE program =
        LoadLibraryExA((bin + "Halvern.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, program) << "no Halvern.exe in " << bin;
    const std::vector<std::string> files = {bin + "base\\Chinese.dll", bin + "base\\English.dll"};
    for (const std::string& file : files)
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str())) << file;

    // The table is stored in blocks of sixteen: block n holds ids 16(n-1)
    // to 16(n-1)+15.
    std::vector<unsigned> ids;
    for (int block : ResourceIds(program, RT_STRING))
        for (unsigned id = (unsigned)(block - 1) * 16; id < (unsigned)block * 16; ++id) {
            char text[1024] = {};
            // The program's own name (0xE000) names its registry key and is
            // never shown.
            if (id != 0xE000 && LoadStringA(program, id, text, sizeof text) > 0)
                ids.push_back(id);
        }
    FreeLibrary(program);
    EXPECT_GT(ids.size(), 200u);

    std::vector<std::string> missing;
    for (const std::string& file : files)
        for (unsigned id : ids)
            if (Value(file, "String", std::to_string(id)).empty())
                missing.push_back(file.substr(file.rfind('\\') + 1) + " [String] " +
                                  std::to_string(id));
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing:\n" << Join(missing);
}

// Each notice the HTML views' engine shows has a text of its own in the
// program's string table and in each file, in that file's language alone:
// a notice without one shows the engine's own text in both languages.
TEST(LanguageFiles, EveryNoticeOfTheHtmlEngineHasItsTextInEachLanguage)
{
    const std::string bin = BinFolder();
    HMODULE program =
        LoadLibraryExA((bin + "Halvern.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, program) << "no Halvern.exe in " << bin;
    const std::string chinese = bin + "base\\Chinese.dll", english = bin + "base\\English.dll";
    // A run of Latin letters as long as an English word of the engine's
    // texts ("KB" is written in both languages).
    auto latinWord = [](const std::string& text) {
        int run = 0;
        for (unsigned char c : text) {
            run = (c < 0x80 && isalpha(c)) ? run + 1 : 0;
            if (run >= 3)
                return true;
        }
        return false;
    };
    auto wide = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return (unsigned char)c >= 0x80; });
    };
    std::set<unsigned> ids;
    for (int n = 0; n < HTML_NOTICE_COUNT; ++n) {
        const unsigned id = CProgramHtmlHost::TextId(static_cast<HTML_NOTICE>(n));
        SCOPED_TRACE("notice " + std::to_string(n) + ", text " + std::to_string(id));
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(ids.insert(id).second) << "two notices share a text";
        char own[1024] = {};
        EXPECT_GT(LoadStringA(program, id, own, sizeof own), 0) << "not in the string table";
        const std::string zh = Value(chinese, "String", std::to_string(id));
        const std::string en = Value(english, "String", std::to_string(id));
        EXPECT_TRUE(wide(zh) && !latinWord(zh)) << "Chinese: " << zh;
        EXPECT_TRUE(!en.empty() && !wide(en) && latinWord(en)) << "English: " << en;
    }
    FreeLibrary(program);
}
