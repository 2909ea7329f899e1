// The catalogue's codes: ASCII of at most 11 bytes, unique in their lists, every code a
// family names defined, and the object library's defaults (LibraryDefaults, the string
// parameters of the tile and ridge objects, given by the runner) all offered.
PageTest.run(function () {
    var T = PageTest;
    var C = globalThis.ArdenoCatalogue;
    function checkCode (code, where) {
        T.check(typeof code === "string" && /^[\x20-\x7e]*$/.test(code) && code.length <= 11,
                where + ": bad code " + JSON.stringify(code));
    }
    function checkList (codes, where) {
        codes.forEach(function (code) { checkCode(code, where); });
        T.equal(new Set(codes).size, codes.length, where + ": repeated codes");
    }
    function has (table, code) {
        return Object.prototype.hasOwnProperty.call(table, code);
    }

    T.equal(C.families.length, 3, "families");
    checkList(C.families.map(function (f) { return f.code; }), "families");
    C.families.forEach(function (f) {
        T.check(f.name && Number.isInteger(f.tileWidth) && Number.isInteger(f.tileHeight) && f.minPitch > 0 &&
                typeof f.solarLine === "boolean", f.code + ": incomplete");
        [["colours", C.colours], ["surfaces", C.surfaces], ["bonds", C.bonds], ["accessories", C.accessories]]
            .forEach(function (pair) {
                checkList(f[pair[0]], f.code + " " + pair[0]);
                T.check(f[pair[0]].length > 0, f.code + ": no " + pair[0]);
                f[pair[0]].forEach(function (code) {
                    T.check(has(pair[1], code), f.code + ": unknown " + pair[0] + " " + code);
                });
            });
    });
    Object.keys(C.colours).forEach(function (code) {
        checkCode(code, "colours");
        T.check(/^#[0-9a-f]{6}$/.test(C.colours[code].swatch), code + ": swatch");
    });
    checkList(C.ridgeTypes.map(function (t) { return t.code; }), "ridge types");
    checkList(C.ridgeColours, "ridge colours");
    checkList(C.valleyColours, "valley colours");
    checkList(C.foils.map(function (f) { return f.code; }), "foils");
    checkList(C.snowGuards.map(function (g) { return g.code; }), "snow guards");
    C.ridgeColours.concat(C.valleyColours).forEach(function (code) {
        T.check(has(C.colours, code), "unknown colour " + code);
    });
    var kinds = Object.keys(C.accessories).map(function (code) {
        checkCode(code, "accessories");
        return C.accessories[code].kind + (C.accessories[code].chessboard ? "+chessboard" : "");
    });
    T.equal(kinds.sort().join(","), "run,run+chessboard,single,single", "accessory kinds");

    // The object library's defaults and the session's codes are offered.
    var D = globalThis.LibraryDefaults;
    var classic = C.families[0];
    T.equal(classic.code, D.fam, "first family is the library's");
    T.equal(classic.tileWidth + "x" + classic.tileHeight, D.tile_x + "x" + D.tile_y, "CLASSIC tile size");
    [[classic.colours, D.color], [classic.colours, "BLACK"], [classic.colours, "GREEN"],
     [classic.bonds, D.typ], [classic.surfaces, D.coating], [classic.accessories, "SNOWGUARD"],
     [C.ridgeColours, D.gcolor], [C.valleyColours, D.fhf_col], [C.valleyColours, D.mat_pan],
     [C.ridgeTypes.map(function (t) { return t.code; }), D.gcstyp],
     [C.foils.map(function (f) { return f.code; }), D.foliatip],
     [C.snowGuards.map(function (g) { return g.code; }), D.hofogastip]].forEach(function (pair) {
        T.check(pair[0].indexOf(pair[1]) >= 0, "not offered: " + pair[1]);
    });
});
