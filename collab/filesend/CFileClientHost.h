#pragma once
#include "CWin32ProcessLauncher.h"
#include "IFileSendHost.h"

// The file transfer's host in the running client: the logged-in meeting,
// the file-transfer port of the settings, the client's own file-transfer
// library, the command connection for the offers, the client's boxes, the
// system's file and folder pickers, the receive folder of the settings, and
// the system's file browser to show it.
class CFileClientHost : public IFileSendHost
{
public:
    // launcher starts the file browser (a test's); null: the system's.
    explicit CFileClientHost(IProcessLauncher* launcher = nullptr);

    CUserTable& Users() override;
    uint32_t OwnUserId() override;
    std::string ServerAddress() override;
    uint16_t FileTransferPort() override;
    uint32_t RoomId() override;
    CPassLibrary& Pass() override;
    HWND MainWindow() override;
    bool SendFileOffer(uint32_t size, uint32_t transferId, const std::string& name,
                       const std::vector<uint32_t>& recipients) override;
    void ShowMessage(const char* text) override;
    bool AskYesNo(const char* text) override;
    bool ChooseFile(CWnd* owner, std::string* path) override;
    bool ChooseRecipients(CFileSendDlg& dlg) override;
    bool ChooseFolder(CWnd* owner, std::string* folder) override;
    std::string GetReceiveFolder() override { return m_receiveFolder; }
    void SetReceiveFolder(const std::string& folder) override { m_receiveFolder = folder; }
    bool OpenFolder(const std::string& folder) override;

private:
    std::string m_receiveFolder;
    CWin32ProcessLauncher m_systemLauncher;
    IProcessLauncher* m_launcher;
};
