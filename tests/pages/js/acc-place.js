// Placing an accessory, as in the tiled-house session: the page shows the object and
// the person lays a snow guard in BLACK between two points with factor 1. Opened with
// "?mode%3Dplace". Answer expected: CLASSIC, RED, 29.6984848098 m², choices 1 and 1.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.check(T.visible("placeTitle") && !T.visible("deleteTitle"), "place mode");
    T.equal(T.$("objectFamily").textContent, "Ardeno Classic (CLASSIC)", "family");
    T.equal(T.$("objectColor").textContent, "Red (RED)", "colour");
    T.equal(T.$("objectArea").parentNode.textContent, "29.70 m²", "area");
    T.equal(T.$("accType").value, "VENT", "first accessory pre-selected");
    T.equal(T.$("accColor").value, "RED", "first colour pre-selected");
    T.check(T.$("single").checked && !T.$("single").disabled, "a vent tile is a single piece");
    T.check(T.$("pieces").disabled && T.$("twoPoints").disabled, "no runs of vent tiles");

    T.choose("accType", "SNOWGUARD");
    T.check(T.$("single").disabled && T.$("pieces").checked, "a snow guard is a run");
    T.check(T.$("chessboard").disabled, "no chessboard of snow guards");
    T.choose("accType", "SGTILE");
    T.check(!T.$("chessboard").disabled, "snow guard tiles may be a chessboard");
    T.choose("accType", "SNOWGUARD");
    T.choose("accColor", "BLACK");
    T.tick("twoPoints", true);
    T.check(T.$("pieceCount").disabled, "no piece count for two points");
    T.$("tilesFactor").value = "1";

    T.click("ok");
    await T.state("sent");
    var command = T.lastCommand();
    T.equal(command.command, "dlg-acc-settings", "command");
    T.checkTypes(command, AccSettingsTypes);
});
