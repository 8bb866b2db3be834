/* The benchmark's reference: a page read from its file and parsed into a
 * document tree by the engine's HTML parser, nothing more (libdom's headers
 * are C only). */
#include <stdio.h>
#include <stdlib.h>

#include <dom/bindings/hubbub/parser.h>
#include <dom/dom.h>

size_t html_read_and_parse(const char* path)
{
    FILE* f = fopen(path, "rb");
    size_t size = 0, room = 1 << 20, n;
    unsigned char* bytes = malloc(room);
    dom_hubbub_parser_params params = {0};
    dom_hubbub_parser* parser = NULL;
    dom_document* document = NULL;
    if (!f || !bytes) {
        if (f)
            fclose(f);
        free(bytes);
        return 0;
    }
    while ((n = fread(bytes + size, 1, room - size, f)) > 0) {
        size += n;
        if (size == room) {
            unsigned char* more = realloc(bytes, room * 2);
            if (!more)
                break;
            bytes = more;
            room *= 2;
        }
    }
    fclose(f);
    params.enc = "UTF-8";
    if (dom_hubbub_parser_create(&params, &parser, &document) == DOM_HUBBUB_OK) {
        dom_hubbub_parser_parse_chunk(parser, bytes, size);
        dom_hubbub_parser_completed(parser);
        dom_hubbub_parser_destroy(parser);
        dom_node_unref(document);
    }
    free(bytes);
    return size;
}
