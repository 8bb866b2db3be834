#pragma once
// An HTTP GET through the platform's internet functions, for tests that read
// what a server of theirs answers.
#include <string>

// The status (0 when nothing answered), the content type and the body.
int HttpGet(const std::string& address, std::string* type, std::string* body);
