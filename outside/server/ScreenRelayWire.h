#pragma once
#include <cstddef>
#include <cstdint>

// Messages between the screen-sharing program and the server's application
// port (TCP). Each message is a SCREEN_RELAY_HEAD followed by its body:
//   hello   program -> server: room id, user id, role (sharer or viewer),
//           the session key of that participant's login and, for a viewer,
//           the participant whose screen it shows
//   welcome server -> program: the hello was accepted
//   refused server -> program: no such login in that room (then closed)
//   picture sharer -> server -> the viewers that watch this sharer:
//           SCREEN_PICTURE and the coded pixels; the server puts the
//           sharer's id in, and passes it on only while the sharer's
//           broadcast runs or to a viewer he let control his screen
//   input   viewer -> server: SCREEN_INPUT; the server passes it on only to
//           the sharers that granted this viewer control of their screen,
//   input from  server -> sharer: SCREEN_INPUT_FROM, the viewer's input
//           stamped with his id as the server knows it
//   control server -> sharer: SCREEN_CONTROL, a participant was granted
//           control of this sharer's screen, or lost it
// A hello is taken only with the session key the server gave that
// participant's login (bytes 3 to 9 of his login reply, which only his
// command connection saw); address and ids prove nothing.
enum : uint8_t {
    SCREEN_RELAY_HELLO = 1,
    SCREEN_RELAY_WELCOME = 2,
    SCREEN_RELAY_PICTURE = 3,
    SCREEN_RELAY_INPUT = 4,
    SCREEN_RELAY_REFUSED = 5,
    SCREEN_RELAY_INPUT_FROM = 6,
    SCREEN_RELAY_CONTROL = 7,
};

enum : uint8_t { SCREEN_ROLE_SHARER = 1, SCREEN_ROLE_VIEWER = 2 };

// The session key of a login, as its login reply carried it.
enum : size_t { SCREEN_KEY_SIZE = 7 };

#pragma pack(push, 1)
struct SCREEN_RELAY_HEAD
{
    uint32_t length; // of the body that follows
    uint8_t kind;
    uint8_t reserved[3];
};

struct SCREEN_HELLO
{
    uint32_t roomId;
    uint32_t userId;
    uint8_t role;
    uint8_t reserved[3];
    uint8_t key[SCREEN_KEY_SIZE];
    uint8_t reserved2;
    uint32_t watchedId; // a viewer's: the sharer whose pictures it shows
};

struct SCREEN_PICTURE
{
    uint32_t senderId;
    uint16_t width;
    uint16_t height;
    uint8_t format; // SCREEN_FORMAT_*
    uint8_t reserved[3];
};

struct SCREEN_INPUT
{
    uint32_t message; // the window message (mouse button, move, key)
    int32_t x;        // picture coordinates
    int32_t y;
    uint32_t key; // the virtual key of a key message
};

struct SCREEN_INPUT_FROM
{
    uint32_t senderId; // the viewer the input came from
    SCREEN_INPUT input;
};

struct SCREEN_CONTROL
{
    uint32_t userId; // the viewer
    uint8_t granted; // 1 granted, 0 taken back
    uint8_t reserved[3];
};
#pragma pack(pop)
static_assert(sizeof(SCREEN_INPUT_FROM) == 20, "SCREEN_INPUT_FROM is 20 bytes");
static_assert(sizeof(SCREEN_CONTROL) == 8, "SCREEN_CONTROL is 8 bytes");
static_assert(sizeof(SCREEN_RELAY_HEAD) == 8, "SCREEN_RELAY_HEAD is 8 bytes");
static_assert(sizeof(SCREEN_HELLO) == 24, "SCREEN_HELLO is 24 bytes");
static_assert(sizeof(SCREEN_PICTURE) == 12, "SCREEN_PICTURE is 12 bytes");
static_assert(sizeof(SCREEN_INPUT) == 16, "SCREEN_INPUT is 16 bytes");

// Pixels of a picture: runs of (count 1..255, blue, green, red), or in the
// 8-bit form runs of (count, colour as 3-3-2 bits of red, green, blue).
enum : uint8_t { SCREEN_FORMAT_RUNS24 = 0, SCREEN_FORMAT_RUNS8 = 1 };

// The largest body the server takes; pictures are at most this wide and high.
const uint32_t SCREEN_RELAY_MAX_BODY = 8u * 1024 * 1024;
const uint16_t SCREEN_MAX_SIDE = 4096;
