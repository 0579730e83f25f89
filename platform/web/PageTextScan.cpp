// The text look of PageBudget.h: a small HTML tokenizer with a model of the parser's stack of
// open elements and its list of active formatting elements. Where the model is unsure it
// keeps elements open and counts more nodes, never fewer.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/PageBudget.h"
#include "platform/web/PageTextNodes.h"

namespace web {

namespace {

template <std::size_t N>
bool oneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

constexpr std::string_view kVoid[] = {"area",  "base",  "basefont", "bgsound", "br",   "embed", "frame",
                                                    "hr",    "image", "img",      "input",   "keygen", "link", "meta",
                                                    "param", "source", "track",   "wbr",     "menuitem"};
constexpr std::string_view kFormatting[] = {"a",     "b",      "big",    "code", "em", "font", "i",
                                                          "nobr",  "s",      "small",  "strike", "strong", "tt", "u"};
// Elements whose opening puts a marker on the list of active formatting elements.
constexpr std::string_view kMarker[] = {"applet", "caption", "marquee", "object", "td", "th", "template"};
// The parser's "special" elements (and names it may give foreign ones): a search for an end
// tag's element stops at them.
constexpr std::string_view kSpecial[] = {
    "address", "applet",   "area",     "article",  "aside",    "base",     "basefont", "bgsound",  "blockquote",
    "body",    "br",       "button",   "caption",  "center",   "col",      "colgroup", "dd",       "details",
    "dir",     "div",      "dl",       "dt",       "embed",    "fieldset", "figcaption", "figure", "footer",
    "form",    "frame",    "frameset", "h1",       "h2",       "h3",       "h4",       "h5",       "h6",
    "head",    "header",   "hgroup",   "hr",       "html",     "iframe",   "img",      "input",    "keygen",
    "li",      "link",     "listing",  "main",     "marquee",  "menu",     "meta",     "nav",      "noembed",
    "noframes", "noscript", "object",  "ol",       "p",        "param",    "plaintext", "pre",     "script",
    "section", "select",   "source",   "style",    "summary",  "table",    "tbody",    "td",       "template",
    "textarea", "tfoot",   "th",       "thead",    "title",    "tr",       "track",    "ul",       "wbr",
    "xmp",     "mi",       "mo",       "mn",       "ms",       "mtext",    "annotation-xml", "foreignobject", "desc",
    "svg",     "math",     "search"};
// Where the search for an element "in scope" stops.
constexpr std::string_view kScope[] = {"applet", "caption", "html",  "table", "td",   "th",   "marquee",
                                                     "object", "template", "mi",   "mo",    "mn",   "ms",   "mtext",
                                                     "annotation-xml", "foreignobject", "desc", "title", "svg"};
// The scope of a paragraph's end: the above and button.
constexpr std::string_view kButtonScope[] = {"applet", "caption", "html",  "table", "td",    "th",    "marquee",
                                              "object", "template", "mi",   "mo",    "mn",   "ms",    "mtext",
                                              "annotation-xml", "foreignobject", "desc", "title", "svg", "button"};
// The scope of a list item's end: the above and the lists.
constexpr std::string_view kListScope[] = {"applet", "caption", "html",  "table", "td",    "th",    "marquee",
                                            "object", "template", "mi",   "mo",    "mn",   "ms",    "mtext",
                                            "annotation-xml", "foreignobject", "desc", "title", "svg", "ol", "ul"};
constexpr std::string_view kTableScope[] = {"html", "template"};
constexpr std::string_view kInTableScope[] = {"html", "table", "template"};
constexpr std::string_view kTable[] = {"table"};
constexpr std::string_view kTableContext[] = {"td", "th", "tr", "tbody", "thead", "tfoot", "table", "template"};
// Start tags that end an open paragraph.
constexpr std::string_view kClosesParagraph[] = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",  "div",     "dl",
    "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main",   "menu", "nav",     "ol",
    "p",       "section", "summary", "ul",      "h1",      "h2",      "h3",     "h4",   "h5",      "h6",
    "pre",     "listing", "form",   "search",  "xmp"};
// Elements whose content is text up to their own end tag.
constexpr std::string_view kRawText[] = {"script", "style",    "xmp",      "iframe",
                                                      "noembed", "noframes", "textarea", "title"};
// The special elements before whose start the parser opens the closed formatting elements
// again (as it does before any element that is not special, and before text).
constexpr std::string_view kReopensFormatting[] = {"applet", "marquee", "object", "xmp",    "area",  "br",
                                                   "embed",  "img",     "keygen", "wbr",    "input", "button",
                                                   "select", "menuitem"};
constexpr std::string_view kTableParts[] = {"table", "tbody", "thead", "tfoot", "tr", "td", "th"};
// Where white space goes in as it is, without opening formatting elements again.
constexpr std::string_view kTableRows[] = {"table", "tbody", "thead", "tfoot", "tr"};
// What the adoption of a misnested formatting element may create at most: the parser's
// outer loop runs eight times, each cloning at most three elements and the formatting one.
constexpr std::size_t kAdoptionClones = 8 * 4;

constexpr auto isSpace = isHtmlSpace;
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The engine's nodes of one text as it stands in the page: as a character reference may stand
// for any of them, two more for each "&".
std::size_t textNodes(std::string_view text)
{
    return engineTextNodes(text) + 2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '&'));
}

class Scanner {
public:
    Scanner(std::string_view html, const PageLimits& limits) : html_(html), limits_(limits) {}

    PageCost run()
    {
        if (html_.size() > limits_.maxBytes) {
            cost_.exceeded = PageLimit::Bytes;
            return cost_;
        }
        // The document, its html, head and body elements.
        cost_.nodes = 4;
        cost_.depth = 2;
        while (pos_ < html_.size() && !over()) step();
        cost_.bytesRead = std::min(pos_, html_.size());
        return cost_;
    }

private:
    struct Open {
        std::string name;
        std::size_t id;
    };
    struct Active {
        std::string name;
        std::size_t id;
        bool marker;
    };

    bool over() const { return cost_.exceeded != PageLimit::None; }

    void addNodes(std::size_t count)
    {
        cost_.nodes += count;
        if (cost_.nodes > limits_.maxNodes && !over()) cost_.exceeded = PageLimit::Nodes;
    }

    int depth() const { return 2 + static_cast<int>(stack_.size()); }

    std::size_t push(std::string_view name)
    {
        const std::size_t id = onStack_.size();
        onStack_.push_back(1);
        stack_.push_back({std::string(name), id});
        if (name == "svg" || name == "math") ++foreign_;
        if (name == "select") ++select_;
        addNodes(1);
        cost_.depth = std::max(cost_.depth, depth());
        if (depth() > limits_.maxDepth && !over()) cost_.exceeded = PageLimit::Depth;
        return id;
    }

    void pushWithMarker(std::string_view name)
    {
        const std::size_t id = push(name);
        active_.push_back({std::string(name), id, true});
    }

    // Pops the open elements from the top down to index `index`, that one included.
    void popTo(std::size_t index)
    {
        while (stack_.size() > index) {
            const Open& top = stack_.back();
            onStack_[top.id] = 0;
            if (top.name == "svg" || top.name == "math") --foreign_;
            if (top.name == "select") --select_;
            if (oneOf(top.name, kMarker)) clearToMarker();
            stack_.pop_back();
        }
    }

    void clearToMarker()
    {
        while (!active_.empty()) {
            const bool marker = active_.back().marker;
            active_.pop_back();
            if (marker) break;
        }
    }

    // The nearest open element (from the top) named `name`, looking no further than one that
    // `stop` names; none when it is not there.
    template <std::size_t N>
    std::optional<std::size_t> findOpen(std::string_view name, const std::string_view (&stop)[N]) const
    {
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].name == name) return i;
            if (oneOf(stack_[i].name, stop)) return std::nullopt;
        }
        return std::nullopt;
    }

    // The nearest open element named in `names`; none when there is none.
    template <std::size_t N>
    std::optional<std::size_t> nearestOf(const std::string_view (&names)[N]) const
    {
        for (std::size_t i = stack_.size(); i-- > 0;)
            if (oneOf(stack_[i].name, names)) return i;
        return std::nullopt;
    }

    // The parser opens again the formatting elements closed by other elements' ends.
    void reconstruct()
    {
        if (active_.empty() || active_.back().marker || onStack_[active_.back().id]) return;
        std::size_t first = active_.size() - 1;
        while (first > 0 && !active_[first - 1].marker && !onStack_[active_[first - 1].id]) --first;
        for (std::size_t i = first; i < active_.size() && !over(); ++i) active_[i].id = push(active_[i].name);
    }

    void closeParagraph()
    {
        if (const auto at = findOpen("p", kButtonScope)) popTo(*at);
    }

    // A list item (or definition part) ends the open one of its kind unless a special element
    // other than address, div and p lies between.
    void closeItem(std::string_view first, std::string_view second)
    {
        for (std::size_t i = stack_.size(); i-- > 0;) {
            const std::string& name = stack_[i].name;
            if (name == first || name == second) {
                popTo(i);
                return;
            }
            if (oneOf(name, kSpecial) && name != "address" && name != "div" && name != "p") return;
        }
    }

    void startTag(const std::string& name)
    {
        if (name == "html" || name == "body" || name == "head") return; // merged into the ones there are
        if (foreign_ > 0) {
            // Inside SVG or MathML every start tag may open an element.
            push(name);
            return;
        }
        if (name == "li") {
            closeItem("li", "li");
            closeParagraph();
            push(name);
            return;
        }
        if (name == "dd" || name == "dt") {
            closeItem("dd", "dt");
            closeParagraph();
            push(name);
            return;
        }
        if (name == "td" || name == "th" || name == "tr" || name == "tbody" || name == "thead" || name == "tfoot") {
            tablePart(name);
            return;
        }
        if (name == "caption") {
            if (nearestOf(kTable)) pushWithMarker(name);
            return;
        }
        if (name == "col") {
            addNodes(2); // with the column group the parser may add
            return;
        }
        if (name == "option" || name == "optgroup") {
            if (!stack_.empty() && stack_.back().name == "option") popTo(stack_.size() - 1);
            if (name == "optgroup" && !stack_.empty() && stack_.back().name == "optgroup") popTo(stack_.size() - 1);
        }
        if (oneOf(name, kClosesParagraph) || name == "hr" || name == "plaintext") closeParagraph();
        const bool reopens = !oneOf(name, kSpecial) || oneOf(name, kReopensFormatting);
        if (oneOf(name, kVoid)) {
            if (reopens) reconstruct();
            addNodes(1);
            return;
        }
        if (oneOf(name, kFormatting)) {
            // A new link or nobr element first adopts the open one, which may clone elements.
            const bool adopts = (name == "a" && activeAfterMarker("a")) || (name == "nobr" && findOpen("nobr", kScope));
            if (adopts) addNodes(kAdoptionClones);
            reconstruct();
            const std::size_t id = push(name);
            active_.push_back({name, id, false});
            return;
        }
        if (reopens) reconstruct();
        if (oneOf(name, kMarker)) {
            pushWithMarker(name);
            return;
        }
        push(name);
        if (select_ > 0) return; // inside a select the parser reads on as markup
        if (name == "plaintext") {
            addNodes(textNodes(html_.substr(pos_)));
            pos_ = html_.size();
            return;
        }
        if (oneOf(name, kRawText)) skipRawText(name);
    }

    bool activeAfterMarker(std::string_view name) const
    {
        for (std::size_t i = active_.size(); i-- > 0;) {
            if (active_[i].marker) return false;
            if (active_[i].name == name) return true;
        }
        return false;
    }

    // A table part closes the open cell, row or section it follows and brings the parts the
    // parser adds between it and its table.
    void tablePart(const std::string& name)
    {
        const bool cell = name == "td" || name == "th";
        const bool row = name == "tr";
        while (!over()) {
            const auto at = nearestOf(kTableContext);
            if (!at || stack_[*at].name == "template") return; // not in a table: ignored
            const std::string& around = stack_[*at].name;
            if (around == "td" || around == "th") {
                popTo(*at);
                continue;
            }
            if (around == "tr") {
                if (!cell) {
                    popTo(*at);
                    continue;
                }
                popTo(*at + 1);
            } else if (around == "table") {
                popTo(*at + 1);
                if (cell || row) push("tbody");
                if (cell) push("tr");
            } else { // a section
                if (!cell && !row) {
                    popTo(*at);
                    continue;
                }
                popTo(*at + 1);
                if (cell) push("tr");
            }
            if (cell)
                pushWithMarker(name);
            else
                push(name);
            return;
        }
    }

    void endTag(const std::string& name)
    {
        if (name == "html" || name == "body" || name == "head") return;
        if (name == "br") { // read as <br>
            reconstruct();
            addNodes(1);
            return;
        }
        if (name == "p") {
            if (const auto at = findOpen("p", kButtonScope))
                popTo(*at);
            else { // the parser makes an empty paragraph
                push(name);
                popTo(stack_.size() - 1);
            }
            return;
        }
        if (foreign_ == 0 && oneOf(name, kFormatting)) {
            formattingEnd(name);
            return;
        }
        if (oneOf(name, kTableParts)) {
            const auto at = name == "table" ? findOpen(name, kTableScope) : findOpen(name, kInTableScope);
            if (at) popTo(*at);
            return;
        }
        if (oneOf(name, kSpecial)) {
            if (name == "li") {
                if (const auto at = findOpen(name, kListScope)) popTo(*at);
                return;
            }
            if (const auto at = findOpen(name, kScope)) popTo(*at);
            return;
        }
        otherEnd(name);
    }

    // Any other end tag closes the nearest element of its name unless a special one lies between.
    void otherEnd(const std::string& name)
    {
        if (const auto at = findOpen(name, kSpecial)) popTo(*at);
    }

    // The adoption of a formatting element's end, counted from above: the element leaves the
    // list and, when nothing special lies above it, the stack down to it; otherwise the
    // parser reshapes that part of the tree with at most kAdoptionClones new elements.
    void formattingEnd(const std::string& name)
    {
        std::optional<std::size_t> entry;
        for (std::size_t i = active_.size(); i-- > 0;) {
            if (active_[i].marker) break;
            if (active_[i].name == name) {
                entry = i;
                break;
            }
        }
        if (!entry) {
            otherEnd(name);
            return;
        }
        const std::size_t id = active_[*entry].id;
        if (!onStack_[id]) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(*entry));
            return;
        }
        std::size_t at = stack_.size();
        while (at-- > 0 && stack_[at].id != id) {
        }
        for (std::size_t i = at + 1; i < stack_.size(); ++i) {
            if (oneOf(stack_[i].name, kScope)) return; // not in scope: ignored
        }
        for (std::size_t i = at + 1; i < stack_.size(); ++i) {
            if (oneOf(stack_[i].name, kSpecial)) {
                addNodes(kAdoptionClones);
                return;
            }
        }
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(*entry));
        popTo(at);
    }

    // Past the text of a raw-text element, up to (not over) its end tag.
    void skipRawText(const std::string& name)
    {
        std::size_t at = pos_;
        while (true) {
            at = html_.find("</", at);
            if (at == std::string_view::npos) break;
            const std::size_t after = at + 2 + name.size();
            bool same = after <= html_.size();
            for (std::size_t i = 0; same && i < name.size(); ++i) same = lower(html_[at + 2 + i]) == name[i];
            if (same && (after == html_.size() || isSpace(html_[after]) || html_[after] == '/' || html_[after] == '>'))
                break;
            at += 2;
        }
        const std::size_t end = at == std::string_view::npos ? html_.size() : at;
        addNodes(textNodes(html_.substr(pos_, end - pos_)));
        pos_ = end;
    }

    // Reads past a tag's attributes to its end; false when the text ends first (the tag is
    // then dropped).
    bool skipAttributes()
    {
        while (pos_ < html_.size()) {
            const char c = html_[pos_];
            if (isSpace(c) || c == '/') {
                ++pos_;
                continue;
            }
            if (c == '>') {
                ++pos_;
                return true;
            }
            // A name: its first character may be anything, "=" too.
            ++pos_;
            while (pos_ < html_.size() && !isSpace(html_[pos_]) && html_[pos_] != '/' && html_[pos_] != '>' &&
                   html_[pos_] != '=')
                ++pos_;
            while (pos_ < html_.size() && isSpace(html_[pos_])) ++pos_;
            if (pos_ >= html_.size() || html_[pos_] != '=') continue;
            ++pos_;
            while (pos_ < html_.size() && isSpace(html_[pos_])) ++pos_;
            if (pos_ >= html_.size()) break;
            const char quote = html_[pos_];
            if (quote == '"' || quote == '\'') {
                const std::size_t close = html_.find(quote, pos_ + 1);
                if (close == std::string_view::npos) break;
                pos_ = close + 1;
            } else {
                while (pos_ < html_.size() && !isSpace(html_[pos_]) && html_[pos_] != '>') ++pos_;
            }
        }
        pos_ = html_.size();
        return false;
    }

    std::string readName()
    {
        std::string name;
        while (pos_ < html_.size() && !isSpace(html_[pos_]) && html_[pos_] != '/' && html_[pos_] != '>')
            name += lower(html_[pos_++]);
        return name;
    }

    // Skips to just after the first of `ends` found from `from`, or to the text's end.
    void skipPast(std::size_t from, std::initializer_list<std::string_view> ends)
    {
        std::size_t best = std::string_view::npos;
        std::size_t length = 0;
        for (const std::string_view end : ends) {
            const std::size_t at = html_.find(end, from);
            if (at < best) {
                best = at;
                length = end.size();
            }
        }
        pos_ = best == std::string_view::npos ? html_.size() : best + length;
    }

    void step()
    {
        const std::size_t lt = html_.find('<', pos_);
        const std::size_t textEnd = lt == std::string_view::npos ? html_.size() : lt;
        if (textEnd > pos_) {
            const std::string_view text = html_.substr(pos_, textEnd - pos_);
            const bool blank = std::all_of(text.begin(), text.end(), isSpace);
            if (foreign_ == 0 && !(blank && !stack_.empty() && oneOf(stack_.back().name, kTableRows))) reconstruct();
            addNodes(textNodes(html_.substr(pos_, textEnd - pos_)));
            pos_ = textEnd;
            return;
        }
        // A "<" at pos_.
        const char next = pos_ + 1 < html_.size() ? html_[pos_ + 1] : '\0';
        if (isLetter(next)) {
            ++pos_;
            const std::string name = readName();
            if (skipAttributes()) startTag(name);
            return;
        }
        if (next == '/') {
            const char first = pos_ + 2 < html_.size() ? html_[pos_ + 2] : '\0';
            if (isLetter(first)) {
                pos_ += 2;
                const std::string name = readName();
                if (skipAttributes()) endTag(name);
            } else if (first == '>') {
                pos_ += 3;
            } else {
                skipPast(pos_ + 2, {">"}); // a bogus comment
            }
            return;
        }
        if (next == '!') {
            addNodes(1);
            if (html_.substr(pos_, 4) == "<!--")
                skipPast(pos_ + 2, {"-->", "--!>"}); // the earliest end the tokenizer may take
            else
                skipPast(pos_ + 2, {">"});
            return;
        }
        if (next == '?') {
            addNodes(1);
            skipPast(pos_ + 2, {">"});
            return;
        }
        // A "<" of the text.
        if (foreign_ == 0) reconstruct();
        addNodes(1);
        ++pos_;
        if (pos_ < html_.size() && html_[pos_] != '<') {
            const std::size_t nextLt = html_.find('<', pos_);
            const std::size_t end = nextLt == std::string_view::npos ? html_.size() : nextLt;
            addNodes(textNodes(html_.substr(pos_, end - pos_)));
            pos_ = end;
        }
    }

    std::string_view html_;
    PageLimits limits_;
    PageCost cost_;
    std::size_t pos_ = 0;
    std::vector<Open> stack_;
    std::vector<Active> active_;
    std::vector<char> onStack_; // by element id
    int foreign_ = 0;
    int select_ = 0;
};

} // namespace

PageCost scanPageText(std::string_view html, const PageLimits& limits) { return Scanner(html, limits).run(); }

} // namespace web
