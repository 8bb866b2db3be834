#pragma once
#include "CEllipseObj.h"

// A filled ellipse.
class CEllipsefillObj : public CEllipseObj
{
    DECLARE_SERIAL(CEllipsefillObj)
public:
    explicit CEllipsefillObj(DWORD id = 0xFFFFFFFF);
};
