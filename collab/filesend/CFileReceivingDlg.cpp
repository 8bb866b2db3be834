#include "CFileReceivingDlg.h"

#include "CLanguageManager.h"
#include "TextIds.h"

#include "CPassLibrary.h"
#include "IFileSendHost.h"

#include <cstdio>

CFileReceivingDlg::CFileReceivingDlg(IFileSendHost* host, uint32_t transferId,
                                     const std::string& fileName)
    : CFileProgressDlg(IDD, "CFileReceivingDlg", host, fileName), m_transferId(transferId)
{}

bool CFileReceivingDlg::Start(const std::string& targetPath)
{
    const PASS_FUNCTIONS& pass = m_host->Pass().Functions();
    const std::string server = m_host->ServerAddress();
    if (!m_host->Pass().IsBound() ||
        !pass.StartReceive(server.c_str(), m_host->FileTransferPort(), m_host->RoomId(),
                           m_transferId, targetPath.c_str())) {
        m_host->ShowMessage(g_LangManager.Text(61448).c_str());
        DestroyWindow();
        return false;
    }
    Started(g_LangManager.Text(TEXT_RECEIVING).c_str());
    ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

int CFileReceivingDlg::Poll(int* progress)
{
    return m_host->Pass().Functions().PollReceive(m_transferId, progress);
}

void CFileReceivingDlg::StopTransfer() { m_host->Pass().Functions().StopReceive(m_transferId); }

void CFileReceivingDlg::Finished()
{
    const std::string text = g_LangManager.Text(TEXT_SAVED_TO) + m_host->GetReceiveFolder();
    m_host->ShowMessage(text.c_str());
}

void CFileReceivingDlg::Failed()
{
    char text[400];
    snprintf(text, sizeof text, g_LangManager.Format(TEXT_RECEIVE_FILE_FAILED).c_str(),
             m_fileName.c_str());
    m_host->ShowMessage(text);
}
