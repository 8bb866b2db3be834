// Stands for a program a peer planted in a folder under a system program's
// name: when run, it leaves "<its own path>.ran" beside itself and ends.
#include <windows.h>

#include <cstdio>

int main()
{
    char path[MAX_PATH] = {};
    if (!GetModuleFileNameA(nullptr, path, MAX_PATH))
        return 1;
    char marker[MAX_PATH + 8];
    snprintf(marker, sizeof marker, "%s.ran", path);
    FILE* f = fopen(marker, "w");
    if (f)
        fclose(f);
    return 0;
}
