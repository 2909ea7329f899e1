// A new tiling: the answer knows no family, so the first one (CLASSIC) is taken; the
// person makes the choices of the tiled-house session's placing step and confirms.
// Answer expected: "get-tileInitData" with empty texts, layerInd 2, angle 45.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.equal(T.$("family").value, "CLASSIC", "the first family");
    T.equal(T.$("tileWidth").textContent + " x " + T.$("tileHeight").textContent, "300 x 420", "tile size");
    T.check(T.$("pitchWarning").hidden, "no pitch warning at 45°");
    T.check(T.visible("ok") && T.visible("cancel") && !T.visible("close"), "OK and Cancel offered");

    T.choose("family", "CLASSIC");
    T.choose("color", "RED");
    T.choose("ridgeType", "ROUND");
    T.choose("ridgeColor", "RED");
    T.tick("valley", false);
    T.choose("valleyColor", "RED");
    T.choose("foil", "STANDARD");
    T.choose("bond", "HALF");
    T.tick("autoAccessories", true);
    T.choose("snowGuard", "");
    T.choose("surface", "NATURAL");
    T.click("ok");
    T.check(T.$("ok").disabled && T.$("cancel").disabled, "OK and Cancel disabled while the request runs");
    await T.state("sent");
    T.check(T.$("ok").disabled && T.$("cancel").disabled, "OK and Cancel stay disabled while the page closes");

    var command = T.lastCommand();
    T.equal(command.command, "dlg-tile-settings", "command");
    T.checkTypes(command, TileSettingsTypes);
    T.equal(command.layerInd, 2, "layerInd as answered");
});
