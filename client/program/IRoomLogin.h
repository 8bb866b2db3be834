#pragma once

// What the room choice asks of the start-up: the login into the room the
// login record names. The application implements it; the dialog knows
// nothing else of it.
class IRoomLogin
{
public:
    virtual ~IRoomLogin() = default;
    // Logs in with the login record; false once the user was told why it
    // failed.
    virtual bool LoginToServer() = 0;
};
