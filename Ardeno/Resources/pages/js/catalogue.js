// The products the pages offer: data only. Codes are what the pages send and what the
// tile objects store (ASCII, at most 11 bytes); names and swatches are only shown.
// Every maker and product name here is our own.
globalThis.ArdenoCatalogue = Object.freeze({
    maker: "Ardeno Roofing",

    // Colours any list below refers to by code.
    colours: {
        RED: { name: "Red", swatch: "#a8392b" },
        BROWN: { name: "Brown", swatch: "#6b4226" },
        BLACK: { name: "Black", swatch: "#262626" },
        GREEN: { name: "Green", swatch: "#3f5e3a" },
        GREY: { name: "Grey", swatch: "#7d7f80" },
        ANTHRACITE: { name: "Anthracite", swatch: "#3a3d40" },
        COPPER: { name: "Copper", swatch: "#b06b3a" },
        ZINC: { name: "Zinc", swatch: "#a9b0b3" }
    },

    // Tile families. The first is the default of a page that knows no family.
    // tileWidth, tileHeight: whole millimetres; minPitch: degrees; solarLine: the family
    // has a solar-tile line. Accessories are codes of the accessory table, in the order
    // the page offers them (accTypeInd counts from 1 in this order); accessory colours
    // are the family's colours (accColor counts from 1 in that order).
    families: [
        {
            code: "CLASSIC", name: "Ardeno Classic",
            tileWidth: 300, tileHeight: 420, minPitch: 22,
            colours: ["RED", "BROWN", "BLACK", "GREEN"],
            surfaces: ["NATURAL", "ENGOBE", "GLAZED"],
            bonds: ["HALF", "STRAIGHT"],
            solarLine: false,
            accessories: ["VENT", "SNOWGUARD", "SGTILE", "ROOFSTEP"]
        },
        {
            code: "FLATLINE", name: "Ardeno Flatline",
            tileWidth: 270, tileHeight: 440, minPitch: 25,
            colours: ["ANTHRACITE", "RED", "GREY"],
            surfaces: ["NATURAL", "ENGOBE"],
            bonds: ["STRAIGHT", "HALF"],
            solarLine: true,
            accessories: ["VENT", "SNOWGUARD", "ROOFSTEP"]
        },
        {
            code: "BEAVERTAIL", name: "Ardeno Beaver Tail",
            tileWidth: 180, tileHeight: 380, minPitch: 30,
            colours: ["RED", "BROWN"],
            surfaces: ["NATURAL", "GLAZED"],
            bonds: ["CROWN", "HALF"],
            solarLine: false,
            accessories: ["VENT", "SGTILE"]
        }
    ],

    surfaces: {
        NATURAL: "Natural",
        ENGOBE: "Engobe",
        GLAZED: "Glazed"
    },

    bonds: {
        HALF: "Half bond",
        STRAIGHT: "Straight",
        CROWN: "Crown bond"
    },

    ridgeTypes: [
        { code: "ROUND", name: "Round ridge" },
        { code: "ANGULAR", name: "Angular ridge" }
    ],
    ridgeColours: ["RED", "BROWN", "BLACK", "GREEN", "GREY", "ANTHRACITE"],

    valleyColours: ["RED", "BLACK", "COPPER", "ZINC"],

    foils: [
        { code: "STANDARD", name: "Standard underlay" },
        { code: "PREMIUM", name: "Premium underlay" }
    ],

    // Snow guards of the tile settings; the empty code is none.
    snowGuards: [
        { code: "", name: "None" },
        { code: "SGBAR", name: "Snow guard bar" },
        { code: "SGHOOK", name: "Snow guard hooks" }
    ],

    // Accessories: a single piece, or a run laid along the eaves (chessboard: the run may
    // be laid as a chessboard of two rows).
    accessories: {
        VENT: { name: "Vent tile", kind: "single", chessboard: false },
        ROOFSTEP: { name: "Roof step", kind: "single", chessboard: false },
        SNOWGUARD: { name: "Snow guard", kind: "run", chessboard: false },
        SGTILE: { name: "Snow guard tile", kind: "run", chessboard: true }
    }
});
