#include "CSkinFile.h"

#include <mutex>
#include <set>
#include <string>

#include "ClientLog.h"

HBITMAP CSkinFile::Load(const char* file, UINT flags)
{
    if (!file || !*file)
        return NULL;
    HBITMAP bitmap =
        static_cast<HBITMAP>(::LoadImageA(NULL, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags));
    if (bitmap)
        return bitmap;
    const DWORD error = ::GetLastError();
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> guard(lock);
    if (told.insert(file).second)
        g_Log.Write(0, "skin file %s could not be loaded (error %lu): drawn without it\n", file,
                    error);
    return NULL;
}
