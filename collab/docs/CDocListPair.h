#pragma once
#include "IDocumentList.h"

// Two lists that show the same entries as one target of the dispatcher:
// the network disk's document list and the whiteboard's online documents.
// Every change reaches both; a name is the first list's, else the second's.
// The lists belong to their windows; either may be missing.
class CDocListPair : public IDocumentList
{
public:
    CDocListPair(IDocumentList* first, IDocumentList* second);

    void AddFile(uint8_t entryKind, uint32_t id, uint32_t folderId, uint8_t flag, const char* name,
                 const char* secondName, const char* address) override;
    void AddDocument(uint8_t entryKind, uint32_t id, uint32_t folderId, uint8_t flag,
                     uint16_t value, uint16_t valueA, uint16_t valueB, const char* name,
                     const char* secondName, const char* path) override;
    void RemoveDocument(uint32_t id, uint8_t kind) override;
    void RenameDocument(uint32_t id, uint8_t kind, const char* name) override;
    void OnDeleteNotice(uint32_t id, uint8_t kind, uint32_t a, uint32_t b) override;
    std::string GetDocumentName(uint32_t id, uint8_t kind) override;
    void Clear() override;
    // Both empty; the server is asked for the list once.
    void Reload() override;

private:
    IDocumentList* m_lists[2];
};
