// The accessories of one tile object as the accessory commands keep them between the
// page opening and its answer: the object's tile data, the placement options of the
// accessory being added, and the accessories themselves (codes and colour codes packed
// one after another, six numbers per accessory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ACAPinc.h"

constexpr int MaxAccessories = 20;              // a tile object holds at most this many
constexpr int AccessoryValues = 6;              // numbers of one accessory
constexpr size_t PackedAreaSize = 640;
// Every packed text is cut to this many bytes, so that 20 of them always fit.
constexpr size_t PackedTextBytes = PackedAreaSize / MaxAccessories - 1;

// Kinds of an accessory (its first number).
constexpr double SinglePieceKind = 1.0;
constexpr double RunKind = 2.0;
constexpr double ChessboardRunKind = 3.0;

// Texts are UTF-8, as the pages send and read them; cuts keep characters whole.
struct KiegRes {
    char    fam[12];
    char    color[12];
    char    code[12];
    char    colorCode[12];
    int     unique;                 // 1: a single piece
    int     graphical;              // 1: a run given by two points
    int     chessboard;             // 1: a run in chessboard pattern
    int64_t pieces;
    int64_t byTiles;
    double  tile_x;
    double  tile_y;
    double  surf;
    int64_t num_acc;
    char    cod_acc[PackedAreaSize];
    char    mat_acc[PackedAreaSize];
    double  acces[MaxAccessories * AccessoryValues];
};

extern KiegRes dlgkiegres;

// The first `n` texts of a packed area (zero bytes after the last text read as empty
// texts); fewer only when the area ends first. Never reads past the area.
std::vector<std::string> PackedTexts (const char (&area)[PackedAreaSize], int64_t n);

// Clears the area and packs the texts into it, each cut to PackedTextBytes and ended by
// a zero byte; texts past MaxAccessories are left out.
void PackTexts (char (&area)[PackedAreaSize], const std::vector<std::string>& texts);

// Reads the tile data and accessories of the object's parameters, among the memo's first
// `count` records, into the record; the placement options stay. "num_acc" is taken from
// 0 to 20 (0 when it is not a number) and never above the whole rows of "acces" nor the
// texts of "cod_acc" and "mat_acc" read.
void ReadAccessories (const API_ElementMemo& memo, int count, KiegRes& res);

// Writes "num_acc", "cod_acc", "mat_acc" and "acces" from the record's first num_acc
// accessories; with none: 0, one empty text each and one row of six 0.0. False when a
// parameter is missing or refuses the value.
bool WriteAccessories (API_ElementMemo& memo, int count, const KiegRes& res);
