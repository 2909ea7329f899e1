// A page whose data request gets no answer gives up on it: it shows its note with its own
// text for the missing answer, and Close still closes the page.
// Answer expected: none to the data request.
PageTest.answerLimitMs = 200;
PageTest.run(async function () {
    var T = PageTest;
    await T.state("failed");
    T.check(T.visible("failure") && T.visible("failureNote"), "the note is shown");
    T.equal(T.$("failureText").textContent, "The add-on did not answer in time.", "the reason");
    T.check(T.visible("close") && !T.visible("ok") && !T.visible("cancel"), "only Close offered");
    T.click("close");
    await T.settle();
    T.equal(T.lastCommand().command, "close-dialog", "Close closes the page");
});
