#pragma once
#include <string>
#include <string_view>

// A temporary game folder that becomes the working directory for the life
// of the object; the previous working directory is restored afterwards and
// the folder removed.
class TempGameDir {
public:
    TempGameDir();
    ~TempGameDir();
    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::string& Path() const { return mPath; }
    // Writes a file below the folder, creating its parent folders.
    void Write(std::string_view relativePath, std::string_view content) const;
    std::string Read(std::string_view relativePath) const;

private:
    std::string mPath;
    std::string mPrevious;
};

// Creates parent folders and writes a file at an absolute or relative path.
void WriteTestFile(const std::string& path, std::string_view content);
std::string ReadTestFile(const std::string& path);
