#pragma once
#include "CRefusalHold.h"
#include "IFileReceiver.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class IFileSendHost;

// Files sent between participants: a file goes up to the server's file
// store while the recipients are told of it (2071), and each recipient who
// accepts the offer (2072) fetches it into the folder chosen. Each transfer
// runs in its own progress dialog; what still runs when this object goes is
// stopped.
class CFileTransfers : public IFileReceiver
{
public:
    explicit CFileTransfers(IFileSendHost* host) : m_host(host) {}
    ~CFileTransfers() override;
    CFileTransfers(const CFileTransfers&) = delete;
    CFileTransfers& operator=(const CFileTransfers&) = delete;

    // The most recipients one offer can name.
    enum { MAX_RECIPIENTS = 255 };

    // Asks for a file and its recipients (one ticked beforehand) and starts
    // sending it: 1 when the user cancelled or the transfer started, 0 when
    // it failed after the recipients were chosen.
    int StartFileSend(uint32_t preselectedUser);
    // An offer of another participant: asked (its name made fit first,
    // CPeerFileName), then fetched into the folder the user picks, beside
    // any file of the same name. A sender whose offer the user refused is
    // not asked about again for a while: his offers are dropped meanwhile.
    void StartFileReceive(uint32_t senderId, uint32_t fileSize, uint32_t transferId,
                          const char* name) override;
    // The receive folder in the file browser.
    void OpenReceiveFolder();

    // The progress dialogs still open, oldest first.
    std::vector<HWND> OpenDialogs();

    // Where a received file of this name goes in the folder: the name
    // itself, or, when it is taken, the first free "name (2).ext",
    // "name (3).ext", ...; empty when none is free. A name is taken by a
    // file there, by a part being written beside it ("<name>.part") and by
    // a path of taken (the targets of fetches still running).
    static std::string FreeTarget(const std::string& folder, const std::string& name,
                                  const std::vector<std::string>& taken = {});
    // The part of a path after its last backslash (double-byte aware).
    static std::string BaseName(const std::string& path);
    // A folder without its trailing backslashes.
    static std::string TrimFolder(const std::string& folder);

private:
    void Track(HWND dialog);
    // The targets of the receive dialogs still open.
    std::vector<std::string> RunningTargets();

    IFileSendHost* m_host;
    std::vector<HWND> m_dialogs;
    // Each fetch's target by its dialog, from its start.
    std::vector<std::pair<HWND, std::string>> m_targets;
    CRefusalHold m_refusals;
};
