// The bridge alone: one request at a time, its two callbacks, answers arriving intact,
// JSON types kept, the closing commands' normal end, commands at and beyond the depth
// limit, a request that gets no answer, the error box.
// Answers expected from the host: "get-version" succeeds with {"text": TRICKY};
// "fail-busy" fails with "Busy"; "close-dialog" and "dlg-hide" fail with ""; any other
// command fails with "Unknown command"; a command nested deeper than 64 levels fails
// with "Command parse error" without reaching the add-on.
PageTest.run(async function () {
    var T = PageTest;
    var TRICKY = "quote \" backslash \\ slash / </script> line\nfeed \u2028 end";
    var bridge = globalThis.ArdenoBridge;

    var order = [];
    var version = bridge.request({ command: "get-version" }).then(function (answer) {
        order.push("get-version");
        return answer;
    });
    var busy = bridge.request({ command: "fail-busy", n: 3, f: true, s: "x", list: [0, 7, -1], real: 2.5 })
        .then(function () { throw new Error("fail-busy succeeded"); }, function (error) {
            order.push("fail-busy");
            return error;
        });
    var hidden = bridge.request({ command: "dlg-hide" }).then(function (answer) {
        order.push("dlg-hide");
        return answer;
    });
    T.equal(T.bodies().length, 1, "requests posted before the first answer");
    T.check(bridge.busy(), "the bridge is busy while a request runs");

    var answer = await version;
    T.equal(answer.text, TRICKY, "the answer's text");
    var error = await busy;
    T.equal(error.message, "Busy", "the failure's message");
    T.equal(error.name, "AddOnError", "the failure's kind");
    T.equal(await hidden, null, "dlg-hide ends normally");
    T.equal(await bridge.close(), null, "close-dialog ends normally");
    T.equal(order.join(","), "get-version,fail-busy,dlg-hide", "answers in request order");
    T.check(!bridge.busy(), "the bridge is idle after its answers");

    var bodies = T.bodies().map(function (body) { return JSON.parse(body); });
    T.equal(bodies.length, 4, "messages posted");
    bodies.forEach(function (body, i) {
        T.check(/^ardenoOnSuccess\.r[0-9]+$/.test(body.onSuccess), "success callback: " + body.onSuccess);
        T.equal(body.onFailure, body.onSuccess.replace("ardenoOnSuccess", "ardenoOnFailure"), "failure callback");
        T.check(bodies.slice(0, i).every(function (before) { return before.onSuccess !== body.onSuccess; }),
                "each request names callbacks of its own");
    });
    T.equal(bodies.map(function (body) { return body.request.command; }).join(","),
            "get-version,fail-busy,dlg-hide,close-dialog", "commands in request order");
    var typed = bodies[1].request;
    T.checkTypes(typed, { n: "int", f: "bool", s: "text", list: "ints", real: "real" });
    T.equal(typed.real, 2.5, "a real");

    // A command nested as deep as the limit reaches the add-on; one level deeper is
    // answered with the parse error, and the queue goes on.
    function nested (depth) {
        var value = [];
        for (var level = 2; level < depth; ++level) {
            value = [value];
        }
        return { command: "deep", a: value };
    }
    var atLimit = bridge.request(nested(64)).then(function () { return "answered"; }, function (e) { return e.message; });
    var beyond = bridge.request(nested(65)).then(function () { return "answered"; }, function (e) { return e.message; });
    T.equal(await atLimit, "Unknown command", "the command at the limit is the add-on's to answer");
    T.equal(await beyond, "Command parse error", "the command beyond the limit");

    // A request that gets no answer fails after the bound with the page's text, and the
    // next one goes; its answer, coming late, is dropped.
    var post = bridge.transport;
    var lost = null;
    bridge.transport = function (body) {
        bridge.transport = post;
        lost = JSON.parse(body);
    };
    bridge.answerLimitMs = 100;
    var unanswered = bridge.request({ command: "get-version" }).then(function () { return "answered"; },
                                                                         function (e) { return e.message; });
    bridge.answerLimitMs = 30000;
    T.equal(await unanswered, "textNoAnswer", "the request without an answer");
    T.check(!bridge.busy(), "the bridge is idle after giving up");
    var next = bridge.request({ command: "get-version" });
    var late = lost.onSuccess.split(".").reduce(function (object, name) { return object[name]; }, globalThis);
    late('{"text":"late"}');
    T.equal((await next).text, TRICKY, "the next request gets its own answer, not the late one");

    // Uncaught errors and rejections reach the error box, as texts. (The thrown error comes
    // from this injected script, so the engine hides its message.)
    setTimeout(function () { throw new Error("thrown"); }, 0);
    Promise.reject(new Error("rejected <b>late</b>"));
    await T.settle();
    var box = T.$("errorBox");
    T.check(!box.hidden, "the error box is shown");
    T.equal(box.querySelectorAll("p").length, 2, "lines in the error box");
    T.check(box.textContent.indexOf("rejected <b>late</b>") >= 0, "the rejection is shown: " + box.textContent);
    T.equal(box.querySelector("b"), null, "an error's text creates no element");
    T.allowErrors = true;
});
