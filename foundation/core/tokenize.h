#pragma once
// Command-line style tokenisers. Tokens are separated by white space and
// may be wrapped in double quotes. On failure the Error's code is the
// 1-based position of the offending character, and tokens holds the tokens
// completed before it.

#include "foundation/core/error.h"
#include "foundation/core/text_split.h"

namespace kyUtil {

// A quote may only wrap a whole token; a backslash is an ordinary character.
Error tokenize(const kyString::CString& text, CStringArray& tokens);
// Quotes toggle quoting anywhere and are dropped, so quoted and unquoted
// parts join into one token; a backslash escapes a backslash or a quote.
Error tokenizeEscaped(const kyString::CString& text, CStringArray& tokens);

}  // namespace kyUtil
