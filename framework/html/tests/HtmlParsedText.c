/* A page parsed into its document as the views' engine parses it (the
 * engine's parser, handed the page 1 KB at a time), for tests of what the
 * document keeps of its text. */
#include "HtmlParsedText.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <dom/bindings/hubbub/parser.h>
#include <dom/dom.h>

static void quiet(uint32_t severity, void* ctx, const char* msg, ...)
{
    (void)severity;
    (void)ctx;
    (void)msg;
}

/* The first element named name under node, in document order (referenced),
 * or NULL. */
static dom_node* find_element(dom_node* node, const char* name)
{
    dom_node* child = NULL;
    if (dom_node_get_first_child(node, &child) != DOM_NO_ERR)
        return NULL;
    while (child != NULL) {
        dom_node_type type;
        dom_node* next = NULL;
        if (dom_node_get_node_type(child, &type) == DOM_NO_ERR && type == DOM_ELEMENT_NODE) {
            dom_string* tag = NULL;
            dom_node* found = NULL;
            int same = 0;
            if (dom_node_get_node_name(child, &tag) == DOM_NO_ERR && tag != NULL) {
                same = dom_string_byte_length(tag) == strlen(name) &&
                       strncasecmp(dom_string_data(tag), name, strlen(name)) == 0;
                dom_string_unref(tag);
            }
            if (same)
                return child;
            found = find_element(child, name);
            if (found != NULL) {
                dom_node_unref(child);
                return found;
            }
        }
        if (dom_node_get_next_sibling(child, &next) != DOM_NO_ERR)
            next = NULL;
        dom_node_unref(child);
        child = next;
    }
    return NULL;
}

int html_parsed_text(const char* page, size_t length, const char* name, char** text,
                     size_t* textLength, unsigned* pieces)
{
    dom_hubbub_parser_params params;
    dom_hubbub_parser* parser = NULL;
    dom_document* document = NULL;
    dom_node* element = NULL;
    dom_node* child = NULL;
    dom_string* content = NULL;
    const char* attribute = NULL;
    size_t at;
    int result = 1;
    *text = NULL;
    *textLength = 0;
    *pieces = 0;
    memset(&params, 0, sizeof params);
    params.enc = "UTF-8";
    params.fix_enc = true;
    params.msg = quiet;
    if (dom_hubbub_parser_create(&params, &parser, &document) != DOM_HUBBUB_OK)
        return 1;
    for (at = 0; at < length; at += 1024) {
        const size_t n = length - at < 1024 ? length - at : 1024;
        if (dom_hubbub_parser_parse_chunk(parser, (const uint8_t*)page + at, n) != DOM_HUBBUB_OK)
            goto done;
    }
    if (dom_hubbub_parser_completed(parser) != DOM_HUBBUB_OK)
        goto done;
    /* "outer inner": the first inner element inside the first outer one;
     * "name@attribute": that attribute's value in place of the text */
    {
        const char* space = strchr(name, ' ');
        const char* at_sign = strchr(name, '@');
        char outer[32], inner[32];
        dom_node* within = (dom_node*)document;
        if (space != NULL && (size_t)(space - name) < sizeof outer) {
            memcpy(outer, name, (size_t)(space - name));
            outer[space - name] = 0;
            within = find_element((dom_node*)document, outer);
            name = space + 1;
        }
        if (at_sign != NULL && at_sign > name && (size_t)(at_sign - name) < sizeof inner) {
            memcpy(inner, name, (size_t)(at_sign - name));
            inner[at_sign - name] = 0;
            name = inner;
            attribute = at_sign + 1;
        }
        element = within != NULL ? find_element(within, name) : NULL;
        if (within != NULL && within != (dom_node*)document)
            dom_node_unref(within);
    }
    if (element == NULL)
        goto done;
    if (attribute != NULL) {
        dom_string* key = NULL;
        dom_exception err = dom_string_create((const uint8_t*)attribute, strlen(attribute), &key);
        if (err == DOM_NO_ERR) {
            err = dom_element_get_attribute(element, key, &content);
            dom_string_unref(key);
        }
        if (err != DOM_NO_ERR)
            goto done;
    } else if (dom_node_get_text_content(element, &content) != DOM_NO_ERR) {
        goto done;
    }
    *textLength = content != NULL ? dom_string_byte_length(content) : 0;
    *text = malloc(*textLength + 1);
    if (*text == NULL)
        goto done;
    if (*textLength)
        memcpy(*text, dom_string_data(content), *textLength);
    (*text)[*textLength] = 0;
    /* the element's own pieces of text */
    if (dom_node_get_first_child(element, &child) == DOM_NO_ERR) {
        while (child != NULL) {
            dom_node_type type;
            dom_node* next = NULL;
            if (dom_node_get_node_type(child, &type) == DOM_NO_ERR && type == DOM_TEXT_NODE)
                ++*pieces;
            if (dom_node_get_next_sibling(child, &next) != DOM_NO_ERR)
                next = NULL;
            dom_node_unref(child);
            child = next;
        }
    }
    result = 0;
done:
    if (content != NULL)
        dom_string_unref(content);
    if (element != NULL)
        dom_node_unref(element);
    dom_hubbub_parser_destroy(parser);
    if (document != NULL)
        dom_node_unref(document);
    return result;
}
