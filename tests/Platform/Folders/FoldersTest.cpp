/*
 * Builds a data folder that mixes client files, a foreign file and links to a second folder, then
 * checks what WipeClientData removes and what it leaves. The second folder's file has to survive
 * both a link inside the data and a link given as the data folder itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Folders/Folders.h"
#include "Support/TempFolder.h"

TEST(FoldersTest, TheWipeRemovesOnlyTheClientsOwnDataAndFollowsNoLink)
{
    Testing::TempFolder data;
    Testing::TempFolder elsewhere;
    const auto write = [](const std::filesystem::path& file)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    };
    write(data.Path() / "LocalData" / "local.db");
    write(data.Path() / "offline" / "preferences.json");
    write(data.Path() / "Core_debuglog_1.txt");
    write(data.Path() / "preferences.json");
    write(data.Path() / "notes.txt");
    write(elsewhere.Path() / "keep.db");
    std::filesystem::create_directory_symlink(elsewhere.Path(), data.Path() / "LoadingData");
    // This link lies one level down, inside a folder that is removed with its contents, so the
    // recursion meets it too.
    std::filesystem::create_directory_symlink(elsewhere.Path(), data.Path() / "LocalData" / "linked");

    EXPECT_TRUE(Platform::WipeClientData(data.Path()));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "LocalData"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "offline"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "Core_debuglog_1.txt"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "preferences.json"));
    // Looks at the link itself, as exists() would follow it to the other folder.
    EXPECT_FALSE(std::filesystem::is_symlink(data.Path() / "LoadingData"));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "notes.txt")) << "not the client's";
    EXPECT_TRUE(std::filesystem::exists(elsewhere.Path() / "keep.db")) << "no link followed";

    std::filesystem::create_directory_symlink(elsewhere.Path(), data.Path() / "through");
    EXPECT_FALSE(Platform::WipeClientData(data.Path() / "through")) << "a linked folder is refused";
    EXPECT_TRUE(std::filesystem::exists(elsewhere.Path() / "keep.db"));
}
