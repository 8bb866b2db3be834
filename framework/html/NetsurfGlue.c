/* The engine's calls into the core's internals (see NetsurfGlue.h). Built
 * with the core's own settings (nswin32), which choose its option table. */
#include "NetsurfGlue.h"

#include <stdbool.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "utils/errors.h"
#include "netsurf/types.h"
#include "netsurf/plot_style.h"
#include "netsurf/content.h"
#include "netsurf/browser.h"
#include "netsurf/browser_window.h"
#include "content/fetch.h"
#include "content/fetchers.h"
#include "content/hlcache.h"
#include "css/css.h"
#include "css/select.h"
#include "html/html.h"
#include "html/private.h"
#include "desktop/browser_history.h"
#include "desktop/browser_private.h"
#include "netsurf/browser_window.h"
#include "netsurf/netsurf.h"
#include "utils/corestrings.h"
#include "utils/log.h"
#include "utils/messages.h"
#include "utils/nsoption.h"
#include "utils/nsurl.h"

#include <dom/bindings/hubbub/parser.h>
#include <dom/dom.h>

static nserror set_defaults(struct nsoption_s* defaults)
{
    (void)defaults;
    /* pages open in the view that asked; no scripts; pictures shown */
    nsoption_set_bool(target_blank, true);
    nsoption_set_bool(enable_javascript, false);
    nsoption_set_bool(foreground_images, true);
    nsoption_set_bool(background_images, true);
    nsoption_set_bool(animate_images, false);
    nsoption_set_int(max_fetchers_per_host, 4);
    return NSERROR_OK;
}

int nsglue_start(struct netsurf_table* table, const char* messages, size_t length)
{
    static char name[] = "halvern";
    char* argv[] = {name, NULL};
    int argc = 1;
    nserror err = netsurf_register(table);
    if (err != NSERROR_OK)
        return (int)err;
    nslog_init(NULL, &argc, argv);
    err = nsoption_init(set_defaults, &nsoptions, &nsoptions_default);
    if (err != NSERROR_OK)
        return (int)err;
    if (messages && length)
        messages_add_from_inline((const uint8_t*)messages, length);
    err = netsurf_init(NULL);
    return (int)err;
}

void nsglue_add_messages(const char* messages, size_t length)
{
    if (messages && length)
        messages_add_from_inline((const uint8_t*)messages, length);
}

struct gui_window* nsglue_root_window(struct browser_window* bw)
{
    while (bw && bw->parent)
        bw = bw->parent;
    return bw ? bw->window : NULL;
}

int nsglue_is_root(struct browser_window* bw) { return bw && !bw->parent; }

/* The HTML page shown in bw, NULL when it shows none. */
static const html_content* glue_page(struct browser_window* bw)
{
    struct hlcache_handle* page = bw ? bw->current_content : NULL;
    if (!page || content_get_type(page) != CONTENT_HTML)
        return NULL;
    return (const html_content*)hlcache_handle_get_content(page);
}

int nsglue_page_nesting_cut(struct browser_window* bw)
{
    const html_content* html = glue_page(bw);
    return html && html->nesting_cut ? 1 : 0;
}

int nsglue_page_elements_cut(struct browser_window* bw)
{
    const html_content* html = glue_page(bw);
    return html && html->elements_cut ? 1 : 0;
}

int nsglue_history_move(struct browser_window* bw, int back)
{
    nserror err =
        back ? browser_window_history_back(bw, false) : browser_window_history_forward(bw, false);
    return (int)err;
}

nserror __real_browser_window_navigate(struct browser_window* bw, struct nsurl* url,
                                       struct nsurl* referrer, enum browser_window_nav_flags flags,
                                       char* post_urlenc,
                                       struct fetch_multipart_data* post_multipart,
                                       struct hlcache_handle* parent);

/* A navigation, told to the engine: the core first stops the load it
 * replaces, and that stop is no finished page. */
static nserror glue_navigate(struct browser_window* bw, struct nsurl* url, struct nsurl* referrer,
                             enum browser_window_nav_flags flags, char* post_urlenc,
                             struct fetch_multipart_data* post_multipart,
                             struct hlcache_handle* parent)
{
    nserror err;
    nsengine_navigation(bw, 1);
    err = __real_browser_window_navigate(bw, url, referrer, flags, post_urlenc, post_multipart,
                                         parent);
    nsengine_navigation(bw, 0);
    return err;
}

/* Every navigation the core starts from a page (links, forms, history) asks
 * the engine first; the engine's own navigations call the real one. */
nserror __wrap_browser_window_navigate(struct browser_window* bw, struct nsurl* url,
                                       struct nsurl* referrer, enum browser_window_nav_flags flags,
                                       char* post_urlenc,
                                       struct fetch_multipart_data* post_multipart,
                                       struct hlcache_handle* parent)
{
    if (bw && url && !(flags & BW_NAVIGATE_INTERNAL) &&
        nsengine_before_navigate(bw, nsurl_access(url), post_urlenc, post_multipart != NULL))
        return NSERROR_OK;
    return glue_navigate(bw, url, referrer, flags, post_urlenc, post_multipart, parent);
}

int nsglue_navigate(struct browser_window* bw, const char* address, const char* post,
                    size_t postLen)
{
    nsurl* url;
    nserror err = nsurl_create(address, &url);
    char* body = NULL;
    if (err != NSERROR_OK)
        return (int)err;
    if (post && postLen) {
        body = malloc(postLen + 1);
        if (!body) {
            nsurl_unref(url);
            return (int)NSERROR_NOMEM;
        }
        memcpy(body, post, postLen);
        body[postLen] = 0;
    }
    err = glue_navigate(bw, url, NULL, BW_NAVIGATE_HISTORY, body, NULL, NULL);
    free(body);
    nsurl_unref(url);
    return (int)err;
}

/* ---------------------------------------------------------------- fetches */

nserror __real_hlcache_handle_retrieve(nsurl* url, uint32_t flags, nsurl* referer,
                                       llcache_post_data* post, hlcache_handle_callback cb,
                                       void* pw, hlcache_child_context* child,
                                       content_type accepted_types, hlcache_handle** result);

/* Everything a page loads (its frames, pictures, style sheets, objects, the
 * pages its links open) is retrieved here, the page's address as referer:
 * the engine says which of them may be loaded. */
nserror __wrap_hlcache_handle_retrieve(nsurl* url, uint32_t flags, nsurl* referer,
                                       llcache_post_data* post, hlcache_handle_callback cb,
                                       void* pw, hlcache_child_context* child,
                                       content_type accepted_types, hlcache_handle** result)
{
    if (url && !nsengine_may_load(nsurl_access(url), referer ? nsurl_access(referer) : NULL))
        return NSERROR_PERMISSION;
    return __real_hlcache_handle_retrieve(url, flags, referer, post, cb, pw, child, accepted_types,
                                          result);
}

static void glue_send(struct fetch* f, fetch_msg* msg) { fetch_send_callback(msg, f); }

void nsglue_fetch_code(struct fetch* f, long code) { fetch_set_http_code(f, code); }

void nsglue_fetch_header(struct fetch* f, const char* line, size_t length)
{
    fetch_msg msg;
    msg.type = FETCH_HEADER;
    msg.data.header_or_data.buf = (const uint8_t*)line;
    msg.data.header_or_data.len = length;
    glue_send(f, &msg);
}

void nsglue_fetch_data(struct fetch* f, const void* data, size_t length)
{
    fetch_msg msg;
    msg.type = FETCH_DATA;
    msg.data.header_or_data.buf = (const uint8_t*)data;
    msg.data.header_or_data.len = length;
    glue_send(f, &msg);
}

void nsglue_fetch_finished(struct fetch* f)
{
    fetch_msg msg;
    msg.type = FETCH_FINISHED;
    glue_send(f, &msg);
}

void nsglue_fetch_error(struct fetch* f, const char* text)
{
    fetch_msg msg;
    msg.type = FETCH_ERROR;
    msg.data.error = text;
    glue_send(f, &msg);
}

void nsglue_fetch_redirect(struct fetch* f, const char* address)
{
    fetch_msg msg;
    msg.type = FETCH_REDIRECT;
    msg.data.redirect = address;
    glue_send(f, &msg);
}

void nsglue_fetch_done(struct fetch* f)
{
    fetch_remove_from_queues(f);
    fetch_free(f);
}

static bool glue_fetch_initialise(lwc_string* scheme)
{
    (void)scheme;
    return true;
}

static void glue_fetch_finalise(lwc_string* scheme) { (void)scheme; }

static bool glue_fetch_acceptable(const nsurl* url)
{
    (void)url;
    return true;
}

static void* glue_fetch_setup(struct fetch* parent, nsurl* url, bool only_2xx, bool downgrade_tls,
                              const char* post_urlenc,
                              const struct fetch_multipart_data* post_multipart,
                              const char** headers)
{
    (void)downgrade_tls;
    if (post_multipart && !post_urlenc) {
        /* multipart bodies (file uploads) are not sent by this fetcher */
        return NULL;
    }
    return nsengine_fetch_setup(parent, nsurl_access(url), only_2xx, post_urlenc, headers);
}

static bool glue_fetch_start(void* fetch) { return nsengine_fetch_start(fetch) != 0; }

static void glue_fetch_poll(lwc_string* scheme)
{
    /* one queue serves every scheme: polling it twice does no harm */
    (void)scheme;
    nsengine_fetch_poll();
}

static nserror add_scheme(lwc_string* scheme)
{
    const struct fetcher_operation_table ops = {
        .initialise = glue_fetch_initialise,
        .acceptable = glue_fetch_acceptable,
        .setup = glue_fetch_setup,
        .start = glue_fetch_start,
        .abort = nsengine_fetch_abort,
        .free = nsengine_fetch_free,
        .poll = glue_fetch_poll,
        .finalise = glue_fetch_finalise,
    };
    return fetcher_add(lwc_string_ref(scheme), &ops);
}

/* Called by the core's fetcher start-up in place of its own file fetcher:
 * file, http and https addresses all go to the engine's fetcher. */
nserror fetch_file_register(void)
{
    nserror err = add_scheme(corestring_lwc_file);
    if (err == NSERROR_OK)
        err = add_scheme(corestring_lwc_http);
    if (err == NSERROR_OK)
        err = add_scheme(corestring_lwc_https);
    return err;
}

/* ------------------------------------------------------------ joined text */

static void glue_settle_all(void);

/* The text pieces under a node, in document order, each held once. */
struct glue_pieces
{
    dom_string** items;
    size_t count;
    size_t size;
    size_t bytes;
};

static dom_exception glue_collect(dom_node* node, struct glue_pieces* pieces)
{
    dom_node* child = NULL;
    dom_exception err = dom_node_get_first_child(node, &child);
    while (err == DOM_NO_ERR && child != NULL) {
        dom_node_type type;
        dom_node* next = NULL;
        err = dom_node_get_node_type(child, &type);
        if (err == DOM_NO_ERR && (type == DOM_TEXT_NODE || type == DOM_CDATA_SECTION_NODE)) {
            dom_string* text = NULL;
            err = dom_characterdata_get_data(child, &text);
            if (err == DOM_NO_ERR && text != NULL) {
                if (pieces->count == pieces->size) {
                    size_t size = pieces->size ? pieces->size * 2 : 64;
                    dom_string** items = realloc(pieces->items, size * sizeof *items);
                    if (!items) {
                        dom_string_unref(text);
                        err = DOM_NO_MEM_ERR;
                    } else {
                        pieces->items = items;
                        pieces->size = size;
                    }
                }
                if (err == DOM_NO_ERR) {
                    pieces->items[pieces->count++] = text;
                    pieces->bytes += dom_string_byte_length(text);
                }
            }
        } else if (err == DOM_NO_ERR && type != DOM_COMMENT_NODE &&
                   type != DOM_PROCESSING_INSTRUCTION_NODE) {
            err = glue_collect(child, pieces);
        }
        if (err == DOM_NO_ERR)
            err = dom_node_get_next_sibling(child, &next);
        dom_node_unref(child);
        child = next;
    }
    if (child != NULL)
        dom_node_unref(child);
    return err;
}

dom_exception __real__dom_node_get_text_content(dom_node* node, dom_string** result);

/* The text content of an element (or a document part): its text pieces
 * joined in one copy. The core's own join copies all the text so far for
 * each further piece, and a text handed in many pieces (a field's text
 * holding many '<', each a piece of its own) took minutes that way. */
dom_exception __wrap__dom_node_get_text_content(dom_node* node, dom_string** result)
{
    struct glue_pieces pieces = {NULL, 0, 0, 0};
    dom_exception err;
    size_t i;
    if (!node || !result)
        return __real__dom_node_get_text_content(node, result);
    glue_settle_all();
    *result = NULL;
    err = glue_collect(node, &pieces);
    if (err == DOM_NO_ERR && pieces.count == 1) {
        *result = pieces.items[0];
        pieces.count = 0;
    } else if (err == DOM_NO_ERR && pieces.count > 1) {
        uint8_t* joined = malloc(pieces.bytes ? pieces.bytes : 1);
        size_t at = 0;
        if (!joined) {
            err = DOM_NO_MEM_ERR;
        } else {
            for (i = 0; i < pieces.count; ++i) {
                const size_t n = dom_string_byte_length(pieces.items[i]);
                memcpy(joined + at, dom_string_data(pieces.items[i]), n);
                at += n;
            }
            err = dom_string_create(joined, at, result);
            free(joined);
        }
    }
    for (i = 0; i < pieces.count; ++i)
        dom_string_unref(pieces.items[i]);
    free(pieces.items);
    return err;
}

/* ------------------------------------------------------------- field text */

/* The most text a text field takes, in bytes: a longer text is cut there
 * (at a character's start), and its page says so. The core lays out and
 * draws a field's text as whole lines, each paint and each layout again. */
#define NSGLUE_FIELD_TEXT_MAX (256u * 1024u)

/* The marks a document gets once a field of it, an element's style, or a
 * run of its text was cut. */
enum glue_cut { GLUE_FIELD_CUT, GLUE_STYLE_CUT, GLUE_TEXT_CUT, GLUE_CUT_KINDS };

static dom_string* glue_cut_key(enum glue_cut which)
{
    static dom_string* keys[GLUE_CUT_KINDS] = {NULL, NULL, NULL};
    static const char* const names[GLUE_CUT_KINDS] = {"halvern-field-cut", "halvern-style-cut",
                                                      "halvern-text-cut"};
    if (keys[which] == NULL &&
        dom_string_create_interned((const uint8_t*)names[which], strlen(names[which]),
                                   &keys[which]) != DOM_NO_ERR)
        keys[which] = NULL;
    return keys[which];
}

static void glue_mark_cut(dom_node* node, enum glue_cut which)
{
    struct dom_document* document = NULL;
    dom_string* key = glue_cut_key(which);
    void* old = NULL;
    if (key == NULL || dom_node_get_owner_document(node, &document) != DOM_NO_ERR ||
        document == NULL)
        return;
    dom_node_set_user_data(document, key, (void*)1, NULL, &old);
    dom_node_unref(document);
}

dom_exception __real_dom_html_text_area_element_get_value(dom_html_text_area_element* field,
                                                          dom_string** value);

/* A text field's text, cut to NSGLUE_FIELD_TEXT_MAX bytes. */
dom_exception __wrap_dom_html_text_area_element_get_value(dom_html_text_area_element* field,
                                                          dom_string** value)
{
    dom_exception err = __real_dom_html_text_area_element_get_value(field, value);
    const char* data;
    size_t keep = NSGLUE_FIELD_TEXT_MAX;
    dom_string* cut = NULL;
    if (err != DOM_NO_ERR || value == NULL || *value == NULL ||
        dom_string_byte_length(*value) <= keep)
        return err;
    data = dom_string_data(*value);
    while (keep > 0 && ((unsigned char)data[keep] & 0xC0) == 0x80)
        --keep;
    err = dom_string_create((const uint8_t*)data, keep, &cut);
    dom_string_unref(*value);
    *value = err == DOM_NO_ERR ? cut : NULL;
    if (err == DOM_NO_ERR)
        glue_mark_cut((dom_node*)field, GLUE_FIELD_CUT);
    return err;
}

/* Whether the document of the page shown in bw has the mark. */
static int glue_page_marked(struct browser_window* bw, enum glue_cut which)
{
    const html_content* html = glue_page(bw);
    dom_string* key = glue_cut_key(which);
    void* mark = NULL;
    if (!html || !key || !html->document ||
        dom_node_get_user_data(html->document, key, &mark) != DOM_NO_ERR)
        return 0;
    return mark != NULL ? 1 : 0;
}

int nsglue_page_field_cut(struct browser_window* bw)
{
    return glue_page_marked(bw, GLUE_FIELD_CUT);
}

/* ------------------------------------------------------------ style text */

/* The most text an element's style attribute takes, in bytes: a longer one
 * is cut there (at a character's start), and its page says so. The core
 * parses an element's style in one call while it builds the element's box,
 * and a style of megabytes held the window for a second and more. */
#define NSGLUE_STYLE_TEXT_MAX (256u * 1024u)

/* The inline style last made from a cut text (only compared, never read):
 * the element it is selected for gets its document marked. */
static const css_stylesheet* g_cut_style = NULL;

css_stylesheet* __real_nscss_create_inline_style(const uint8_t* data, size_t len,
                                                 const char* charset, const char* url,
                                                 bool allow_quirks);

css_stylesheet* __wrap_nscss_create_inline_style(const uint8_t* data, size_t len,
                                                 const char* charset, const char* url,
                                                 bool allow_quirks)
{
    size_t keep = len;
    css_stylesheet* sheet;
    if (data != NULL && len > NSGLUE_STYLE_TEXT_MAX) {
        keep = NSGLUE_STYLE_TEXT_MAX;
        while (keep > 0 && (data[keep] & 0xC0) == 0x80)
            --keep;
    }
    sheet = __real_nscss_create_inline_style(data, keep, charset, url, allow_quirks);
    g_cut_style = keep < len ? sheet : NULL;
    return sheet;
}

css_select_results* __real_nscss_get_style(nscss_select_ctx* ctx, dom_node* n,
                                           const css_media* media,
                                           const css_stylesheet* inline_style);

css_select_results* __wrap_nscss_get_style(nscss_select_ctx* ctx, dom_node* n,
                                           const css_media* media,
                                           const css_stylesheet* inline_style)
{
    if (inline_style != NULL && inline_style == g_cut_style) {
        g_cut_style = NULL;
        glue_mark_cut(n, GLUE_STYLE_CUT);
    }
    return __real_nscss_get_style(ctx, n, media, inline_style);
}

int nsglue_page_style_cut(struct browser_window* bw)
{
    return glue_page_marked(bw, GLUE_STYLE_CUT);
}

/* -------------------------------------------------------------- text runs */

/* The most text one run of a page's text takes, in bytes: the text an
 * element holds between two of its child elements, in however many pieces
 * it came (the parser hands a piece of its own for each character
 * reference, and comments between pieces show nothing). A longer run is cut
 * there (at a character's start), the rest of it dropped as it arrives, and
 * the page says so. The core lays out a run's text in one call: 4 MB of
 * words in one paragraph held the window over 20 s. A long article holds a
 * few kilobytes a paragraph and some hundred kilobytes in all. */
#define NSGLUE_TEXT_RUN_MAX (128u * 1024u)
/* The least a piece of a run that is a text node of its own counts, in
 * bytes: each such piece is a box of its own to style, measure and lay
 * out, so a run of short pieces (a comment every few letters) takes at most
 * NSGLUE_TEXT_RUN_MAX / this many. A piece that directly follows the run's
 * last piece (a character reference and the text after it) is joined to
 * that piece's node and counts its bytes. */
#define NSGLUE_TEXT_PIECE_MIN 32u
/* The most text a page's runs take in all, in bytes (a text node counting
 * at least NSGLUE_PAGE_PIECE_MIN): the text past it is dropped as it
 * arrives, and the page says so. The core lays out all of a page's text in one call
 * (each paragraph, line and word of it), again whenever the page's width
 * changes: under emulation on a loaded machine 1 MB of words took 8 to 10 s,
 * in paragraphs of 4 KB or in runs of 100 KB parted by <br>, against 0.35 s
 * for a small plain page. This bound holds that to some 3 s there; a long
 * article is 50 to 150 KB of text. */
#define NSGLUE_PAGE_TEXT_MAX (384u * 1024u)
/* The least a piece that is a text node of its own counts against the
 * page's bound: a page of many short texts (a table's cells) keeps them as
 * far as its elements go, but no more than this many boxes of text. */
#define NSGLUE_PAGE_PIECE_MIN 8u

/* An element's text run so far, kept as its user data and freed with it. */
struct glue_run
{
    const dom_node* mark; /* the child the run ended with (compared only) */
    size_t bytes;         /* what the run's pieces count; the bound once cut */
    int exempt;           /* the element's text is not laid out as the page's */
    /* The pieces joined to the run's last text node and not given to it
     * yet: that node (held), its text with theirs, and the next run that
     * has such text. The text is handed over once the parser returns. */
    dom_node* joined;
    char* text;
    size_t length, room;
    struct glue_run* next;
};

/* The runs whose joined text waits to be handed to their last node. */
static struct glue_run* g_joining = NULL;

static void glue_run_unlink(struct glue_run* run)
{
    struct glue_run** at;
    for (at = &g_joining; *at != NULL; at = &(*at)->next)
        if (*at == run) {
            *at = run->next;
            break;
        }
    run->next = NULL;
}

/* Forgets the run's joined text (and lets its node go). */
static void glue_run_forget(struct glue_run* run)
{
    if (run->joined == NULL)
        return;
    glue_run_unlink(run);
    dom_node_unref(run->joined);
    free(run->text);
    run->joined = NULL;
    run->text = NULL;
    run->length = run->room = 0;
}

/* Hands the run's joined text to its last text node. */
static void glue_run_settle(struct glue_run* run)
{
    dom_string* text = NULL;
    if (run->joined == NULL)
        return;
    if (dom_string_create((const uint8_t*)run->text, run->length, &text) != DOM_NO_ERR) {
        NSLOG(netsurf, ERROR, "no memory to join the pieces of a text: only its first is kept");
    } else {
        if (dom_characterdata_set_data(run->joined, text) != DOM_NO_ERR)
            NSLOG(netsurf, ERROR, "a text did not take its joined pieces: only its first is kept");
        dom_string_unref(text);
    }
    glue_run_forget(run);
}

/* Hands every run's joined text to its node: the parser returned, or the
 * page's text is read. */
static void glue_settle_all(void)
{
    while (g_joining != NULL)
        glue_run_settle(g_joining);
}

/* Hands node its joined text if it waits for some: it is moved elsewhere. */
static void glue_settle_node(const dom_node* node)
{
    struct glue_run* run;
    for (run = g_joining; run != NULL; run = run->next)
        if (run->joined == node) {
            glue_run_settle(run);
            return;
        }
}

/* Adds n bytes of data to the text joined to last, the run's last text
 * node; 0 when there is no memory for it. */
static int glue_run_join(struct glue_run* run, dom_node* last, const char* data, size_t n)
{
    if (run->joined != last)
        glue_run_settle(run);
    if (run->joined == NULL) {
        dom_string* had = NULL;
        size_t length;
        if (dom_characterdata_get_data(last, &had) != DOM_NO_ERR)
            return 0;
        length = had != NULL ? dom_string_byte_length(had) : 0;
        run->room = 2 * (length + n) + 64;
        run->text = malloc(run->room);
        if (run->text == NULL) {
            if (had != NULL)
                dom_string_unref(had);
            run->room = 0;
            return 0;
        }
        if (length)
            memcpy(run->text, dom_string_data(had), length);
        if (had != NULL)
            dom_string_unref(had);
        run->length = length;
        dom_node_ref(last);
        run->joined = last;
        run->next = g_joining;
        g_joining = run;
    }
    if (run->length + n > run->room) {
        const size_t room = 2 * (run->length + n);
        char* text = realloc(run->text, room);
        if (text == NULL)
            return 0;
        run->text = text;
        run->room = room;
    }
    memcpy(run->text + run->length, data, n);
    run->length += n;
    return 1;
}

static void glue_run_free(dom_node_operation operation, dom_string* key, void* data,
                          struct dom_node* src, struct dom_node* dst)
{
    (void)key;
    (void)src;
    (void)dst;
    if (operation == DOM_NODE_DELETED) {
        /* an element goes only once the parser returned, its run's text
         * handed over; a run still joining lets its node go */
        glue_run_forget((struct glue_run*)data);
        free(data);
    }
}

/* Whether an element's text is no text of the page's layout: a style
 * sheet's and a script's (each bounded, or never used, on its own), a text
 * field's (cut where a field takes its text) and the title (a piece for
 * each '<' in it). */
static int glue_text_exempt(dom_node* element)
{
    static const char* const names[] = {"style", "script", "textarea", "title"};
    dom_string* name = NULL;
    int exempt = 0;
    size_t i;
    if (dom_node_get_node_name(element, &name) != DOM_NO_ERR || name == NULL)
        return 0;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (dom_string_byte_length(name) == strlen(names[i]) &&
            strncasecmp(dom_string_data(name), names[i], strlen(names[i])) == 0)
            exempt = 1;
    dom_string_unref(name);
    return exempt;
}

/* The text run record of element, made when it has none; NULL when there
 * is no memory for it. */
static struct glue_run* glue_run_of(dom_node* element)
{
    static dom_string* key = NULL;
    struct glue_run* run = NULL;
    void* old = NULL;
    if (key == NULL &&
        dom_string_create_interned((const uint8_t*)"halvern-text-run", 16, &key) != DOM_NO_ERR)
        key = NULL;
    if (key == NULL)
        return NULL;
    if (dom_node_get_user_data(element, key, (void**)&run) == DOM_NO_ERR && run != NULL)
        return run;
    run = calloc(1, sizeof *run);
    if (run == NULL)
        return NULL;
    run->exempt = glue_text_exempt(element);
    if (dom_node_set_user_data(element, key, run, glue_run_free, &old) != DOM_NO_ERR) {
        free(run);
        return NULL;
    }
    return run;
}

/* A page's text so far, kept as its document's user data. */
struct glue_page_text
{
    size_t bytes; /* what its runs count; the bound once cut */
};

static void glue_page_text_free(dom_node_operation operation, dom_string* key, void* data,
                                struct dom_node* src, struct dom_node* dst)
{
    (void)key;
    (void)src;
    (void)dst;
    if (operation == DOM_NODE_DELETED)
        free(data);
}

/* The page text record of the document element is in, made when it has
 * none; NULL when there is no memory for it (or no document). */
static struct glue_page_text* glue_page_text_of(dom_node* element)
{
    static dom_string* key = NULL;
    struct dom_document* document = NULL;
    struct glue_page_text* page = NULL;
    void* old = NULL;
    if (key == NULL &&
        dom_string_create_interned((const uint8_t*)"halvern-page-text", 17, &key) != DOM_NO_ERR)
        key = NULL;
    if (key == NULL || dom_node_get_owner_document(element, &document) != DOM_NO_ERR ||
        document == NULL)
        return NULL;
    if (dom_node_get_user_data(document, key, (void**)&page) != DOM_NO_ERR || page == NULL) {
        page = calloc(1, sizeof *page);
        if (page != NULL &&
            dom_node_set_user_data(document, key, page, glue_page_text_free, &old) != DOM_NO_ERR) {
            free(page);
            page = NULL;
        }
    }
    dom_node_unref(document);
    return page;
}

/* Whether a piece of text placed in element before ref (NULL: at its end)
 * goes on with the element's run: nothing but comments came between the
 * run's end and that place. *end: the child just before the place. */
static int glue_run_goes_on(dom_node* element, dom_node* ref, const struct glue_run* run,
                            dom_node** end)
{
    dom_node* at = NULL;
    int goes_on = 0;
    dom_exception err = ref != NULL ? dom_node_get_previous_sibling(ref, &at)
                                    : dom_node_get_last_child(element, &at);
    *end = NULL;
    if (err != DOM_NO_ERR)
        return 0;
    *end = at;
    /* only the comments placed since the run's last piece are passed */
    while (at != NULL) {
        dom_node* before = NULL;
        dom_node_type type;
        if (run->mark != NULL && at == run->mark) {
            goes_on = 1;
            break;
        }
        if (dom_node_get_node_type(at, &type) != DOM_NO_ERR ||
            (type != DOM_COMMENT_NODE && type != DOM_PROCESSING_INSTRUCTION_NODE))
            break;
        if (dom_node_get_previous_sibling(at, &before) != DOM_NO_ERR)
            before = NULL;
        dom_node_unref(at);
        at = before;
    }
    if (at != NULL)
        dom_node_unref(at);
    return goes_on;
}

/* Whether node is a text node (not a CDATA section). */
static int glue_is_text(dom_node* node)
{
    dom_node_type type;
    return node != NULL && dom_node_get_node_type(node, &type) == DOM_NO_ERR &&
           type == DOM_TEXT_NODE;
}

/* The child the parser took out of its element last (compared only): the
 * parser moves the children of misnested elements into new ones, each taken
 * out and placed again at once. */
static const dom_node* g_taken = NULL;

dom_exception __real__dom_node_remove_child(dom_node* node, dom_node* child, dom_node** result);

dom_exception __wrap__dom_node_remove_child(dom_node* node, dom_node* child, dom_node** result)
{
    const dom_exception err = __real__dom_node_remove_child(node, child, result);
    g_taken = err == DOM_NO_ERR ? child : NULL;
    return err;
}

dom_exception __real__dom_node_insert_before(dom_node* node, dom_node* child, dom_node* ref,
                                             dom_node** result);

/* Every child the parser places (appended or placed before another) comes
 * here: a piece of text is counted into its element's run and its page's
 * text, joined to the run's last piece when it directly follows it, cut
 * where the run reaches NSGLUE_TEXT_RUN_MAX or the page
 * NSGLUE_PAGE_TEXT_MAX, and dropped (never placed) past either. A piece
 * joined or dropped is handed back as if placed: the parser lets it go. */
dom_exception __wrap__dom_node_insert_before(dom_node* node, dom_node* child, dom_node* ref,
                                             dom_node** result)
{
    dom_node_type type, parent_type;
    struct glue_run* run;
    struct glue_page_text* page;
    dom_node* end = NULL;
    dom_string* text = NULL;
    dom_node* piece = NULL;
    struct dom_document* document = NULL;
    dom_exception err;
    size_t bytes, run_cost, page_cost, run_room, page_room, keep;
    int join, moved = child != NULL && child == g_taken;
    g_taken = NULL;
    /* only an element's text is the page's: an attribute's value is a text
     * of the attribute's own, placed here when an element is cloned (the
     * parser clones a misnested formatting element, its attributes with it) */
    if (node == NULL || child == NULL || result == NULL ||
        dom_node_get_node_type(node, &parent_type) != DOM_NO_ERR ||
        parent_type != DOM_ELEMENT_NODE || dom_node_get_node_type(child, &type) != DOM_NO_ERR ||
        (type != DOM_TEXT_NODE && type != DOM_CDATA_SECTION_NODE))
        return __real__dom_node_insert_before(node, child, ref, result);
    /* a piece moved from elsewhere takes its joined text along, and was
     * counted where it was placed first */
    glue_settle_node(child);
    if (moved)
        return __real__dom_node_insert_before(node, child, ref, result);
    run = glue_run_of(node);
    if (run == NULL) {
        NSLOG(netsurf, ERROR, "no memory to count the text of an element: its text is not cut");
        return __real__dom_node_insert_before(node, child, ref, result);
    }
    if (run->exempt || dom_characterdata_get_data(child, &text) != DOM_NO_ERR || text == NULL)
        return __real__dom_node_insert_before(node, child, ref, result);
    if (!glue_run_goes_on(node, ref, run, &end)) {
        glue_run_settle(run);
        run->bytes = 0;
    }
    page = glue_page_text_of(node);
    if (page == NULL)
        NSLOG(netsurf, ERROR, "no memory to count the text of a page: only its runs are cut");
    bytes = dom_string_byte_length(text);
    join = type == DOM_TEXT_NODE && end != NULL && end == run->mark && glue_is_text(end);
    run_cost = join || bytes > NSGLUE_TEXT_PIECE_MIN ? bytes : NSGLUE_TEXT_PIECE_MIN;
    page_cost = join || bytes > NSGLUE_PAGE_PIECE_MIN ? bytes : NSGLUE_PAGE_PIECE_MIN;
    run_room = NSGLUE_TEXT_RUN_MAX - run->bytes;
    page_room = page != NULL ? NSGLUE_PAGE_TEXT_MAX - page->bytes : page_cost;
    keep = bytes;
    if (run_cost <= run_room && page_cost <= page_room) {
        run->bytes += run_cost;
        if (page != NULL)
            page->bytes += page_cost;
    } else {
        /* the run or the page goes past its bound here: the piece's start
         * that fits is kept (cut at a character's start), what follows
         * dropped; a short piece that fits whole only fills the bound */
        const size_t room = run_room < page_room ? run_room : page_room;
        if (keep > room) {
            keep = room;
            while (keep > 0 && ((unsigned char)dom_string_data(text)[keep] & 0xC0) == 0x80)
                --keep;
            glue_mark_cut(node, GLUE_TEXT_CUT);
        }
        run->bytes = run_cost > run_room ? NSGLUE_TEXT_RUN_MAX : run->bytes + run_cost;
        if (page != NULL && page_cost > page_room)
            page->bytes = NSGLUE_PAGE_TEXT_MAX;
        else if (page != NULL && keep > 0)
            page->bytes += join || keep > NSGLUE_PAGE_PIECE_MIN ? keep : NSGLUE_PAGE_PIECE_MIN;
    }
    if (keep == 0 || join) {
        if (keep > 0 && !glue_run_join(run, end, dom_string_data(text), keep)) {
            err = DOM_NO_MEM_ERR;
        } else {
            if (keep == 0)
                run->mark = end;
            dom_node_ref(child);
            *result = child;
            err = DOM_NO_ERR;
        }
        dom_string_unref(text);
        return err;
    }
    if (keep == bytes) {
        dom_string_unref(text);
        err = __real__dom_node_insert_before(node, child, ref, result);
        if (err == DOM_NO_ERR)
            run->mark = child;
        return err;
    }
    err = dom_node_get_owner_document(node, &document);
    if (err == DOM_NO_ERR && document != NULL) {
        dom_string* start = NULL;
        err = dom_string_create((const uint8_t*)dom_string_data(text), keep, &start);
        if (err == DOM_NO_ERR) {
            err = type == DOM_TEXT_NODE
                      ? dom_document_create_text_node(document, start, (dom_text**)&piece)
                      : dom_document_create_cdata_section(document, start,
                                                          (dom_cdata_section**)&piece);
            dom_string_unref(start);
        }
        dom_node_unref(document);
    } else if (err == DOM_NO_ERR) {
        err = DOM_NOT_FOUND_ERR;
    }
    dom_string_unref(text);
    if (err != DOM_NO_ERR)
        return err;
    err = __real__dom_node_insert_before(node, piece, ref, result);
    if (err == DOM_NO_ERR)
        run->mark = piece;
    /* the element holds the piece now, and result */
    dom_node_unref(piece);
    return err;
}

dom_hubbub_error __real_dom_hubbub_parser_parse_chunk(dom_hubbub_parser* parser,
                                                      const uint8_t* data, size_t length);
dom_hubbub_error __real_dom_hubbub_parser_insert_chunk(dom_hubbub_parser* parser,
                                                       const uint8_t* data, size_t length);
dom_hubbub_error __real_dom_hubbub_parser_completed(dom_hubbub_parser* parser);
void __real_dom_hubbub_parser_destroy(dom_hubbub_parser* parser);

/* How far into a page a character set it names (a <meta charset>) is
 * taken, in bytes: one named later is passed over, the page read on in the
 * set it was read in so far, and the passing logged. Taking a set parses
 * the page again from its start in one step of the engine: after a comment
 * of 15 MB that held the window 4 s and more. Browsers look for the set in
 * a page's first kilobyte; a page's head, its scripts and styles with it,
 * keeps to some ten kilobytes. */
#define NSGLUE_CHARSET_REACH (64u * 1024u)

/* The bytes each parser was handed so far, while it lives. */
struct glue_parsed
{
    const dom_hubbub_parser* parser;
    size_t bytes;
    struct glue_parsed* next;
};
static struct glue_parsed* g_parsed = NULL;

/* The record of parser; made when it has none (NULL: no memory). */
static struct glue_parsed* glue_parsed_of(const dom_hubbub_parser* parser)
{
    struct glue_parsed* p;
    for (p = g_parsed; p != NULL; p = p->next)
        if (p->parser == parser)
            return p;
    p = calloc(1, sizeof *p);
    if (p == NULL) {
        NSLOG(netsurf, ERROR, "no memory to count what a parser read: a late charset is taken");
        return NULL;
    }
    p->parser = parser;
    p->next = g_parsed;
    g_parsed = p;
    return p;
}

/* Each time the parser returns, the pieces it handed are joined to their
 * texts: a text node holds its whole text whenever the page is read. A
 * character set named past NSGLUE_CHARSET_REACH is passed over: the parser
 * goes on with what it holds of the chunk. */
dom_hubbub_error __wrap_dom_hubbub_parser_parse_chunk(dom_hubbub_parser* parser,
                                                      const uint8_t* data, size_t length)
{
    struct glue_parsed* parsed = parser != NULL ? glue_parsed_of(parser) : NULL;
    const size_t before = parsed != NULL ? parsed->bytes : 0;
    dom_hubbub_error err = __real_dom_hubbub_parser_parse_chunk(parser, data, length);
    if (parsed != NULL)
        parsed->bytes += length;
    while (err == DOM_HUBBUB_HUBBUB_ERR_ENCODINGCHANGE && parsed != NULL && data != NULL &&
           before >= NSGLUE_CHARSET_REACH) {
        NSLOG(netsurf, WARNING, "a charset named %lu KB into a page is not taken: it is read on",
              (unsigned long)(before / 1024));
        err = __real_dom_hubbub_parser_parse_chunk(parser, data + length, 0);
    }
    glue_settle_all();
    return err;
}

dom_hubbub_error __wrap_dom_hubbub_parser_insert_chunk(dom_hubbub_parser* parser,
                                                       const uint8_t* data, size_t length)
{
    const dom_hubbub_error err = __real_dom_hubbub_parser_insert_chunk(parser, data, length);
    glue_settle_all();
    return err;
}

dom_hubbub_error __wrap_dom_hubbub_parser_completed(dom_hubbub_parser* parser)
{
    const struct glue_parsed* parsed = parser != NULL ? glue_parsed_of(parser) : NULL;
    dom_hubbub_error err = __real_dom_hubbub_parser_completed(parser);
    while (err == DOM_HUBBUB_HUBBUB_ERR_ENCODINGCHANGE && parsed != NULL &&
           parsed->bytes >= NSGLUE_CHARSET_REACH) {
        NSLOG(netsurf, WARNING, "a charset named at the end of a page is not taken: it is read on");
        err = __real_dom_hubbub_parser_completed(parser);
    }
    glue_settle_all();
    return err;
}

void __wrap_dom_hubbub_parser_destroy(dom_hubbub_parser* parser)
{
    struct glue_parsed** at;
    for (at = &g_parsed; *at != NULL; at = &(*at)->next)
        if ((*at)->parser == parser) {
            struct glue_parsed* gone = *at;
            *at = gone->next;
            free(gone);
            break;
        }
    glue_settle_all();
    __real_dom_hubbub_parser_destroy(parser);
}

int nsglue_page_text_cut(struct browser_window* bw) { return glue_page_marked(bw, GLUE_TEXT_CUT); }

/* ----------------------------------------------------------- style sheets */

/* The most selectors a style sheet takes (a <style> element's, a linked
 * sheet's, each sheet it imports): the rules past it are dropped whole,
 * and the page says so. The style library keeps each selector in a chain
 * sorted by its weight and walks that chain to place the next one, so a
 * sheet of many small rules of one kind cost the square of their number
 * (350,000 never finished loading); each element's style walks the chains
 * again. Large sites keep to a few thousand selectors a sheet. */
#define NSGLUE_SHEET_SELECTORS_MAX 16384u

/* The selectors placed so far of each sheet that has any, and whether its
 * rules were cut: a sheet's record lives until the sheet is destroyed. */
struct glue_sheet
{
    const css_stylesheet* sheet;
    unsigned selectors;
    int cut;
    struct glue_sheet* next;
};
static struct glue_sheet* g_sheets = NULL;
/* The sheet whose rule is being added, while it is. */
static struct glue_sheet* g_adding = NULL;

/* The record of sheet; made when make is set, else NULL when it has none. */
static struct glue_sheet* glue_sheet_of(const css_stylesheet* sheet, int make)
{
    struct glue_sheet* s;
    for (s = g_sheets; s != NULL; s = s->next)
        if (s->sheet == sheet)
            return s;
    if (!make)
        return NULL;
    s = calloc(1, sizeof *s);
    if (s == NULL) {
        NSLOG(netsurf, ERROR, "no memory to count the selectors of a style sheet");
        return NULL;
    }
    s->sheet = sheet;
    s->next = g_sheets;
    g_sheets = s;
    return s;
}

css_error __real_css__stylesheet_add_rule(css_stylesheet* sheet, struct css_rule* rule,
                                          struct css_rule* parent);

css_error __wrap_css__stylesheet_add_rule(css_stylesheet* sheet, struct css_rule* rule,
                                          struct css_rule* parent)
{
    struct glue_sheet* record = glue_sheet_of(sheet, 1);
    css_error err;
    if (record == NULL)
        return CSS_NOMEM;
    g_adding = record;
    err = __real_css__stylesheet_add_rule(sheet, rule, parent);
    g_adding = NULL;
    return err;
}

css_error __real_css__selector_hash_insert(struct css_selector_hash* hash,
                                           const struct css_selector* selector);

/* A selector past the bound, and every one after it, is refused: the rule
 * adding it is taken back out (its selectors placed before it too, which
 * stay counted) and dropped as one the parser found invalid, the parse
 * going on. */
css_error __wrap_css__selector_hash_insert(struct css_selector_hash* hash,
                                           const struct css_selector* selector)
{
    if (g_adding != NULL) {
        if (g_adding->selectors >= NSGLUE_SHEET_SELECTORS_MAX) {
            g_adding->cut = 1;
            return CSS_INVALID;
        }
        ++g_adding->selectors;
    }
    return __real_css__selector_hash_insert(hash, selector);
}

css_error __real_css_stylesheet_destroy(css_stylesheet* sheet);

css_error __wrap_css_stylesheet_destroy(css_stylesheet* sheet)
{
    struct glue_sheet** at;
    for (at = &g_sheets; *at != NULL; at = &(*at)->next)
        if ((*at)->sheet == sheet) {
            struct glue_sheet* gone = *at;
            *at = gone->next;
            free(gone);
            break;
        }
    return __real_css_stylesheet_destroy(sheet);
}

/* Whether the sheet of the style content h, or one it imports (depth
 * levels down at most), had rules cut. */
static int glue_sheet_cut(struct hlcache_handle* h, int depth)
{
    const struct glue_sheet* record;
    struct nscss_import* imports;
    uint32_t count = 0, i;
    if (h == NULL || depth < 0 || hlcache_handle_get_content(h) == NULL ||
        content_get_type(h) != CONTENT_CSS)
        return 0;
    record = glue_sheet_of(nscss_get_stylesheet(h), 0);
    if (record != NULL && record->cut)
        return 1;
    imports = nscss_get_imports(h, &count);
    for (i = 0; imports != NULL && i < count; ++i)
        if (glue_sheet_cut(imports[i].c, depth - 1))
            return 1;
    return 0;
}

/* ---------------------------------------------------- a page's style sheets */

/* The most selectors a page's style sheets take together (its <style>
 * elements', its linked sheets' and the sheets these import): the sheet
 * that would go past it, and every sheet after it, is left out of the
 * page's styling, and the page says so. Each element's style walks the
 * selectors of every sheet of its page that might match it, so a page of
 * many sheets each just under a sheet's bound (or one sheet linked many
 * times) cost as many times a sheet's worst. Large sites keep to some
 * thousand selectors a page. */
#define NSGLUE_PAGE_SELECTORS_MAX 32768u

/* The selectors of the style content h and of the sheets it imports
 * (depth levels down at most). */
static unsigned long glue_sheet_selectors(struct hlcache_handle* h, int depth)
{
    const struct glue_sheet* record;
    struct nscss_import* imports;
    uint32_t count = 0, i;
    unsigned long selectors = 0;
    if (h == NULL || depth < 0 || hlcache_handle_get_content(h) == NULL ||
        content_get_type(h) != CONTENT_CSS)
        return 0;
    record = glue_sheet_of(nscss_get_stylesheet(h), 0);
    if (record != NULL)
        selectors = record->selectors;
    imports = nscss_get_imports(h, &count);
    for (i = 0; imports != NULL && i < count; ++i)
        selectors += glue_sheet_selectors(imports[i].c, depth - 1);
    return selectors;
}

/* The page whose styling is being put together, while it is, its
 * selectors so far, and whether a sheet of it was left out. */
static struct html_content* g_styling = NULL;
static unsigned long g_styling_selectors = 0;
static int g_styling_cut = 0;

static dom_string* glue_sheets_cut_key(void)
{
    static dom_string* key = NULL;
    if (key == NULL &&
        dom_string_create_interned((const uint8_t*)"halvern-sheets-cut", 18, &key) != DOM_NO_ERR)
        key = NULL;
    return key;
}

nserror __real_html_css_new_selection_context(struct html_content* c, css_select_ctx** ret);

nserror __wrap_html_css_new_selection_context(struct html_content* c, css_select_ctx** ret)
{
    nserror err;
    dom_string* key = glue_sheets_cut_key();
    void* old = NULL;
    g_styling = c;
    g_styling_selectors = 0;
    g_styling_cut = 0;
    err = __real_html_css_new_selection_context(c, ret);
    if (g_styling_cut && c != NULL && c->document != NULL && key != NULL)
        dom_node_set_user_data(c->document, key, (void*)1, NULL, &old);
    g_styling = NULL;
    return err;
}

css_error __real_css_select_ctx_append_sheet(css_select_ctx* ctx, const css_stylesheet* sheet,
                                             css_origin origin, const char* media);

/* A sheet of the page being styled is added while the page's selectors stay
 * within NSGLUE_PAGE_SELECTORS_MAX; the program's own sheets (the base
 * style, the quirks) always are. */
css_error __wrap_css_select_ctx_append_sheet(css_select_ctx* ctx, const css_stylesheet* sheet,
                                             css_origin origin, const char* media)
{
    unsigned i;
    if (g_styling == NULL || g_styling->stylesheets == NULL)
        return __real_css_select_ctx_append_sheet(ctx, sheet, origin, media);
    for (i = STYLESHEET_START; i < g_styling->stylesheet_count; ++i) {
        struct hlcache_handle* h = g_styling->stylesheets[i].sheet;
        unsigned long selectors;
        if (h == NULL || hlcache_handle_get_content(h) == NULL ||
            content_get_type(h) != CONTENT_CSS || nscss_get_stylesheet(h) != sheet)
            continue;
        selectors = glue_sheet_selectors(h, 8);
        if (g_styling_cut || selectors > NSGLUE_PAGE_SELECTORS_MAX - g_styling_selectors) {
            g_styling_cut = 1;
            return CSS_OK;
        }
        g_styling_selectors += selectors;
        break;
    }
    return __real_css_select_ctx_append_sheet(ctx, sheet, origin, media);
}

int nsglue_page_sheet_cut(struct browser_window* bw)
{
    const html_content* html = glue_page(bw);
    dom_string* key = glue_sheets_cut_key();
    void* mark = NULL;
    unsigned i;
    if (!html || !html->stylesheets)
        return 0;
    if (html->document != NULL && key != NULL &&
        dom_node_get_user_data(html->document, key, &mark) == DOM_NO_ERR && mark != NULL)
        return 1;
    for (i = 0; i < html->stylesheet_count; ++i)
        if (glue_sheet_cut(html->stylesheets[i].sheet, 8))
            return 1;
    return 0;
}
