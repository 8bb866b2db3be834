#include "CDocumentHandlers.h"

#include "CDispatchContext.h"
#include "IDocumentList.h"
#include "ServerWire.h"
#include "WireReader.h"

namespace {

enum : uint32_t {
    TEXT_DOC_CREATE_FAILED = 61599,
    TEXT_DOC_RENAME_FAILED = 61600,
    TEXT_DOC_DELETE_FAILED = 61601,
    TEXT_DOC_LIST_FAILED = 61602,
    TEXT_DOC_MOVE_FAILED = 61603,
};

// The folder of the meeting's whiteboard documents.
enum : uint32_t { MEETING_DOC_FOLDER = 1354 };

enum : uint16_t { DOC_LIST_EMPTY = 5 };

const size_t kDocTextSize = 1024;
const size_t kDocNameSize = 260;

} // namespace

bool CDocumentHandlers::ReadDocumentItem(const CDispatchContext& c, WireReader& in)
{
    DOC_ITEM item = {};
    if (!in.Record(item))
        return false;
    size_t texts = size_t(item.nameLength) + item.secondNameLength + item.thirdLength;
    if (texts > in.Remaining())
        return false;
    const unsigned char* at = in.Current();
    std::string name = CDispatchContext::CountedText(at, item.nameLength, kDocTextSize);
    std::string second =
        CDispatchContext::CountedText(at + item.nameLength, item.secondNameLength, kDocTextSize);
    std::string third = CDispatchContext::CountedText(at + item.nameLength + item.secondNameLength,
                                                      item.thirdLength, kDocTextSize);
    in.Skip(texts);
    if (item.kind == DOC_KIND_FILE) {
        c.t.files.AddFile(item.entryKind, item.id, item.folderId, item.flag, name.c_str(),
                          second.c_str(), third.c_str());
    } else if (item.kind == DOC_KIND_DOCUMENT) {
        IDocumentList& list = item.folderId == MEETING_DOC_FOLDER ? c.t.meetingDocs : c.t.diskDocs;
        list.AddDocument(item.entryKind, item.id, item.folderId, item.flag, item.value, item.valueA,
                         item.valueB, name.c_str(), second.c_str(), third.c_str());
    }
    return true;
}

std::string CDocumentHandlers::DocumentName(const CDispatchContext& c, uint32_t id, uint8_t kind)
{
    std::string name;
    IDocumentList* lists[] = {kind == DOC_KIND_FILE ? &c.t.files : &c.t.diskDocs,
                              kind == DOC_KIND_FILE ? &c.t.diskDocs : &c.t.files, &c.t.meetingDocs};
    for (IDocumentList* list : lists) {
        if (name.empty())
            name = list->GetDocumentName(id, kind);
    }
    return name;
}

bool CDocumentHandlers::OnDocumentAdded(const CDispatchContext& c, WireReader& in)
{
    uint16_t result = 0;
    in.U16(result);
    c.Log(1, "received add document info,result = %d\n", result);
    if (result != 0) {
        DOC_ITEM item = {};
        in.Record(item);
        std::string name =
            CDispatchContext::CountedText(in.Current(), item.nameLength, kDocTextSize);
        c.Message(TEXT_DOC_CREATE_FAILED, name.c_str());
        return true;
    }
    return ReadDocumentItem(c, in);
}

bool CDocumentHandlers::OnDocumentDeleted(const CDispatchContext& c, WireReader& in)
{
    uint16_t result = 0;
    uint32_t id = 0;
    uint8_t kind = 0;
    in.U16(result);
    in.U32(id);
    in.U8(kind);
    c.Log(1, "received delete document info,result = %d,id = %u\n", result, id);
    if (result != 0) {
        c.Message(TEXT_DOC_DELETE_FAILED, DocumentName(c, id, kind).c_str());
        return true;
    }
    for (IDocumentList* list : {&c.t.meetingDocs, &c.t.files, &c.t.diskDocs}) {
        list->RemoveDocument(id, kind);
    }
    return true;
}

bool CDocumentHandlers::OnDocumentRenamed(const CDispatchContext& c, WireReader& in)
{
    uint16_t result = 0;
    uint32_t id = 0;
    uint8_t kind = 0, nameLength = 0;
    in.U16(result);
    in.U32(id);
    in.U8(kind);
    in.U8(nameLength);
    in.Skip(2);
    std::string name = CDispatchContext::CountedText(in.Current(), nameLength, kDocNameSize);
    c.Log(1, "received rename document info,result = %d,id = %u\n", result, id);
    if (result != 0) {
        c.Message(TEXT_DOC_RENAME_FAILED, name.c_str());
        return true;
    }
    for (IDocumentList* list : {&c.t.files, &c.t.diskDocs}) {
        list->RenameDocument(id, kind, name.c_str());
    }
    return true;
}

bool CDocumentHandlers::OnDocumentList(const CDispatchContext& c, WireReader& in)
{
    uint16_t result = 0;
    in.U16(result);
    c.Log(1, "received document list info,result = %d,len = %u\n", result,
          static_cast<unsigned>(c.length));
    if (result == DOC_LIST_EMPTY)
        return true;
    if (result != 0) {
        c.Message(TEXT_DOC_LIST_FAILED, nullptr);
        return true;
    }
    // Whole records only; a record cut short by the end of the message is dropped.
    while (in.Remaining() > 0 && ReadDocumentItem(c, in)) {}
    if (in.Remaining() > 0 || !in.Ok())
        c.Log(0, "document list: a cut record at its end was dropped\n");
    return true;
}

bool CDocumentHandlers::OnDocumentMoved(const CDispatchContext& c, WireReader& in)
{
    uint16_t result = 0;
    uint32_t id = 0, a = 0, b = 0;
    uint8_t kind = 0;
    in.U16(result);
    in.U32(id);
    in.U8(kind);
    in.Skip(3);
    in.U32(a);
    in.U32(b);
    c.Log(1, "received move document info,result = %d,id = %u\n", result, id);
    if (result != 0) {
        c.Message(TEXT_DOC_MOVE_FAILED, DocumentName(c, id, kind).c_str());
        return true;
    }
    for (IDocumentList* list : {&c.t.files, &c.t.diskDocs}) {
        list->OnDeleteNotice(id, kind, a, b);
    }
    return true;
}
