#pragma once
#include <string>

// The folder of the program or library that holds a piece of code, with a
// trailing backslash: where a library finds the files that lie beside it
// (other libraries, plug-ins), by their full path, whatever folder is
// current.
class CModuleFolder
{
public:
    // The folder of the module holding the address (a function or a
    // global of that module); empty when it cannot be had.
    static std::string Of(const void* addressInModule);
    // A file beside that module: the folder and the name; the name alone
    // when it is a full path already, empty when the folder cannot be had.
    static std::string File(const void* addressInModule, const char* name);
};
