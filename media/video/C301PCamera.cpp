#include "C301PCamera.h"
#include "CMediaBinder.h"

#include "ClientLog.h"
#include "ProcAddress.h"

C301PCamera::C301PCamera(const char* library)
{
    lstrcpynA(m_library, library, sizeof m_library);
    // From the media folder by its full path, never the current folder.
    const std::string path = CMediaBinder::MediaFile(library);
    m_hLibrary =
        path.empty() ? NULL : ::LoadLibraryExA(path.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_hLibrary) {
        g_Log.Write(0,
                    "<C301PCamera> the camera library %s did not load (error %lu): the camera "
                    "does not move\n",
                    path.empty() ? library : path.c_str(), ::GetLastError());
        return;
    }
    m_pUp = ProcAddress<PFN_Move>(m_hLibrary, "?MotoUp@@YAXXZ");
    m_pDown = ProcAddress<PFN_Move>(m_hLibrary, "?MotoDown@@YAXXZ");
    m_pRight = ProcAddress<PFN_Move>(m_hLibrary, "?MotoRight@@YAXXZ");
    m_pLeft = ProcAddress<PFN_Move>(m_hLibrary, "?MotoLeft@@YAXXZ");
    m_pOpenCam = ProcAddress<PFN_OpenCam>(m_hLibrary, "?OpenCam@@YA_NH@Z");
    m_pCloseCam = ProcAddress<PFN_CloseCam>(m_hLibrary, "?CloseCam@@YA_NXZ");
    m_pGetCamNum = ProcAddress<PFN_GetCamNum>(m_hLibrary, "?GetCamNum@@YAHXZ");
    m_pGetCamName = ProcAddress<PFN_GetCamName>(m_hLibrary, "?GetCamName@@YA_NHPAD@Z");
}

C301PCamera::~C301PCamera()
{
    if (m_hLibrary)
        ::FreeLibrary(m_hLibrary);
}

BOOL C301PCamera::ZoomIn()
{
    g_Log.Write(0, "<C301PCamera::ZoomIn> the camera library %s has no zoom\n", m_library);
    return FALSE;
}

BOOL C301PCamera::ZoomOut()
{
    g_Log.Write(0, "<C301PCamera::ZoomOut> the camera library %s has no zoom\n", m_library);
    return FALSE;
}

BOOL C301PCamera::Move(PFN_Move move, const char* name)
{
    if (!m_hLibrary) {
        g_Log.Write(0, "<C301PCamera> no camera library %s: %s not done\n", m_library, name);
        return FALSE;
    }
    if (m_pGetCamNum)
        m_pGetCamNum();
    char cameraName[512] = {};
    if (m_pGetCamName)
        m_pGetCamName(0, cameraName);
    if (m_pOpenCam)
        m_pOpenCam(0);
    if (!move) {
        g_Log.Write(0, "<C301PCamera> the camera library %s has no %s\n", m_library, name);
        if (m_pCloseCam)
            m_pCloseCam();
        return FALSE;
    }
    move();
    return TRUE;
}
