#pragma once
// What a wallpaper tile tells its grid: a tap ended on the tile with this tag
// (its wallpaper index). The default does nothing.

class WallItemTouchDelegate {
public:
    virtual ~WallItemTouchDelegate() = default;
    virtual void wallItemTouchCallback(int tag) { (void)tag; }
};
