#pragma once
// The few calls into the HTML engine's core that need its internal headers,
// kept in C (NetsurfGlue.c) so the engine's C++ sees only its public tables.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct browser_window;
struct gui_window;
struct fetch;
struct nsurl;
struct netsurf_table;
struct fetch_multipart_data;

// Starts the core once per process: options, log, messages (plain
// "key:value" lines), then the core itself. Returns 0 on success, else the
// core's error code.
int nsglue_start(struct netsurf_table* table, const char* messages, size_t length);
// Adds messages (the same lines) to the running core; a key given again
// takes its later text.
void nsglue_add_messages(const char* messages, size_t length);

// The outermost window of a page's window (frames sit inside one).
struct gui_window* nsglue_root_window(struct browser_window* bw);
int nsglue_is_root(struct browser_window* bw);
// Whether the page shown in bw nests its elements deeper than the parser
// keeps (the deeper ones were placed side by side): 1 when it does.
int nsglue_page_nesting_cut(struct browser_window* bw);
// Whether the page shown in bw went on after the most elements the parser
// makes (the rest was left out): 1 when it did.
int nsglue_page_elements_cut(struct browser_window* bw);
// Whether a text field of the page shown in bw holds more text than a field
// takes (its text was cut): 1 when one does.
int nsglue_page_field_cut(struct browser_window* bw);
// Whether an element of the page shown in bw has a longer style attribute
// than an element takes (its style was cut): 1 when one has.
int nsglue_page_style_cut(struct browser_window* bw);
// Whether a style sheet of the page shown in bw (or one it imports) has more
// selectors than a sheet takes (the rules past them were dropped), or its
// sheets together more than a page takes (the sheets past them were left
// out): 1 when so.
int nsglue_page_sheet_cut(struct browser_window* bw);
// Whether a run of text of the page shown in bw was longer than a run takes,
// or the page's text in all longer than a page takes (the rest of it was
// dropped): 1 when one was.
int nsglue_page_text_cut(struct browser_window* bw);
// History moves (1: back, 0: forward); 0 on success.
int nsglue_history_move(struct browser_window* bw, int back);
// Navigates without asking the view again; 0 on success.
int nsglue_navigate(struct browser_window* bw, const char* url, const char* post, size_t postLen);

// The fetches of file, http and https addresses, answered by the engine's
// fetcher (NetsurfFetcher). A fetch hands its results to the core through
// these; done() ends it and frees the core's side.
void nsglue_fetch_code(struct fetch* f, long code);
void nsglue_fetch_header(struct fetch* f, const char* line, size_t length);
void nsglue_fetch_data(struct fetch* f, const void* data, size_t length);
void nsglue_fetch_finished(struct fetch* f);
void nsglue_fetch_error(struct fetch* f, const char* text);
void nsglue_fetch_redirect(struct fetch* f, const char* address);
void nsglue_fetch_done(struct fetch* f);
// The posted body of a fetch (url-encoded form data), NULL when none.

// Implemented by the engine (C++).
// A navigation the core is about to start in bw: 0 lets it go, 1 stops it.
int nsengine_before_navigate(struct browser_window* bw, const char* url, const char* post,
                             int multipart);
// The core starts (starting 1) or has started (0) a navigation in bw: what
// it stops meanwhile is the load the navigation replaces.
void nsengine_navigation(struct browser_window* bw, int starting);
// Whether what a page at referer (NULL: none, the user's own navigation)
// names may be loaded: 0 refuses it.
int nsengine_may_load(const char* url, const char* referer);
// The fetcher's operations.
void* nsengine_fetch_setup(struct fetch* parent, const char* url, int only2xx, const char* post,
                           const char** headers);
int nsengine_fetch_start(void* fetch);
void nsengine_fetch_abort(void* fetch);
void nsengine_fetch_free(void* fetch);
void nsengine_fetch_poll(void);

#ifdef __cplusplus
}
#endif
