#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kite {

// A parsed value of the descriptor language: a token or a list of values.
class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;
    bool mIsList;
};

class SingleDataElement : public DataElement {
public:
    explicit SingleDataElement(std::string text = {}) : DataElement(false), mString(std::move(text)) {}
    std::unique_ptr<DataElement> Duplicate() const override;
    std::string mString;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    // Frees nested lists without recursing into them.
    ~ListDataElement() override;
    std::unique_ptr<DataElement> Duplicate() const override;
    std::vector<std::unique_ptr<DataElement>> mElementVector;
};

// Reads a descriptor file: splits it into commands (';' ends one, '#' at a
// line start begins a comment, quotes group), tokenises each command into
// values and hands it to HandleCommand. Names given to Define are kept
// upper-case.
class DescParser {
public:
    static constexpr int kSemicolonEndsCommand = 1;
    // Deepest nesting of lists a command or a define may hold.
    static constexpr int kMaxListDepth = 64;

    DescParser() = default;
    virtual ~DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Reports an error; always false.
    virtual bool Error(const std::string& message);
    virtual DataElement* GetDefine(const std::string& name);
    virtual bool HandleCommand(const ListDataElement& params);

    // Reads and runs the whole file; false at the first failing command or
    // when the file does not open.
    bool LoadDescriptor(const std::string& path);
    // Runs the commands of a text (the body of LoadDescriptor).
    bool LoadDescriptorText(const std::string& text);
    bool HandleCommandLine(const std::string& command);
    bool Tokenize(const std::string& text, ListDataElement& list, bool insideList, size_t& pos);

    // Value conversions.
    static bool IsImmediate(const std::string& token);
    static std::string Unquote(const std::string& text);
    static std::string ElementToString(const DataElement& element);
    std::unique_ptr<ListDataElement> ResolveList(const ListDataElement& list);
    bool DataToString(const DataElement& element, std::string& out);
    bool DataToStringVector(const DataElement& element, std::vector<std::string>& out);
    bool DataToIntVector(const DataElement& element, std::vector<int>& out);
    bool DataToDoubleVector(const DataElement& element, std::vector<double>& out);
    bool DataToInt(const DataElement& element, int& out); // the token's own text, no define lookup
    std::unique_ptr<ListDataElement> GetValues(const DataElement& element);

    int mCmdSep = kSemicolonEndsCommand;
    int mCurrentLineNum = 0;
    std::string mCurrentLine;
    std::map<std::string, std::unique_ptr<DataElement>> mDefineMap;

private:
    std::unique_ptr<ListDataElement> ResolveListAt(const ListDataElement& list, int depth);
};

// Levels of lists in an element: 0 for a token, 1 for a flat list.
int ListDepth(const DataElement& element);

} // namespace Kite
