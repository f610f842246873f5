// The main of every test program: each test process gets a per-user folder
// of its own, so tests running in parallel never see each other's stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "kite-user-XXXXXX").string();
    const bool made = mkdtemp(folder.data()) != nullptr;
    if (made)
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (made) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return result;
}
