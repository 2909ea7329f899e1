// A run longer than the model: the person asks for 9999 snow guards by a tiles factor of
// 9999, both within the page's fields, and clicks OK. The add-on refuses with a text of
// its own, which the page shows as it is; the person's settings stay and OK may be
// clicked again. Opened with "?mode%3Dplace". Answer expected: CLASSIC, RED; then
// "dlg-acc-settings" refused with the run-too-long text of the add-on's resources.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.choose("accType", "SNOWGUARD");
    T.tick("pieces", true);
    T.type("pieceCount", "9999");
    T.type("tilesFactor", "9999");
    T.click("ok");
    await T.state("ready");

    var refused = T.lastCommand();
    T.checkTypes(refused, AccSettingsTypes);
    T.equal(refused.accPieces + " by " + refused.accByTiles, "9999 by 9999", "the counts typed");
    T.equal(refused.accGraphical, 0, "a run by one point");
    T.check(T.$("countWarning").hidden, "the counts are within the page's fields");
    T.check(T.visible("errorBox"), "the refusal is shown");
    var lines = T.$("errorBox").querySelectorAll("p");
    T.equal(lines.length, 1, "one line shown");
    T.check(/^The run is too long: .* Enter fewer pieces or a smaller tiles factor\.$/.test(lines[0].textContent),
            "the add-on's text as it is: " + lines[0].textContent);
    T.equal(T.$("pieceCount").value + "/" + T.$("tilesFactor").value, "9999/9999", "the counts stay");
    T.check(!T.$("ok").disabled && !T.$("cancel").disabled, "OK and Cancel are back");
    T.allowErrors = true;
});
