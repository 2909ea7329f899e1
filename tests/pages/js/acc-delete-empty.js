// A tile object without accessories: the note and only Close. Answer expected: [].
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.check(T.visible("deleteEmpty"), "the note is shown");
    T.check(T.visible("close") && !T.visible("ok") && !T.visible("cancel"), "only Close offered");
});
