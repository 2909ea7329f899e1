// Editing placed tiles: every member the answer gives comes pre-selected; the person
// turns tiles and ridge BLACK. Answer expected: the tiled-house session's edited objects
// (CLASSIC, RED, ROUND ridge in RED, valley colour RED, STANDARD, HALF, NATURAL,
// automatic accessories, layerInd 2, mode 1).
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    [["family", "CLASSIC"], ["color", "RED"], ["ridgeType", "ROUND"], ["ridgeColor", "RED"],
     ["valleyColor", "RED"], ["foil", "STANDARD"], ["bond", "HALF"], ["surface", "NATURAL"],
     ["snowGuard", ""]].forEach(function (pair) {
        T.equal(T.$(pair[0]).value, pair[1], "#" + pair[0] + " pre-selected");
    });
    T.check(T.$("autoAccessories").checked, "automatic accessories pre-ticked");
    T.check(!T.$("valley").checked, "no valley");
    T.check(!T.$("solar").checked && T.$("solar").disabled, "no solar line for CLASSIC");

    T.choose("color", "BLACK");
    T.choose("ridgeColor", "BLACK");
    T.click("ok");
    await T.state("sent");
    T.checkTypes(T.lastCommand(), TileSettingsTypes);
});
