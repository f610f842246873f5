/*
 * Turns descriptor text into commands and lists of values, and converts those values for the code
 * that handles a command. LoadDescriptorText cuts the text into commands, and HandleCommandLine
 * has Tokenize build the element tree before handing it to the virtual HandleCommand. The
 * conversions look names up in mDefineMap through GetDefine, so a define must be in the map before
 * they meet its name. Quotes stay on the tokens until a conversion removes them, because they tell
 * literal text from a name.
 */
#include "graphics/DescParser.h"
#include "base/FileUtil.h"

#include <algorithm>

namespace Kite {

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const
{
    return std::make_unique<SingleDataElement>(mString);
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const
{
    auto copy = std::make_unique<ListDataElement>();
    copy->mElementVector.reserve(mElementVector.size());
    for (const auto& element : mElementVector)
        copy->mElementVector.push_back(element->Duplicate());
    return copy;
}

ListDataElement::~ListDataElement()
{
    std::vector<std::unique_ptr<DataElement>> pending = std::move(mElementVector);
    while (!pending.empty()) {
        std::unique_ptr<DataElement> element = std::move(pending.back());
        pending.pop_back();
        if (element->mIsList) {
            auto& list = static_cast<ListDataElement&>(*element);
            for (auto& child : list.mElementVector)
                pending.push_back(std::move(child));
            // The pointers left here are null after the move. Without this clear, the child's own
            // destructor would queue them and read mIsList through null.
            list.mElementVector.clear();
        }
    }
}

// Walks the tree with its own stack, pairing each element with the number of lists around it. For
// (a, (b)) the outer list at 0 gives 1 and the inner list at 1 gives 2, so the result is 2.
int ListDepth(const DataElement& element)
{
    int deepest = 0;
    std::vector<std::pair<const DataElement*, int>> pending{{&element, 0}};
    while (!pending.empty()) {
        auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->mIsList)
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : static_cast<const ListDataElement*>(current)->mElementVector)
            pending.emplace_back(child.get(), depth + 1);
    }
    return deepest;
}

// Returns false so that callers can write return Error(...). An override must do the same, or
// Tokenize would report success on bad input.
bool DescParser::Error(const std::string&) { return false; }

// Upper-cases the name because the map keeps its keys that way. The element returned still belongs
// to the map; null means the name is unknown.
DataElement* DescParser::GetDefine(const std::string& name)
{
    auto it = mDefineMap.find(StringToUpper(name));
    return it == mDefineMap.end() ? nullptr : it->second.get();
}

bool DescParser::HandleCommand(const ListDataElement&) { return false; }

bool DescParser::LoadDescriptor(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return false;
    return LoadDescriptorText(text);
}

// Gathers a command in mCurrentLine until a ';' outside quotes runs it. Newlines do not end a
// command, so one may span several lines. With kSemicolonEndsCommand cleared from mCmdSep, the
// whole text is a single command.
bool DescParser::LoadDescriptorText(const std::string& text)
{
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    int line = 1;
    bool lineStart = true, comment = false, singleQuote = false, doubleQuote = false, heldBackslash = false;
    bool ok = true;

    auto add = [&](char c) {
        if (mCurrentLine.empty())
            mCurrentLineNum = line;
        mCurrentLine.push_back(c);
    };
    // Setting lineStart again drops blanks after a ';' and lets a '#' there begin a comment, even
    // in the middle of a line.
    auto runCommand = [&]() {
        bool result = true;
        if (!mCurrentLine.empty())
            result = HandleCommandLine(mCurrentLine);
        mCurrentLine.clear();
        lineStart = true;
        comment = singleQuote = doubleQuote = heldBackslash = false;
        return result;
    };

    for (char c : text) {
        if (c == '\r')
            continue;
        if (comment) {
            if (c == '\n') {
                ++line;
                comment = false;
                lineStart = true;
            }
            continue;
        }
        if (lineStart) {
            if (c == ' ' || c == '\t')
                continue;
            if (c == '\n') {
                ++line;
                continue;
            }
            lineStart = false;
            if (c == '#') {
                comment = true;
                continue;
            }
        }
        // An escaped quote must not close the string, or a ';' later in it would end the command.
        // The backslash itself stays in the text for Tokenize to remove.
        if (heldBackslash) {
            heldBackslash = false;
            add(c);
        } else if (c == '\'' && !doubleQuote) {
            singleQuote = !singleQuote;
            add(c);
        } else if (c == '"' && !singleQuote) {
            doubleQuote = !doubleQuote;
            add(c);
        } else if (c == ';' && !singleQuote && !doubleQuote && (mCmdSep & kSemicolonEndsCommand)) {
            if (!runCommand()) {
                ok = false;
                break;
            }
            continue;
        } else if (c == '\\' && (singleQuote || doubleQuote)) {
            heldBackslash = true;
            add(c);
        } else {
            add(c);
        }
        if (c == '\n') {
            ++line;
            lineStart = true;
        }
    }
    // Runs what follows the last ';', so the final command needs none.
    if (ok && !runCommand())
        ok = false;
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    return ok;
}

// An empty command succeeds without reaching HandleCommand. Otherwise the handler gets a list
// whose first element is a token, the command's name.
bool DescParser::HandleCommandLine(const std::string& command)
{
    ListDataElement list;
    size_t pos = 0;
    if (!Tokenize(command, list, false, pos))
        return false;
    if (list.mElementVector.empty())
        return true;
    if (list.mElementVector.front()->mIsList)
        return Error("Missing Command");
    return HandleCommand(list);
}

// Reading starts at pos, which is moved past each character used. With insideList set, the ')'
// that closes the caller's list ends the call with true and leaves the rest of the text unread. On
// failure, list keeps what was read so far.
bool DescParser::Tokenize(const std::string& text, ListDataElement& list, bool insideList, size_t& pos)
{
    // Nested lists are read with a stack of the open lists rather than by
    // recursion, so a run of '(' cannot exhaust the call stack.
    std::vector<ListDataElement*> open{&list};
    // Null between tokens, so the next character starts a new element in the innermost open list.
    // The pointer survives growth of the vector because the element lives on the heap.
    SingleDataElement* token = nullptr;
    bool singleQuote = false, doubleQuote = false;
    auto append = [&](char c) {
        if (!token) {
            auto fresh = std::make_unique<SingleDataElement>();
            token = fresh.get();
            open.back()->mElementVector.push_back(std::move(fresh));
        }
        token->mString.push_back(c);
    };
    // Lists opened by this call; the caller's own list counts when it is one.
    auto nested = [&]() { return open.size() - 1 + (insideList ? 1 : 0); };

    while (pos < text.size()) {
        char c = text[pos++];
        // The character after a backslash loses its special meaning: a\,b is one token, a,b.
        if (c == '\\') {
            if (pos < text.size())
                append(text[pos++]);
            continue;
        }
        if (c == '\'' && !doubleQuote) {
            singleQuote = !singleQuote;
            append(c);
            continue;
        }
        if (c == '"' && !singleQuote) {
            doubleQuote = !doubleQuote;
            append(c);
            continue;
        }
        if (singleQuote || doubleQuote) {
            append(c);
            continue;
        }
        if (c == ')') {
            if (nested() == 0)
                return Error("Unexpected List End");
            if (open.size() == 1)
                return true; // the caller's list ends here
            open.pop_back();
            token = nullptr;
            continue;
        }
        if (c == '(') {
            // A '(' may not touch the token before it: a(b) fails, while a (b) is a token and a
            // list.
            if (token)
                return Error("Unexpected List Start");
            if (nested() >= kMaxListDepth)
                return Error("Unexpected List Start");
            auto sub = std::make_unique<ListDataElement>();
            ListDataElement* subPtr = sub.get();
            open.back()->mElementVector.push_back(std::move(sub));
            open.push_back(subPtr);
            continue;
        }
        // Separators only end a token, so a run of them makes no empty elements: "a, ,b" gives a
        // and b.
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            token = nullptr;
            continue;
        }
        append(c);
    }
    if (singleQuote)
        return Error("Unterminated Single Quotes");
    if (doubleQuote)
        return Error("Unterminated Double Quotes");
    if (nested() > 0)
        return Error("Unterminated List");
    return true;
}

// Only the first character counts. ResolveListAt asks this before it looks for a define, so a
// define whose name starts with a digit or sign is not found there.
bool DescParser::IsImmediate(const std::string& token)
{
    if (token.empty())
        return false;
    char c = token[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

// Drops quotes of the opening kind, except one that directly follows another: 'it''s' gives it's.
// Text that does not begin with a quote comes back unchanged.
std::string DescParser::Unquote(const std::string& text)
{
    if (text.empty() || (text[0] != '\'' && text[0] != '"'))
        return text;
    const char quote = text[0];
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != quote || (i > 0 && text[i - 1] == quote))
            out.push_back(text[i]);
    }
    return out;
}

std::string DescParser::ElementToString(const DataElement& element)
{
    if (!element.mIsList)
        return static_cast<const SingleDataElement&>(element).mString;
    const auto& list = static_cast<const ListDataElement&>(element);
    std::string out = "(";
    for (size_t i = 0; i < list.mElementVector.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += ElementToString(*list.mElementVector[i]);
    }
    return out + ")";
}

std::unique_ptr<ListDataElement> DescParser::ResolveList(const ListDataElement& list)
{
    return ResolveListAt(list, 1);
}

// depth is the level of the list being resolved (1 at the top); a define
// copied in may not carry the result past the nesting limit.
std::unique_ptr<ListDataElement> DescParser::ResolveListAt(const ListDataElement& list, int depth)
{
    if (depth > kMaxListDepth) {
        Error("Unexpected List Start");
        return nullptr;
    }
    auto out = std::make_unique<ListDataElement>();
    for (const auto& element : list.mElementVector) {
        if (element->mIsList) {
            auto sub = ResolveListAt(static_cast<const ListDataElement&>(*element), depth + 1);
            if (!sub)
                return nullptr;
            out->mElementVector.push_back(std::move(sub));
            continue;
        }
        const std::string& token = static_cast<const SingleDataElement&>(*element).mString;
        // Tested before IsImmediate, which also accepts a quote and would copy the token with its
        // quotes still on.
        if (!token.empty() && (token[0] == '\'' || token[0] == '"')) {
            out->mElementVector.push_back(std::make_unique<SingleDataElement>(Unquote(token)));
        } else if (IsImmediate(token)) {
            out->mElementVector.push_back(std::make_unique<SingleDataElement>(token));
        } else if (DataElement* define = GetDefine(token)) {
            // The define's lists would sit below this level. At depth 64 a token define adds 0 and
            // fits; a flat list adds 1 and is refused.
            if (depth + ListDepth(*define) > kMaxListDepth) {
                Error("Unexpected List Start");
                return nullptr;
            }
            out->mElementVector.push_back(define->Duplicate());
        } else {
            Error("Unable to Dereference \"" + token + "\"");
            return nullptr;
        }
    }
    return out;
}

// A name without a define is taken as plain text, where ResolveListAt would fail. A list, given
// directly or through a define, fails and leaves out empty.
bool DescParser::DataToString(const DataElement& element, std::string& out)
{
    out.clear();
    if (element.mIsList)
        return false;
    const std::string& token = static_cast<const SingleDataElement&>(element).mString;
    if (DataElement* define = GetDefine(token)) {
        if (define->mIsList)
            return false;
        out = Unquote(static_cast<SingleDataElement*>(define)->mString);
        return true;
    }
    out = Unquote(token);
    return true;
}

// A lone token must name a define that holds a list; a list is resolved into a temporary that
// resolved keeps alive. The result must be flat, and on failure out is empty.
bool DescParser::DataToStringVector(const DataElement& element, std::vector<std::string>& out)
{
    out.clear();
    const ListDataElement* list = nullptr;
    std::unique_ptr<ListDataElement> resolved;
    if (element.mIsList) {
        resolved = ResolveList(static_cast<const ListDataElement&>(element));
        if (!resolved)
            return false;
        list = resolved.get();
    } else {
        const std::string& token = static_cast<const SingleDataElement&>(element).mString;
        DataElement* define = GetDefine(token);
        if (!define)
            return Error("Unable to Dereference \"" + token + "\"");
        if (!define->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(define);
    }
    for (const auto& item : list->mElementVector) {
        if (item->mIsList) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<const SingleDataElement&>(*item).mString);
    }
    return true;
}

// One text that is not a number empties out again, so callers never see part of a list.
bool DescParser::DataToIntVector(const DataElement& element, std::vector<int>& out)
{
    out.clear();
    std::vector<std::string> texts;
    if (!DataToStringVector(element, texts))
        return false;
    for (const std::string& text : texts) {
        int value = 0;
        if (!StringToInt(text, value)) {
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

bool DescParser::DataToDoubleVector(const DataElement& element, std::vector<double>& out)
{
    out.clear();
    std::vector<std::string> texts;
    if (!DataToStringVector(element, texts))
        return false;
    for (const std::string& text : texts) {
        double value = 0;
        if (!StringToDouble(text, value)) {
            out.clear();
            return false;
        }
        out.push_back(value);
    }
    return true;
}

bool DescParser::DataToInt(const DataElement& element, int& out)
{
    out = 0;
    if (element.mIsList)
        return false;
    return StringToInt(static_cast<const SingleDataElement&>(element).mString, out);
}

// The caller owns the list in both cases. Null means an unknown name, a define that is no list, or
// a list that did not resolve.
std::unique_ptr<ListDataElement> DescParser::GetValues(const DataElement& element)
{
    if (element.mIsList)
        return ResolveList(static_cast<const ListDataElement&>(element));
    DataElement* define = GetDefine(static_cast<const SingleDataElement&>(element).mString);
    if (!define || !define->mIsList)
        return nullptr;
    std::unique_ptr<DataElement> copy = define->Duplicate();
    return std::unique_ptr<ListDataElement>(static_cast<ListDataElement*>(copy.release()));
}

} // namespace Kite
