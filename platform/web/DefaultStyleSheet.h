#pragma once

namespace web {

// The style every page starts from, before its own: which elements are blocks, lists and
// tables, the headings' sizes, bold and italic phrases, link colour, hidden head and scripts.
extern const char* const kDefaultStyleSheet;

} // namespace web
