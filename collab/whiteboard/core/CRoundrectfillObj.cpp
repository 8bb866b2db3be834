#include "CRoundrectfillObj.h"

IMPLEMENT_SERIAL(CRoundrectfillObj, CRoundrectObj, 0)

CRoundrectfillObj::CRoundrectfillObj(DWORD id) : CRoundrectObj(id, WB_ROUNDRECTFILL, TRUE) {}
