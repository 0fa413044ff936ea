// Wallpaper titles as the folder gives them, from the pictures' file names.
#include <gtest/gtest.h>

#include "host/common/WallpaperFolder.h"

TEST(WallpaperFolderTest, TitlesComeFromFileNames) {
    EXPECT_EQ(desktop::WallpaperFolder::titleOf("misty-lake.jpg"), "misty lake");
    EXPECT_EQ(desktop::WallpaperFolder::titleOf("Dunes_at dawn.PNG"), "Dunes at dawn");
    EXPECT_EQ(desktop::WallpaperFolder::titleOf("秋の森.jpeg"), "秋の森");
}
