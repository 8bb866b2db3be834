#include "CNetsurfGuard.h"

#include <malloc.h>

#include <cstdio>
#include <exception>

namespace {
// A frame of the thread's chain of fault handlers (the processor's fault
// handling on this platform walks the chain that fs:0 points to).
struct REGISTRATION
{
    REGISTRATION* prev;
    void* handler;
};

// One guarded call: the handler frame first (the chain hands its address
// to the handler), then where to go back to.
struct GUARD
{
    REGISTRATION reg;
    void* jump[5];
    const char* what;
    DWORD frame; // an address inside Run's own frame
};

GUARD* volatile g_active = nullptr;
bool g_failed = false;
std::string g_failure;
DWORD g_code = 0;
void* g_address = nullptr;
ULONG_PTR g_info[2] = {0, 0};
CNetsurfGuard::LOG_FN g_log = nullptr;
void* g_logContext = nullptr;
void (*g_onFailure)() = nullptr;

REGISTRATION* ChainHead()
{
    REGISTRATION* head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(REGISTRATION* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

bool IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_IN_PAGE_ERROR:
        return true;
    default:
        return false;
    }
}

// Entered (not called) after a fault: back to the guarded call's start.
__attribute__((noreturn, noinline)) void Recover() { __builtin_longjmp(g_active->jump, 1); }

EXCEPTION_DISPOSITION __cdecl Handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                      void*)
{
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    GUARD* guard = static_cast<GUARD*>(frame);
    if (guard != g_active || !IsFault(record->ExceptionCode))
        return ExceptionContinueSearch;
    g_code = record->ExceptionCode;
    g_address = record->ExceptionAddress;
    g_info[0] = record->NumberParameters > 0 ? record->ExceptionInformation[0] : 0;
    g_info[1] = record->NumberParameters > 1 ? record->ExceptionInformation[1] : 0;
    // Carry on in Recover, on stack the faulted calls no longer need: below
    // the fault after any fault but an overflow, else just below Run's frame
    // (the overflowed stack has no room left).
    DWORD esp = g_code == EXCEPTION_STACK_OVERFLOW ? guard->frame - 4096 : context->Esp - 256;
    context->Esp = (esp & ~15u) - 4;
    context->Eip = reinterpret_cast<DWORD>(&Recover);
    return ExceptionContinueExecution;
}

std::string Describe(const char* what)
{
    char where[MAX_PATH + 32] = "?";
    HMODULE module = NULL;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(g_address), &module) &&
        module) {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(module, path, MAX_PATH);
        const char* name = strrchr(path, '\\');
        snprintf(where, sizeof where, "%s+0x%lX", name ? name + 1 : path,
                 static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(g_address) -
                                            reinterpret_cast<ULONG_PTR>(module)));
    } else {
        snprintf(where, sizeof where, "0x%p", g_address);
    }
    char text[512];
    switch (g_code) {
    case EXCEPTION_ACCESS_VIOLATION:
        snprintf(text, sizeof text, "access violation %s 0x%08lX at %s while %s",
                 g_info[0] == 0   ? "reading"
                 : g_info[0] == 8 ? "executing"
                                  : "writing",
                 static_cast<unsigned long>(g_info[1]), where, what);
        break;
    case EXCEPTION_STACK_OVERFLOW:
        snprintf(text, sizeof text, "stack overflow at %s while %s", where, what);
        break;
    default:
        snprintf(text, sizeof text, "fault 0x%08lX at %s while %s",
                 static_cast<unsigned long>(g_code), where, what);
        break;
    }
    return text;
}
} // namespace

bool CNetsurfGuard::Run(const char* what, void (*fn)(void*), void* arg)
{
    if (g_failed)
        return false;
    if (g_active) {
        // inside a guarded call: a fault goes back to its start
        fn(arg);
        return !g_failed;
    }
    GUARD guard = {};
    guard.reg.prev = ChainHead();
    guard.reg.handler = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&Handler));
    guard.what = what;
    guard.frame = reinterpret_cast<DWORD>(&guard);
    if (__builtin_setjmp(guard.jump)) {
        GUARD* faulted = g_active;
        SetChainHead(faulted->reg.prev);
        g_active = nullptr;
        if (g_code == EXCEPTION_STACK_OVERFLOW)
            _resetstkoflw(); // the stack's guard page again, for the next overflow
        g_failed = true;
        g_failure = Describe(faulted->what);
        Log(("HTML engine stopped: " + g_failure).c_str());
        if (g_onFailure)
            g_onFailure();
        return false;
    }
    SetChainHead(&guard.reg);
    g_active = &guard;
    try {
        fn(arg);
    } catch (const std::exception& e) {
        SetChainHead(guard.reg.prev);
        g_active = nullptr;
        Log((std::string("HTML engine: an exception left the core's call while ") + what + ": " +
             e.what())
                .c_str());
        throw;
    } catch (...) {
        SetChainHead(guard.reg.prev);
        g_active = nullptr;
        Log((std::string("HTML engine: an exception left the core's call while ") + what).c_str());
        throw;
    }
    SetChainHead(guard.reg.prev);
    g_active = nullptr;
    return true;
}

bool CNetsurfGuard::Failed() { return g_failed; }

std::string CNetsurfGuard::Failure() { return g_failure; }

void CNetsurfGuard::SetLog(LOG_FN log, void* context)
{
    g_log = log;
    g_logContext = context;
}

void CNetsurfGuard::Log(const char* line)
{
    if (g_log) {
        g_log(g_logContext, line);
        return;
    }
    OutputDebugStringA((std::string(line) + "\n").c_str());
}

void CNetsurfGuard::SetOnFailure(void (*told)()) { g_onFailure = told; }
