#pragma once
#include "CCameraController.h"

// A camera driven by the outside library "CDLL_301P.dll", whose functions
// are taken by their decorated names. Each movement opens camera 0 first
// (the count, name and open functions are used where the library has them)
// and fails when the library or the movement's function is missing. The
// library has no zoom: zooming fails with a log line. Each movement is one
// step of the motor, so nothing runs that Stop would end; there is no port
// and nothing to create.
class C301PCamera : public CCameraController
{
public:
    typedef void(__cdecl* PFN_Move)();
    typedef bool(__cdecl* PFN_OpenCam)(int index);
    typedef bool(__cdecl* PFN_CloseCam)();
    typedef int(__cdecl* PFN_GetCamNum)();
    typedef bool(__cdecl* PFN_GetCamName)(int index, char* name);

    explicit C301PCamera(const char* library = "CDLL_301P.dll");
    ~C301PCamera() override;

    BOOL Create(CWnd*) override { return TRUE; }
    BOOL Open(int) override { return TRUE; }
    BOOL Left() override { return Move(m_pLeft, "MotoLeft"); }
    BOOL Right() override { return Move(m_pRight, "MotoRight"); }
    BOOL Up() override { return Move(m_pUp, "MotoUp"); }
    BOOL Down() override { return Move(m_pDown, "MotoDown"); }
    BOOL ZoomIn() override;
    BOOL ZoomOut() override;
    BOOL Stop() override { return TRUE; }

    bool IsLoaded() const { return m_hLibrary != NULL; }

private:
    BOOL Move(PFN_Move move, const char* name);

    char m_library[MAX_PATH] = {};
    HMODULE m_hLibrary = NULL;
    PFN_Move m_pUp = nullptr;
    PFN_Move m_pDown = nullptr;
    PFN_Move m_pRight = nullptr;
    PFN_Move m_pLeft = nullptr;
    PFN_OpenCam m_pOpenCam = nullptr;
    PFN_CloseCam m_pCloseCam = nullptr;
    PFN_GetCamNum m_pGetCamNum = nullptr;
    PFN_GetCamName m_pGetCamName = nullptr;
};
