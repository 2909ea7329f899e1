// The members of "dlg-tile-settings" and "dlg-acc-settings", in order, with their types.
globalThis.TileSettingsTypes = {
    familyCode: "text", colorCode: "text", ridgeTypeCode: "text", ridgeColor: "text",
    isValley: "bool", valleyColor: "text", foilCode: "text", bondCode: "text",
    autoAccessories: "bool", layerInd: "int", tileWidth: "int", tileHeight: "int",
    snowProtectionCode: "text", isVistal: "bool", surface: "text"
};
globalThis.AccSettingsTypes = {
    accFunction: "int", accTypeInd: "int", accTypeCode: "text", accColor: "int",
    accColorCode: "text", accUnique: "int", accGraphical: "int", accPieces: "int",
    accByTiles: "int", accChessboard: "int"
};
