#pragma once
#include "CRoundrectObj.h"

// A filled rounded rectangle; the corners take a tenth of each side.
class CRoundrectfillObj : public CRoundrectObj
{
    DECLARE_SERIAL(CRoundrectfillObj)
public:
    explicit CRoundrectfillObj(DWORD id = 0xFFFFFFFF);
};
