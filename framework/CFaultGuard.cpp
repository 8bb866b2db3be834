#include "CFaultGuard.h"

namespace {

// One guarded call: its record in the thread's list of exception handlers
// (first, as the system reads it), the way back to the guard, and the list
// as it was before the guard.
struct GuardFrame
{
    EXCEPTION_REGISTRATION_RECORD record;
    void** back; // the guard's resume point (__builtin_setjmp)
    EXCEPTION_REGISTRATION_RECORD* outer;
    DWORD code;
    void* address;
};

EXCEPTION_DISPOSITION __cdecl OnException(EXCEPTION_RECORD* exception, void* frame, CONTEXT*, void*)
{
    if (exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    if (!CFaultGuard::IsFault(exception->ExceptionCode))
        return ExceptionContinueSearch;
    GuardFrame* guard = static_cast<GuardFrame*>(frame);
    guard->code = exception->ExceptionCode;
    guard->address = exception->ExceptionAddress;
    // Straight back to the guard's frame, further up this stack: what ran
    // below it (the faulting code and the system's dispatch of the fault)
    // is left behind, and the guard puts the handler list back as it was.
    __builtin_longjmp(guard->back, 1);
}

// The thread's block, read through its own address at fs:0x18 (the
// compiler takes the header's fs:0 read for a read through a null pointer).
NT_TIB* ThreadBlock()
{
    NT_TIB* self;
    __asm__ volatile("movl %%fs:0x18, %0" : "=r"(self));
    return self;
}

} // namespace

EXCEPTION_REGISTRATION_RECORD* CFaultGuard::HandlerList() { return ThreadBlock()->ExceptionList; }

bool CFaultGuard::IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        return true;
    default:
        return false;
    }
}

bool CFaultGuard::Run(Call call, void* context, DWORD* faultCode, void** faultAddress)
{
    if (!call)
        return false;
    void* back[5];
    // Kept in memory, where the jump back cannot lose it: the frame lives
    // on this function's stack, which the jump returns to.
    volatile GuardFrame guard = {};
    guard.back = back;
    NT_TIB* tib = ThreadBlock();
    guard.outer = tib->ExceptionList;
    if (__builtin_setjmp(back) == 0) {
        guard.record.Next = guard.outer;
        guard.record.Handler = reinterpret_cast<PEXCEPTION_ROUTINE>(&OnException);
        tib->ExceptionList = const_cast<EXCEPTION_REGISTRATION_RECORD*>(&guard.record);
        call(context);
        tib->ExceptionList = guard.outer;
        return true;
    }
    // Back from a fault: the handlers registered since the guard's start
    // (its own and those of the code that faulted) are dropped.
    ThreadBlock()->ExceptionList = guard.outer;
    if (faultCode)
        *faultCode = guard.code;
    if (faultAddress)
        *faultAddress = guard.address;
    return false;
}
