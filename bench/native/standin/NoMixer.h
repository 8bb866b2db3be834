#pragma once
// The host-native benchmarks have no mixer: the volume controls and the test
// mixer that stand in for it here say so, naming the call that reached them.
#include <cstdio>

inline void NoMixer(const char* call)
{
    fprintf(stderr, "%s: no mixer in the host-native build\n", call);
}
