#pragma once
#include "afxwin.h"

// A pan-tilt-zoom camera controller. Every back-end says for each operation
// what it does; one its camera cannot do answers 0 with a log line naming
// what is missing.
class CCameraController
{
public:
    virtual ~CCameraController() {}
    // Makes the back-end ready (0: failure).
    virtual BOOL Create(CWnd* parent) = 0;
    // Selects the serial port.
    virtual BOOL Open(int port) = 0;
    virtual BOOL Left() = 0;
    virtual BOOL Right() = 0;
    virtual BOOL Up() = 0;
    virtual BOOL Down() = 0;
    virtual BOOL ZoomIn() = 0;
    virtual BOOL ZoomOut() = 0;
    virtual BOOL Stop() = 0;
};
