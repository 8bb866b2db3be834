#pragma once
#include "afxwin.h"

// Halvern's switch of the system's default printer, by Windows version: on
// the 9x family the printer's default attribute, on NT before version 5 the
// profile's [windows] "device" entry, on later versions the spooler's own
// default-printer function; every top-level window then hears of the
// change. (The earlier edition has a switch of its own.)
class CSpoolerDefaultPrinter
{
public:
    // TRUE (and *ok TRUE) on success, FALSE (and *ok FALSE) on failure.
    static int Switch(const char* printer, int* ok);
};
