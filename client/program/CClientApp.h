#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "afxwin.h"
#include "CHttpDownLoad.h"
#include "CProgramHtmlHost.h"
#include "CRestartAfterClose.h"
#include "CWin32LibraryLoader.h"
#include "CWin32ProcessLauncher.h"
#include "EditionOptions.h"
#include "IRoomLogin.h"
#include "IServerVersionCheck.h"

class CDlgLogin;
class CDlgSelectConf;
class ILibraryLoader;
class IProcessLauncher;
class ISettingsStore;

// The client's application object: binds the media libraries, opens the
// log, starts Winsock and the audio manager, loads the settings, makes the
// working folders, brings the user into a room (from the command line or
// through the login dialogs) and creates the main window. Its exit saves
// the settings and cleans up. The login dialogs reach it only as their
// version check and room login.
class CClientApp : public CWinApp, public IServerVersionCheck, public IRoomLogin
{
public:
    // edition: what this edition of the client does otherwise; the app
    // installs the virtual printer with it and composes the main window
    // with it.
    explicit CClientApp(const EDITION_OPTIONS& edition);
    ~CClientApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // What the two editions do differently: the media libraries bound,
    // the audio started with the program, the upgrade when the server runs
    // another version (from the command line or the login dialog) and the
    // login dialog shown.
    virtual bool BindMediaLibraries();
    virtual void StartAudio();
    void Upgrade(const CString& server, bool fromLoginDialog) override;
    virtual CDlgLogin* NewLoginDialog();
    // Direct login from the command line: server address, room name, room
    // id, user name, password and an optional login mode, each may be quoted.
    bool ParseCommandLine();
    bool ParseCommandLine(const char* commandLine);
    bool CheckServerVersion(const char* address) override;
    bool IsSameVersion() override;
    bool LoginToServer() override;
    bool GetUpdateServers(const CString& address, CStringList* servers, uint16_t* port);
    bool StartUpdater(const CStringList* servers, uint16_t port);
    // The download page: with the shell; or by the browser program, and with
    // the shell only when that does not start.
    void OpenDownloadPage();
    void OpenDownloadPageInBrowser();

    void InitNetworkDefaults();
    void LoadSettings();
    void SaveSettings();

    // The login dialogs in turn until the user is in a room (4) or gave up
    // (any other state).
    static uint32_t RunLoginDialogs(CDlgLogin& login, CDlgSelectConf& rooms);

    // The edition's options the app was made with.
    const EDITION_OPTIONS& Edition() const { return m_edition; }

    // The program folder, with its trailing backslash.
    const std::string& GetAppFolder() const { return m_appFolder; }

    // Seams for tests: the programs started, the libraries loaded, the
    // settings storage, the folder the media libraries are loaded from and
    // the virtual printer's installer.
    void SetProcessLauncher(IProcessLauncher* launcher);
    void SetLibraryLoader(ILibraryLoader* loader);
    void SetSettingsStore(ISettingsStore* store);
    void SetAppFolder(const std::string& folder);
    IProcessLauncher* GetProcessLauncher() const { return m_launcher; }
    ILibraryLoader* GetLibraryLoader() const { return m_loader; }

    // The new instance that a room change starts once this one has closed.
    CRestartAfterClose& RestartAfterClose() { return m_restart; }

    CHttpDownLoad m_HttpDownLoad;

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    bool DirectLogin();
    void MakeWorkingFolders();
    void InstallPrinterOnce();
    bool CreateMainWindow();
    // Waits as a test asks (an environment variable) before the window is made.
    void HoldWindowBuildForTest();

    const EDITION_OPTIONS m_edition;
    CWin32ProcessLauncher m_win32Launcher;
    CWin32LibraryLoader m_win32Loader;
    IProcessLauncher* m_launcher;
    ILibraryLoader* m_loader;
    ISettingsStore* m_store = nullptr;
    ISettingsStore* m_ownStore = nullptr;
    std::string m_appFolder;
    bool m_winsockStarted = false;
    // Settings are written back at exit only once they were read: a start
    // that ends early must not overwrite them with the defaults.
    bool m_settingsLoaded = false;
    CRestartAfterClose m_restart;
    // The HTML views' engine: its texts in the user's language, its faults
    // in the log.
    CProgramHtmlHost m_htmlHost;
};

// The application object once InitInstance runs (null before).
extern CClientApp* g_pClientApp;
// The folder the media libraries are loaded from: g_MediaFolder
// (CMediaBinder.h).
