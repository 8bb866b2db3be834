#pragma once
// The host-native benchmarks have no mixer: the volume controls and the test
// mixer that stand in for it here say so, naming the call that reached them,
// and give back the call's failure.
#include <cstdio>

inline void NoMixer(const char* call)
{
    fprintf(stderr, "%s: no mixer in the host-native build\n", call);
}

template <typename Failure>
Failure NoMixer(const char* call, Failure failure)
{
    NoMixer(call);
    return failure;
}
