#pragma once
#include <cstdint>
#include <string>

class CDispatchContext;
class WireReader;

// Handlers of the server messages about documents and files: added,
// deleted, renamed, listed and moved.
// Each reads its message through in and returns false when it refuses it.
class CDocumentHandlers
{
public:
    static bool OnDocumentAdded(const CDispatchContext& c, WireReader& in);
    static bool OnDocumentDeleted(const CDispatchContext& c, WireReader& in);
    static bool OnDocumentRenamed(const CDispatchContext& c, WireReader& in);
    static bool OnDocumentList(const CDispatchContext& c, WireReader& in);
    static bool OnDocumentMoved(const CDispatchContext& c, WireReader& in);

private:
    // Reads one document item from in (at its current offset) and hands it to
    // its list; false when the item does not lie whole within the message.
    static bool ReadDocumentItem(const CDispatchContext& c, WireReader& in);
    // The name a list knows for the entry, or empty.
    static std::string DocumentName(const CDispatchContext& c, uint32_t id, uint8_t kind);
};
