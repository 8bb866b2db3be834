#include "CModuleExports.h"

CModuleExports::CModuleExports(HMODULE module)
{
    if (!module)
        return;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0 || dir.Size == 0)
        return;
    auto exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto functions = reinterpret_cast<const DWORD*>(base + exp->AddressOfFunctions);
    auto names = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
    auto nameSlots = reinterpret_cast<const WORD*>(base + exp->AddressOfNameOrdinals);
    for (DWORD slot = 0; slot < exp->NumberOfFunctions; ++slot) {
        if (!functions[slot])
            continue;
        const size_t before = m_entries.size();
        for (DWORD n = 0; n < exp->NumberOfNames; ++n)
            if (nameSlots[n] == slot)
                m_entries.push_back(
                    {exp->Base + slot, reinterpret_cast<const char*>(base + names[n])});
        if (m_entries.size() == before)
            m_entries.push_back({exp->Base + slot, std::string()});
    }
}

bool CModuleExports::ReadFile(const char* file, std::vector<Entry>& out)
{
    HMODULE module = LoadLibraryExA(file, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!module)
        return false;
    out = CModuleExports(module).Entries();
    FreeLibrary(module);
    return true;
}

std::vector<std::string> CModuleExports::Names() const
{
    std::vector<std::string> names;
    for (const Entry& e : m_entries)
        if (!e.name.empty())
            names.push_back(e.name);
    return names;
}
