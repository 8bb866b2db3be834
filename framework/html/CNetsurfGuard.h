#pragma once
#include <windows.h>

#include <string>
#include <type_traits>

// Every call from the views into the HTML engine's core runs through Run:
// a processor fault inside (a bad read or write, a stack overflow, a
// division by zero) ends that call instead of the program. The core keeps
// one page cache, fetch queue and set of timed callbacks for all views, and
// a fault leaves them half updated where it struck, so nothing of the core
// is called again in this process: Run then returns false at once, and the
// views show that the engine stopped (they stay windows that paint, size
// and close). The fault is written to the log once.
class CNetsurfGuard
{
public:
    // Runs fn(arg) guarded; false when the core faulted in it or had
    // faulted before (then fn is not run). Calls nested in a guarded call
    // run as they are: a fault ends the outermost guarded call.
    static bool Run(const char* what, void (*fn)(void*), void* arg);
    template <class F>
    static bool Run(const char* what, F&& f)
    {
        return Run(what, &Call<typename std::remove_reference<F>::type>, &f);
    }

    // True once the core has faulted.
    static bool Failed();
    // What faulted and where (for the views' notice and the log).
    static std::string Failure();

    // Where the fault is written (a line without newline); without a log
    // it goes to the debugger's output.
    typedef void (*LOG_FN)(void* context, const char* line);
    static void SetLog(LOG_FN log, void* context);
    // Writes a line to that log.
    static void Log(const char* line);
    // Told once, right after the core faulted (the views then show it).
    static void SetOnFailure(void (*told)());

private:
    template <class F>
    static void Call(void* f)
    {
        (*static_cast<F*>(f))();
    }
};
