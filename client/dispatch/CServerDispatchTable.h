#pragma once
#include <cstddef>
#include <cstdint>

#include "DispatchRow.h"

// The server messages the client takes: one row per code with the length
// its message must have, its name and its handler.
class CServerDispatchTable
{
public:
    // The rows, count of them.
    static const DISPATCH_ROW* Rows(size_t* count);
    // The row of a code, or null for a code the client does not take.
    static const DISPATCH_ROW* Find(uint16_t code);
};
