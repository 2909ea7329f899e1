// An address without a known mode: the fixed note, no request, only Close.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("failed");
    T.check(T.$("failureText").textContent.indexOf("without a mode") >= 0, "the note names the mode");
    T.equal(T.bodies().length, 0, "nothing asked of the add-on");
    T.check(T.visible("close") && !T.visible("ok"), "only Close offered");
});
