// Texts from the add-on show as they are: a family of <i>Q"\</i> creates no element. The
// family is unknown, so nothing is offered but Close. Opened with "?mode=place".
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.equal(T.$("objectFamily").textContent, "<i>Q\"\\</i>", "family shown literally");
    T.equal(document.querySelector("main i"), null, "no element made from the text");
    T.check(T.visible("noAccessories"), "no accessories for an unknown family");
    T.check(T.visible("close") && !T.visible("ok"), "only Close offered");
});
