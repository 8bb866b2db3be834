#include "CDocListPair.h"

CDocListPair::CDocListPair(IDocumentList* first, IDocumentList* second) : m_lists{first, second} {}

void CDocListPair::AddFile(uint8_t entryKind, uint32_t id, uint32_t folderId, uint8_t flag,
                           const char* name, const char* secondName, const char* address)
{
    for (IDocumentList* list : m_lists)
        if (list)
            list->AddFile(entryKind, id, folderId, flag, name, secondName, address);
}

void CDocListPair::AddDocument(uint8_t entryKind, uint32_t id, uint32_t folderId, uint8_t flag,
                               uint16_t value, uint16_t valueA, uint16_t valueB, const char* name,
                               const char* secondName, const char* path)
{
    for (IDocumentList* list : m_lists)
        if (list)
            list->AddDocument(entryKind, id, folderId, flag, value, valueA, valueB, name,
                              secondName, path);
}

void CDocListPair::RemoveDocument(uint32_t id, uint8_t kind)
{
    for (IDocumentList* list : m_lists)
        if (list)
            list->RemoveDocument(id, kind);
}

void CDocListPair::RenameDocument(uint32_t id, uint8_t kind, const char* name)
{
    for (IDocumentList* list : m_lists)
        if (list)
            list->RenameDocument(id, kind, name);
}

void CDocListPair::OnDeleteNotice(uint32_t id, uint8_t kind, uint32_t a, uint32_t b)
{
    for (IDocumentList* list : m_lists)
        if (list)
            list->OnDeleteNotice(id, kind, a, b);
}

std::string CDocListPair::GetDocumentName(uint32_t id, uint8_t kind)
{
    std::string name;
    for (IDocumentList* list : m_lists)
        if (list && name.empty())
            name = list->GetDocumentName(id, kind);
    return name;
}

void CDocListPair::Clear()
{
    for (IDocumentList* list : m_lists)
        if (list)
            list->Clear();
}

void CDocListPair::Reload()
{
    Clear();
    for (IDocumentList* list : m_lists)
        if (list) {
            list->Reload();
            return;
        }
}
