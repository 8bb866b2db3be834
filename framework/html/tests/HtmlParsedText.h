#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Parses page (UTF-8, length bytes) into a document as the views' engine
// does, and gives back the text of its first element named name (its text
// pieces joined; *text from malloc, *textLength bytes, NUL after them) and
// how many pieces of text the element holds itself. 0 on success. A name
// "outer inner" is the first inner element inside the first outer one;
// "name@attribute" gives that attribute's value in place of the text.
int html_parsed_text(const char* page, size_t length, const char* name, char** text,
                     size_t* textLength, unsigned* pieces);

#ifdef __cplusplus
}
#endif
