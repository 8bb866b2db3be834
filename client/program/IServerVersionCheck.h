#pragma once

class CString;

// What the login dialog asks of the start-up before it lists the rooms: the
// server's version, and the upgrade when the client's differs. The
// application implements it; the dialog knows nothing else of it.
class IServerVersionCheck
{
public:
    virtual ~IServerVersionCheck() = default;
    // Asks the server at address for its version (kept in the login record);
    // false once the user was told why it failed.
    virtual bool CheckServerVersion(const char* address) = 0;
    // The client's version is the one the server reported last.
    virtual bool IsSameVersion() = 0;
    // Brings the client to the server's version (the edition decides how);
    // fromLoginDialog: asked from the login dialog, not the command line.
    virtual void Upgrade(const CString& server, bool fromLoginDialog) = 0;
};
