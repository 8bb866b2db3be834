#include "CFileTransfers.h"

#include "CLanguageManager.h"
#include "TextIds.h"

#include "afxwin.h"

#include "ClientLog.h"
#include "CFileReceivingDlg.h"
#include "CFileSendDlg.h"
#include "CFileSendingDlg.h"
#include "CPeerFileName.h"
#include "CUserTable.h"
#include "IFileSendHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The byte positions of the characters of text: a lead byte of the
// program's code page takes its trail byte with it.
std::vector<size_t> CharStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        if (IsDBCSLeadByte((BYTE)text[i]) && i + 1 < text.size())
            ++i;
    }
    return starts;
}

} // namespace

CFileTransfers::~CFileTransfers()
{
    // Each dialog stops its transfer when its window goes.
    for (HWND dialog : m_dialogs)
        if (::IsWindow(dialog))
            ::DestroyWindow(dialog);
}

std::string CFileTransfers::BaseName(const std::string& path)
{
    size_t start = 0;
    for (size_t i : CharStarts(path))
        if (path[i] == '\\')
            start = i + 1;
    return path.substr(start);
}

std::string CFileTransfers::TrimFolder(const std::string& folder)
{
    std::string trimmed = folder;
    // Only a backslash that is a character of its own, not a trail byte.
    while (!trimmed.empty()) {
        const std::vector<size_t> starts = CharStarts(trimmed);
        if (trimmed[starts.back()] != '\\')
            break;
        trimmed.resize(starts.back());
    }
    return trimmed;
}

std::string CFileTransfers::FreeTarget(const std::string& folder, const std::string& name,
                                       const std::vector<std::string>& taken)
{
    auto isFree = [&taken](const std::string& path) {
        for (const std::string& t : taken)
            if (::lstrcmpiA(t.c_str(), path.c_str()) == 0)
                return false;
        return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
               ::GetFileAttributesA((path + ".part").c_str()) == INVALID_FILE_ATTRIBUTES;
    };
    const std::string first = TrimFolder(folder) + "\\" + name;
    if (isFree(first))
        return first;
    // "report.doc" is kept as "report (2).doc", and so on.
    const size_t dot = name.rfind('.');
    const bool extension = dot != std::string::npos && dot > 0;
    const std::string stem = extension ? name.substr(0, dot) : name;
    const std::string tail = extension ? name.substr(dot) : std::string();
    for (int n = 2; n < 10000; ++n) {
        const std::string path =
            TrimFolder(folder) + "\\" + stem + " (" + std::to_string(n) + ")" + tail;
        if (isFree(path))
            return path;
    }
    return std::string();
}

void CFileTransfers::Track(HWND dialog)
{
    m_dialogs.erase(
        std::remove_if(m_dialogs.begin(), m_dialogs.end(), [](HWND h) { return !::IsWindow(h); }),
        m_dialogs.end());
    m_dialogs.push_back(dialog);
}

std::vector<std::string> CFileTransfers::RunningTargets()
{
    m_targets.erase(
        std::remove_if(m_targets.begin(), m_targets.end(),
                       [](const std::pair<HWND, std::string>& t) { return !::IsWindow(t.first); }),
        m_targets.end());
    std::vector<std::string> targets;
    for (const auto& t : m_targets)
        targets.push_back(t.second);
    return targets;
}

std::vector<HWND> CFileTransfers::OpenDialogs()
{
    std::vector<HWND> open;
    for (HWND dialog : m_dialogs)
        if (::IsWindow(dialog))
            open.push_back(dialog);
    return open;
}

int CFileTransfers::StartFileSend(uint32_t preselectedUser)
{
    std::string path;
    if (!m_host->ChooseFile(CWnd::FromHandle(m_host->MainWindow()), &path))
        return 1;
    CFileSendDlg chooser(m_host, path, preselectedUser, CWnd::FromHandle(m_host->MainWindow()));
    if (!m_host->ChooseRecipients(chooser))
        return 1;
    path = chooser.GetPath();
    const std::vector<uint32_t>& recipients = chooser.GetRecipients();

    WIN32_FILE_ATTRIBUTE_DATA status;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &status) ||
        (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_host->ShowMessage(g_LangManager.Text(TEXT_FILE_NOT_FOUND).c_str());
        return 0;
    }
    // The offer counts its recipients in one byte.
    if (recipients.size() > MAX_RECIPIENTS) {
        m_host->ShowMessage(g_LangManager.Text(TEXT_TOO_MANY_RECIPIENTS).c_str());
        return 0;
    }

    const std::string fileName = BaseName(path);
    CFileSendingDlg* dialog = new CFileSendingDlg(m_host, fileName);
    if (!dialog->CreateHidden()) {
        delete dialog;
        m_host->ShowMessage(g_LangManager.Text(TEXT_FILE_SEND_START_FAILED).c_str());
        return 0;
    }
    const HWND window = dialog->m_hWnd;
    if (!dialog->Start(path))
        return 0; // told and destroyed
    Track(window);
    if (!m_host->SendFileOffer(status.nFileSizeLow, dialog->GetHandle(), fileName, recipients)) {
        // Nobody would hear of the file: the upload is given up.
        dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        char text[400];
        snprintf(text, sizeof text, g_LangManager.Format(TEXT_SEND_FILE_FAILED).c_str(),
                 fileName.c_str());
        m_host->ShowMessage(text);
        return 0;
    }
    dialog->ShowWindow(SW_SHOWNOACTIVATE);
    return 1;
}

void CFileTransfers::StartFileReceive(uint32_t senderId, uint32_t fileSize, uint32_t transferId,
                                      const char* offeredName)
{
    (void)fileSize;
    const std::string offered = offeredName ? offeredName : "";
    std::string name;
    const bool safe = CPeerFileName::Make(offered, &name);
    CFileReceivingDlg* dialog = new CFileReceivingDlg(m_host, transferId, safe ? name : offered);
    if (!dialog->CreateHidden()) {
        delete dialog;
        return;
    }
    const HWND window = dialog->m_hWnd;
    Track(window);
    char sender[sizeof(USER_INFO::name) + 1] = {};
    if (!m_host->Users().GetUserName(senderId, sender)) {
        dialog->DestroyWindow();
        return;
    }
    char text[600];
    if (!safe) {
        snprintf(text, sizeof text, g_LangManager.Format(TEXT_BAD_FILE_NAME).c_str(), sender,
                 offered.c_str());
        dialog->DestroyWindow();
        m_host->ShowMessage(text);
        return;
    }
    if (m_refusals.Holds(senderId, ::GetTickCount())) {
        g_Log.Write(0, "file offer %u of user %u dropped: the user refused him lately\n",
                    transferId, senderId);
        dialog->DestroyWindow();
        return;
    }
    snprintf(text, sizeof text, g_LangManager.Format(TEXT_RECEIVE_FILE_ASK).c_str(), sender,
             name.c_str());
    const bool accepted = m_host->AskYesNo(text);
    if (!accepted)
        m_refusals.Refused(senderId, ::GetTickCount());
    if (!::IsWindow(window))
        return;
    if (!accepted) {
        // A refusal sends nothing: the offer is simply dropped.
        dialog->DestroyWindow();
        return;
    }
    std::string folder;
    if (m_host->ChooseFolder(dialog, &folder) && !folder.empty())
        m_host->SetReceiveFolder(folder);
    if (!::IsWindow(window))
        return;
    // A file of the same name already there stays, and so does one still
    // being fetched: the new one takes a free name beside them.
    const std::string target = FreeTarget(m_host->GetReceiveFolder(), name, RunningTargets());
    if (target.empty()) {
        dialog->DestroyWindow();
        m_host->ShowMessage("接收文件夹中同名的文件太多,无法接收!");
        return;
    }
    if (dialog->Start(target))
        m_targets.emplace_back(window, target);
}

void CFileTransfers::OpenReceiveFolder()
{
    m_host->OpenFolder(TrimFolder(m_host->GetReceiveFolder()));
}
