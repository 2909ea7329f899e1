// The pages' way to the add-on: one request at a time through the "brxCall" message
// handler, answered by calls of two global functions. Each request gives a Promise of the
// answer; a request made while one runs waits for it (first come, first sent). A request
// without an answer in time fails, and the next one goes.
// The same file shows every uncaught error of the page in its error box.
(function () {
    "use strict";

    var SUCCESS = "ardenoOnSuccess";
    var FAILURE = "ardenoOnFailure";

    // Each request names callbacks of its own under the two functions (ardenoOnSuccess.r7),
    // so that an answer coming after the page gave up on its request is told apart.
    var sent = 0;

    // Commands whose failure with an empty message is the normal end: the page closes.
    var CLOSING = { "close-dialog": true, "dlg-hide": true };

    var waiting = [];
    var running = null;

    function showError (text) {
        var box = document.getElementById("errorBox");
        if (!box) {
            return;
        }
        var line = document.createElement("p");
        line.textContent = String(text);
        box.appendChild(line);
        box.hidden = false;
    }

    window.addEventListener("error", function (event) {
        showError(event.message || String(event.error));
    });
    window.addEventListener("unhandledrejection", function (event) {
        var reason = event.reason;
        showError(reason && reason.message !== undefined ? reason.message : String(reason));
    });

    // A text of the page (a <template> of that id), so that every text shown stays in the
    // page's HTML.
    function pageText (id) {
        var template = document.getElementById(id);
        return template ? template.content.textContent.trim() : id;
    }

    // An error whose message is the add-on's error text.
    function AddOnError (message) {
        var error = new Error(message);
        error.name = "AddOnError";
        return error;
    }

    function handler () {
        var webkit = window.webkit;
        var handlers = webkit && webkit.messageHandlers;
        return handlers && handlers.brxCall;
    }

    var bridge = {
        // How long a request waits for its answer; then it fails and the next one goes.
        answerLimitMs: 30000,

        // True while a request waits for its answer.
        busy: function () {
            return running !== null;
        },

        // Hands a message body to the add-on; tests may wrap it to watch the traffic.
        transport: function (body) {
            var target = handler();
            if (!target) {
                throw AddOnError(pageText("textNoBridge"));
            }
            target.postMessage(body);
        },

        // Sends a command object ({"command": ...} and its members, sent as they are, so
        // numbers and flags keep their JSON types). The Promise gives the answer read as
        // JSON (null for an empty answer), or fails with an AddOnError of the add-on's
        // error text.
        request: function (command) {
            return new Promise(function (resolve, reject) {
                waiting.push({ command: command, resolve: resolve, reject: reject });
                sendNext();
            });
        },

        // Asks the add-on to close the page; the Promise ends when it has.
        close: function () {
            return bridge.request({ command: "close-dialog" });
        }
    };

    function sendNext () {
        if (running !== null || waiting.length === 0) {
            return;
        }
        var call = waiting.shift();
        running = call;
        call.tag = "r" + (++sent);
        globalThis[SUCCESS][call.tag] = answerOf(call, succeeded);
        globalThis[FAILURE][call.tag] = answerOf(call, failed);
        call.timer = setTimeout(function () {
            if (running === call) {
                // Its callbacks stay: a late answer must find them, and is dropped there.
                finish(function () { call.reject(AddOnError(pageText("textNoAnswer"))); });
            }
        }, bridge.answerLimitMs);
        var body = JSON.stringify({ request: call.command, onSuccess: SUCCESS + "." + call.tag,
                                    onFailure: FAILURE + "." + call.tag });
        try {
            bridge.transport(body);
        } catch (error) {
            finish(function () { call.reject(error); });
        }
    }

    function finish (settle) {
        var call = running;
        running = null;
        if (call !== null) {
            clearTimeout(call.timer);
            settle(call);
        }
        sendNext();
    }

    // The callback of one request: it settles that request while it runs, else nothing.
    function answerOf (call, settle) {
        return function (text) {
            if (running !== call) {
                return;
            }
            delete globalThis[SUCCESS][call.tag];
            delete globalThis[FAILURE][call.tag];
            finish(function () { settle(call, text); });
        };
    }

    function succeeded (call, text) {
        var answer = null;
        if (typeof text === "string" && text !== "") {
            try {
                answer = JSON.parse(text);
            } catch (error) {
                call.reject(AddOnError(pageText("textBadAnswer") + " " + error.message));
                return;
            }
        }
        call.resolve(answer);
    }

    function failed (call, text) {
        var message = typeof text === "string" ? text : String(text);
        if (message === "" && CLOSING[call.command && call.command.command]) {
            call.resolve(null);
        } else {
            call.reject(AddOnError(message));
        }
    }

    // Called by name, they answer the request that runs now.
    globalThis[SUCCESS] = function (text) {
        if (running !== null) {
            answerOf(running, succeeded)(text);
        }
    };
    globalThis[FAILURE] = function (text) {
        if (running !== null) {
            answerOf(running, failed)(text);
        }
    };

    bridge.showError = showError;
    bridge.pageText = pageText;
    globalThis.ArdenoBridge = bridge;
}());
