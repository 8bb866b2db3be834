#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The export directory of a module as the loader reads it: one entry per name
// of every ordinal that has an address, one without a name for an ordinal
// that has none.
class CModuleExports
{
public:
    struct Entry
    {
        DWORD ordinal;
        std::string name; // empty for an export by ordinal only
    };

    // Reads the directory of a loaded module.
    explicit CModuleExports(HMODULE module);

    // Maps the library without running its start-up code or binding its own
    // imports, and reads its directory; false when it cannot be mapped.
    static bool ReadFile(const char* file, std::vector<Entry>& out);

    const std::vector<Entry>& Entries() const { return m_entries; }
    std::vector<std::string> Names() const;

private:
    std::vector<Entry> m_entries;
};
