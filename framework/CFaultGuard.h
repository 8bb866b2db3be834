#pragma once
#include <windows.h>

#include <exception>

// Runs one call into code that is not the program's own (the platform's
// picture loader, a decoder, a page engine) so that a processor fault inside
// it that nothing there handles (an access violation, an illegal or
// privileged instruction, an integer division by zero, a page that could not
// be read) ends only that call, not the program. Faults the code handles
// itself stay its own.
//
// A fault leaves the call where it stood: nothing it made is freed (objects
// of our own on the way are not destroyed either, so the guarded call should
// be a thin one straight into the foreign code), and what it built must not
// be used. The caller logs the fault and treats the call as failed.
class CFaultGuard
{
public:
    typedef void (*Call)(void* context);

    // Runs call(context) on this thread: true when it returned, false when
    // a fault ended it (its code in *faultCode, its address in *faultAddress
    // when given).
    static bool Run(Call call, void* context, DWORD* faultCode = nullptr,
                    void** faultAddress = nullptr);

    // Any callable (a lambda), run the same way. A C++ exception it throws
    // leaves the guard first and goes on to the caller.
    template <class F>
    static bool Run(F& f, DWORD* faultCode = nullptr, void** faultAddress = nullptr)
    {
        struct Thunk
        {
            F& f;
            std::exception_ptr thrown;
            static void Call(void* c)
            {
                Thunk* t = static_cast<Thunk*>(c);
                try {
                    t->f();
                } catch (...) {
                    t->thrown = std::current_exception(); // thrown again below
                }
            }
        } thunk{f, nullptr};
        const bool returned = Run(&Thunk::Call, &thunk, faultCode, faultAddress);
        if (thunk.thrown)
            std::rethrow_exception(thunk.thrown);
        return returned;
    }

    // The exception codes taken for faults.
    static bool IsFault(DWORD code);

    // This thread's list of exception handlers, first one first (a guard
    // leaves it as it found it).
    static EXCEPTION_REGISTRATION_RECORD* HandlerList();
};
