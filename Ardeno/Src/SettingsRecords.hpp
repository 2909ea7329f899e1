// The settings the tile and accessory pages hand to the product commands, and the tile
// command's own record for the objects it creates. Plain records: fixed text arrays
// ending with a zero byte; all zero when the add-on is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BrowserTileParams {
    bool first;
    short mode;                 // 0 new tiling, 1 tile objects, 2 a ridge object
    char familyCode[40];
    char colorCode[40];
    char ridgeTypeCode[40];
    char ridgeColor[40];
    bool isValley;
    char valleyColor[40];
    char foilCode[40];
    char bondCode[40];
    double ratart;
    int64_t tszaru;             // "tszaru" times 100
    bool is3dcs;
    short layerInd;
    bool autoAccessories;
    short penInd;
    char snowProtectionCode[40];
    bool isVistal;
    char surface[40];
    double angle;               // degrees
    double tileWidth;           // metres
    double tileHeight;          // metres
};

struct BrowserAccessoryParams {
    double surface;
    int64_t count;
    std::vector<std::string> codes;
    std::vector<int> deleteList;
    bool accFunction;
    int64_t accTypeInd;
    char accTypeCode[16];
    int64_t accColor;
    char accColorCode[16];
    int64_t accUnique;
    int64_t accGraphical;
    int64_t accPieces;
    int64_t accByTiles;
    int64_t accChessboard;
    char tileFamily[12];
    char tileColor[12];
};

// Per-parameter change marks of an edit, m1 to m18: a parameter is written only when
// its mark is not 0.
struct DlgRes {
    char familyCode[40];
    char colorCode[40];
    char ridgeColor[40];
    char valleyColor[40];
    char tile3dCode[44];
    int64_t pen;
    double tileWidth;
    double tileHeight;
    double angle;
    char bondCode[12];
    char ridgeTypeCode[12];
    double ratart;
    int64_t tszaru;
    int layer;
    int isValley;
    int autoAccessories;
    int m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18;
    char foilCode[12];
    short mode;
    char snowProtectionCode[12];
    bool isVistal;
    char surface[19];
};

extern BrowserTileParams tileParams;
extern BrowserAccessoryParams accParams;
extern DlgRes dlgres;
extern short initial_actStory;

// Copies `text` into a field of `size` bytes: at most size - 1 bytes, cut before a
// UTF-8 character that would not fit whole, then a zero byte. Nothing for size 0.
void CopyText (char* field, size_t size, const char* text);

template <size_t N>
void CopyText (char (&field)[N], const char* text) { CopyText (field, N, text); }
template <size_t N>
void CopyText (char (&field)[N], const std::string& text) { CopyText (field, N, text.c_str ()); }
