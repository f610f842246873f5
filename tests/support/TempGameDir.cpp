/*
 * Gives a test a scratch folder as its working directory and offers plain file reading and
 * writing. The constructor enters the folder and the destructor leaves and deletes it; the member
 * functions put the folder's path in front of a name and hand over to the free functions.
 */
#include "support/TempGameDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempGameDir::TempGameDir()
{
    mPrevious = fs::current_path().string();
    std::string templ = (fs::temp_directory_path() / "kite-game-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = templ;
    fs::current_path(mPath);
}

TempGameDir::~TempGameDir()
{
    std::error_code ec;
    // The folder is left before it is removed. The error codes keep a failed cleanup from throwing
    // out of the destructor.
    fs::current_path(mPrevious, ec);
    fs::remove_all(mPath, ec);
}

void TempGameDir::Write(std::string_view relativePath, std::string_view content) const
{
    WriteTestFile(mPath + "/" + std::string(relativePath), content);
}

std::string TempGameDir::Read(std::string_view relativePath) const
{
    return ReadTestFile(mPath + "/" + std::string(relativePath));
}

void WriteTestFile(const std::string& path, std::string_view content)
{
    fs::path p(path);
    // A bare file name has no parent, and there is nothing to create for it.
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadTestFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
