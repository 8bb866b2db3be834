#include <winsock2.h>

#include "CNetsurfCore.h"

#include "CNetsurfBitmap.h"
#include "CNetsurfEngine.h"
#include "CNetsurfFonts.h"
#include "CNetsurfGuard.h"
#include "CNetsurfNotices.h"
#include "CNetsurfScheduler.h"
#include "NetsurfGlue.h"

#include <cstring>
#include <string>

extern "C" {
#include "utils/errors.h"
#include "netsurf/mouse.h"
#include "netsurf/fetch.h"
#include "netsurf/misc.h"
#include "netsurf/netsurf.h"
#include "netsurf/window.h"
#include "desktop/gui_table.h"
}

namespace {
#include "NetsurfStyleSheets.inc"

enum STATE { NOT_STARTED, RUNNING, FAILED };
STATE g_state = NOT_STARTED;
DWORD g_thread = 0;
// the core's messages as last handed to it
std::string g_messages;

nserror Schedule(int ms, void (*callback)(void* p), void* p)
{
    CNetsurfScheduler::Get().Schedule(ms, callback, p);
    return NSERROR_OK;
}

const char* FileType(const char* path)
{
    const char* dot = path ? strrchr(path, '.') : NULL;
    if (!dot)
        return "text/html";
    static const struct
    {
        const char* ext;
        const char* type;
    } types[] = {{".css", "text/css"},    {".gif", "image/gif"},   {".jpg", "image/jpeg"},
                 {".jpeg", "image/jpeg"}, {".bmp", "image/bmp"},   {".png", "image/png"},
                 {".txt", "text/plain"},  {".ico", "image/x-icon"}};
    for (const auto& t : types)
        if (_stricmp(dot, t.ext) == 0)
            return t.type;
    return "text/html";
}

nserror ResourceData(const char* path, const uint8_t** data, size_t* length)
{
    static const struct
    {
        const char* name;
        const unsigned char* data;
        size_t length;
    } sheets[] = {{"default.css", css_default, sizeof css_default},
                  {"quirks.css", css_quirks, sizeof css_quirks},
                  {"adblock.css", css_adblock, sizeof css_adblock},
                  {"internal.css", css_internal, sizeof css_internal}};
    for (const auto& s : sheets) {
        if (path && strcmp(path, s.name) == 0) {
            *data = s.data;
            *length = s.length;
            return NSERROR_OK;
        }
    }
    return NSERROR_NOT_FOUND;
}

nserror ReleaseResource(const uint8_t*) { return NSERROR_OK; }

gui_misc_table g_misc = {Schedule, NULL};
gui_fetch_table g_fetch = {FileType, NULL, ResourceData, ReleaseResource, NULL};
} // namespace

bool CNetsurfCore::Start(gui_window_table* windows)
{
    if (g_state != NOT_STARTED)
        return g_state == RUNNING;
    g_state = FAILED;
    CNetsurfScheduler::Get(); // its window belongs to this thread
    static netsurf_table table = {};
    table.misc = &g_misc;
    table.window = windows;
    table.fetch = &g_fetch;
    table.bitmap = CNetsurfBitmap::Table();
    table.layout = CNetsurfFonts::Table();
    CNetsurfGuard::SetOnFailure(CNetsurfEngine::OnCoreFailed);
    // room for the fault handler should the core's calls overflow the stack
    ULONG room = 64 * 1024;
    SetThreadStackGuarantee(&room);
    int err = -1;
    g_messages = CNetsurfNotices::CoreMessages();
    CNetsurfGuard::Run("starting the engine",
                       [&] { err = nsglue_start(&table, g_messages.data(), g_messages.size()); });
    if (err != 0) {
        OutputDebugStringA("HTML engine: the core did not start\n");
        return false;
    }
    g_state = RUNNING;
    g_thread = GetCurrentThreadId();
    return true;
}

bool CNetsurfCore::IsRunning() { return g_state == RUNNING; }

void CNetsurfCore::UpdateMessages()
{
    if (g_state != RUNNING)
        return;
    std::string messages = CNetsurfNotices::CoreMessages();
    if (messages == g_messages)
        return;
    g_messages.swap(messages);
    // the core takes the later of two texts of one key
    CNetsurfGuard::Run("handing the engine its texts",
                       [&] { nsglue_add_messages(g_messages.data(), g_messages.size()); });
}

DWORD CNetsurfCore::Thread() { return g_thread; }
