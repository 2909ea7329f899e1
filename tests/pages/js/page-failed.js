// A page whose data request fails shows its note and offers only Close, which closes it.
// Answer expected: the data request failing with an empty error text, or answering
// something that is not the data.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("failed");
    T.check(T.visible("failure") && T.visible("failureNote"), "the note is shown");
    T.check(T.visible("close") && !T.visible("ok") && !T.visible("cancel"), "only Close offered");
    T.click("close");
    await T.settle();
    T.equal(T.lastCommand().command, "close-dialog", "Close closes the page");
});
