// The pitch warning and a refused command. Answer expected: CLASSIC at 25°, "FLATLINE"
// solar tiles; "dlg-tile-settings" refused with "Invalid command"; "close-dialog" as the
// add-on answers it.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.equal(T.$("family").value, "CLASSIC", "family");
    T.check(T.$("pitchWarning").hidden, "CLASSIC takes 25°");

    T.choose("family", "BEAVERTAIL");
    T.check(T.visible("pitchWarning"), "warning for a family needing 30°");
    T.equal(T.$("pitchAngle").textContent + "/" + T.$("pitchMin").textContent, "25/30", "warning's figures");
    T.check(!T.$("ok").disabled, "the warning does not block OK");
    T.equal(T.$("color").value, "RED", "a colour the new family offers is kept");
    T.choose("color", "BROWN");

    T.choose("family", "FLATLINE");
    T.check(T.$("pitchWarning").hidden, "FLATLINE takes 25°");
    T.equal(T.$("color").value, "ANTHRACITE", "a colour the family lacks falls back to its first");
    T.check(!T.$("solar").disabled, "FLATLINE has a solar line");
    T.tick("solar", true);

    T.click("ok");
    await T.state("ready");
    T.check(!T.$("ok").disabled && !T.$("cancel").disabled, "buttons back after a refusal");
    T.check(T.$("errorBox").textContent.indexOf("Invalid command") >= 0, "the refusal is shown");
    var refused = T.lastCommand();
    T.checkTypes(refused, TileSettingsTypes);
    T.equal(refused.isVistal, true, "solar line sent");
    T.equal(refused.tileWidth, 270, "FLATLINE's width");
    T.allowErrors = true;

    T.click("cancel");
    T.check(T.$("ok").disabled && T.$("cancel").disabled, "OK and Cancel disabled while closing");
    await T.settle();
    T.equal(T.lastCommand().command, "close-dialog", "Cancel closes the page");
    T.equal(T.$("errorBox").textContent.indexOf("close"), -1, "closing is no error");
});
