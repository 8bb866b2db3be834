#pragma once
#include <cstddef>
#include <string>

// Texts the server sends in fields of fixed size (names, room names, the
// bulletin and the vote's texts) need not end inside their field, and a
// field cut short by the server may end in the first byte of a double-byte
// character. Such a half character would take the terminator behind it for
// its second byte when the text is shown, and the window would show the
// memory that follows: it is dropped before the text goes anywhere.
class CServerText
{
public:
    // The length of the text in a field of size bytes: up to its first NUL
    // or the field's end, less a trailing half character.
    static size_t Length(const char* field, size_t size);
    // The text as a string.
    static std::string Take(const char* field, size_t size);
    // Ends the text inside its field: at most size - 1 bytes, never half a
    // character; the bytes behind it become 0.
    static void Terminate(char* field, size_t size);
    // True for a byte that begins a double-byte character (code page 936).
    static bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
};
