#pragma once
// The Audio Compression Manager's stream handle and header, for the
// declarations that name them; the host-native benchmarks convert nothing
// through it (see AcmStreamStandIn.cpp).
#include "mmsystem.h"

struct HACMSTREAM__;
typedef HACMSTREAM__* HACMSTREAM;

struct ACMSTREAMHEADER
{
    DWORD cbStruct;
    DWORD fdwStatus;
    uintptr_t dwUser;
    LPBYTE pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    uintptr_t dwSrcUser;
    LPBYTE pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    uintptr_t dwDstUser;
};
