// Removing accessories: entries named from the catalogue (an unknown code as it is, as
// text), the ticked ones sent. Opened with "?mode%3Ddelete". Answer expected: a SNOWGUARD
// and an unknown code X<b>"\ on a CLASSIC object.
PageTest.run(async function () {
    var T = PageTest;
    await T.state("ready");
    T.check(T.visible("deleteTitle") && !T.visible("placeTitle"), "delete mode");
    var names = Array.prototype.map.call(document.querySelectorAll("#deleteList li"), function (item) {
        return item.textContent.trim();
    });
    T.equal(names.join("|"), "Snow guard (SNOWGUARD)|X<b>\"\\", "entries");
    T.equal(document.querySelector("#deleteList b"), null, "an entry's text creates no element");
    T.tick("entry-0", true);
    T.click("ok");
    await T.state("sent");
    var command = T.lastCommand();
    T.checkTypes(command, { items: "ints" });
    T.equal(JSON.stringify(command.items), "[0]", "ticked entries");
});
