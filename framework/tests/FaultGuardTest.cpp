#include <gtest/gtest.h>

#include "CFaultGuard.h"

#include <stdexcept>
#include <thread>

// Faults inside a guarded call end the call, not the program; what the
// called code handles itself, and what it throws, stay its own.
namespace {

EXCEPTION_REGISTRATION_RECORD* HandlerList() { return CFaultGuard::HandlerList(); }

// Written through a pointer the compiler cannot see is null.
int* volatile g_nowhere = nullptr;

void WriteNowhere(void*) { *g_nowhere = 1; }

} // namespace

TEST(FaultGuard, AFaultEndsTheCallAndTheProgramGoesOn)
{
    EXCEPTION_REGISTRATION_RECORD* before = HandlerList();
    struct Case
    {
        const char* name;
        CFaultGuard::Call call;
        DWORD code;
    };
    const Case cases[] = {
        {"write through null", &WriteNowhere, EXCEPTION_ACCESS_VIOLATION},
        {"jump to nowhere",
         [](void*) {
             void (*volatile nowhere)() = reinterpret_cast<void (*)()>(16);
             nowhere();
         },
         EXCEPTION_ACCESS_VIOLATION},
    };
    for (const Case& c : cases) {
        DWORD code = 0;
        EXPECT_FALSE(CFaultGuard::Run(c.call, nullptr, &code)) << c.name;
        // Under the emulator the machine's faults all arrive as illegal
        // instructions; elsewhere each as what it is.
        EXPECT_TRUE(code == c.code || code == EXCEPTION_ILLEGAL_INSTRUCTION) << c.name << code;
        EXPECT_EQ(before, HandlerList()) << c.name << ": the handler list was left changed";
    }
    // A call that returns: true, and what it did holds.
    int steps = 0;
    auto counted = [&] { ++steps; };
    EXPECT_TRUE(CFaultGuard::Run(counted));
    EXPECT_EQ(1, steps);
    EXPECT_EQ(before, HandlerList());
}

TEST(FaultGuard, GuardsNestAndEachThreadHasItsOwn)
{
    EXCEPTION_REGISTRATION_RECORD* before = HandlerList();
    bool innerReturned = true, afterInner = false;
    DWORD innerCode = 0;
    auto outer = [&] {
        innerReturned = CFaultGuard::Run(&WriteNowhere, nullptr, &innerCode);
        afterInner = true;
    };
    EXPECT_TRUE(CFaultGuard::Run(outer)) << "the inner guard took the fault";
    EXPECT_FALSE(innerReturned);
    EXPECT_TRUE(CFaultGuard::IsFault(innerCode)) << innerCode;
    EXPECT_TRUE(afterInner);
    EXPECT_EQ(before, HandlerList());

    // Four threads at once, each faulting in its own guard.
    int faulted[4] = {};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&faulted, i] {
            for (int round = 0; round < 50; ++round)
                faulted[i] += CFaultGuard::Run(&WriteNowhere, nullptr) ? 0 : 1;
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(50, faulted[i]) << "thread " << i;
}

TEST(FaultGuard, WhatTheCodeHandlesOrThrowsStaysItsOwn)
{
    EXCEPTION_REGISTRATION_RECORD* before = HandlerList();
    // An exception raised inside and handled there (a guard of its own)
    // never reaches the outer guard.
    bool innerHandled = false;
    auto handles = [&] {
        innerHandled = !CFaultGuard::Run(
            [](void*) { ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr); }, nullptr);
    };
    EXPECT_TRUE(CFaultGuard::Run(handles));
    EXPECT_TRUE(innerHandled);
    // A C++ exception leaves the guard and reaches the caller.
    auto thrower = [] { throw std::runtime_error("thrown through"); };
    EXPECT_THROW(CFaultGuard::Run(thrower), std::runtime_error);
    EXPECT_EQ(before, HandlerList());
    // Exceptions raised on purpose are no faults.
    EXPECT_FALSE(CFaultGuard::IsFault(EXCEPTION_BREAKPOINT));
    EXPECT_FALSE(CFaultGuard::IsFault(0xE06D7363)); // a compiler's C++ exception
    EXPECT_FALSE(CFaultGuard::IsFault(RPC_S_SERVER_UNAVAILABLE));
}
