#pragma once
#include <windows.h>

// Where a sharing program of this computer last put the pointer with the
// input it injects, kept in a small named block that every sharing program
// of the computer opens. A view of the shared screen that lies under that
// pointer (both participants at one computer) is told of the move by the
// display as if its own user had made it, not always with the injected
// input's mark; the record tells such a move apart.
class CInjectedPointer
{
public:
    static const char* const BLOCK_NAME;

    CInjectedPointer() = default;
    ~CInjectedPointer();
    CInjectedPointer(const CInjectedPointer&) = delete;
    CInjectedPointer& operator=(const CInjectedPointer&) = delete;

    // Creates the block, or opens the one another program made; false when
    // it can be had neither way (nothing is recorded or recognised then).
    bool Open(const char* name = BLOCK_NAME);
    // The screen point the pointer is being put at.
    void Set(POINT at);
    // True when at is the screen point last set by any program.
    bool IsAt(POINT at) const;

private:
    HANDLE m_mapping = NULL;
    volatile LONG64* m_cell = nullptr;
};
