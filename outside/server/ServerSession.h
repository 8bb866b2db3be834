#pragma once
#include <winsock2.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ServerWire.h"

struct SERVER_ROOM;

// One client connection of the stand-in server.
struct SERVER_SESSION
{
    uint32_t connection = 0;
    SOCKET socket = INVALID_SOCKET;
    uint32_t address = 0; // the client's IPv4 address, network byte order
    std::mutex sendLock;
    // After the login everything to the client goes through its outbox, in
    // order, and a thread of its own writes it (under sendLock): a client
    // that reads slowly or not at all holds up nobody who sends to him.
    bool queued = false;
    std::deque<std::vector<uint8_t>> outbox;
    size_t outboxBytes = 0;
    bool writerEnd = false;
    bool writing = false; // the writer holds bytes taken from the outbox
    std::condition_variable outboxSignal;
    std::thread writer;
    std::mutex readLock;
    std::condition_variable readSignal;
    bool reading = true;
    bool closed = false;
    bool raw = false; // a test replaced the login reply: frames are only recorded
    // Closed to make room for a connection from another address (under the
    // server lock); no longer counted among those not logged in.
    bool displaced = false;
    // Why the connection ended, for the server's log: a fixed text and the
    // socket error where there was one.
    const char* endReason = "the client closed the connection";
    int endError = 0;

    // After the login, under the server lock.
    uint32_t userId = 0;
    SERVER_ROOM* room = nullptr;
    WIRE_USER_INFO info = {};
    uint8_t broadcast = 0;       // video broadcast running
    uint8_t screenBroadcast = 0; // screen broadcast running
    // Given with the login reply (its bytes the client does not interpret):
    // the participant's screen-sharing program proves its login with it.
    uint8_t sessionKey[LOGIN_SESSION_BYTES] = {};
};
