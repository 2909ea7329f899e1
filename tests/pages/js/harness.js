// Test harness for the pages' scripts, injected at document start into the page's own
// world before any of its scripts. It watches what the bridge sends, drives controls as
// a person would, and reports through the document title: "PASS" or "FAIL: reason".
// It does not answer requests: whoever hosts the page does (canned answers in the GUI
// test runner, or the real controller).
(function () {
    "use strict";

    var sent = [];
    var bridge;

    // The bridge is caught as the page defines it, so its first request is seen too.
    Object.defineProperty(globalThis, "ArdenoBridge", {
        configurable: true,
        get: function () { return bridge; },
        set: function (value) {
            var transport = value.transport;
            if (test.answerLimitMs !== undefined) {
                value.answerLimitMs = test.answerLimitMs;
            }
            value.transport = function (body) {
                sent.push(body);
                return transport.call(value, body);
            };
            bridge = value;
        }
    });

    function text (value) {
        try {
            return JSON.stringify(value);
        } catch (error) {
            return String(value);
        }
    }

    function $ (id) {
        var element = document.getElementById(id);
        if (!element) {
            throw new Error("no element #" + id);
        }
        return element;
    }

    var test = {
        // Message bodies the bridge posted, as texts and as command objects.
        bodies: function () { return sent.slice(); },
        commands: function () {
            return sent.map(function (body) { return JSON.parse(body).request; });
        },
        lastCommand: function () {
            var commands = test.commands();
            return commands[commands.length - 1];
        },

        // Errors shown in the page's error box are a failure unless a test expects them.
        allowErrors: false,

        // How long the page's bridge waits for an answer, when a test script (injected at
        // document start, before the page's own) sets it.
        answerLimitMs: undefined,

        check: function (condition, message) {
            if (!condition) {
                throw new Error(message);
            }
        },
        equal: function (actual, expected, message) {
            if (actual !== expected) {
                throw new Error(message + ": " + text(actual) + " instead of " + text(expected));
            }
        },

        // Member types: "text", "bool", "int" (a JSON integer), "real" or "ints" (a list of
        // integers); the object must have exactly these members besides "command".
        checkTypes: function (object, types) {
            var names = Object.keys(object).filter(function (name) { return name !== "command"; });
            test.equal(names.join(","), Object.keys(types).join(","), "members");
            names.forEach(function (name) {
                var value = object[name];
                var ok = {
                    text: typeof value === "string",
                    bool: typeof value === "boolean",
                    int: Number.isInteger(value),
                    real: typeof value === "number",
                    ints: Array.isArray(value) && value.every(Number.isInteger)
                }[types[name]];
                test.check(ok === true, "member " + name + " is no " + types[name] + ": " + text(value));
            });
        },

        $: $,
        visible: function (id) {
            var element = $(id);
            return !element.hidden && element.getClientRects().length > 0;
        },

        // Chooses an option by value and tells the page as a person's choice would.
        choose: function (id, value) {
            var select = $(id);
            test.check(!select.disabled, "#" + id + " is disabled");
            var found = Array.prototype.some.call(select.options, function (option) {
                return option.value === value;
            });
            test.check(found, "#" + id + " offers no " + text(value));
            select.value = value;
            select.dispatchEvent(new Event("input", { bubbles: true }));
            select.dispatchEvent(new Event("change", { bubbles: true }));
        },
        // Types the text into a field as a person would: the field hears "input" and "change".
        type: function (id, value) {
            var field = $(id);
            test.check(!field.disabled, "#" + id + " is disabled");
            field.focus();
            field.value = value;
            field.dispatchEvent(new Event("input", { bubbles: true }));
            field.dispatchEvent(new Event("change", { bubbles: true }));
        },
        tick: function (id, on) {
            var box = $(id);
            test.check(!box.disabled, "#" + id + " is disabled");
            if (box.checked !== on) {
                box.click();
            }
        },
        click: function (id) {
            var button = $(id);
            test.check(test.visible(id) && !button.disabled, "#" + id + " cannot be clicked");
            button.click();
        },

        // Resolves once the page is in that state (<body data-state>), within 5 s.
        state: function (wanted) {
            return new Promise(function (resolve, reject) {
                function now () { return document.body && document.body.dataset.state; }
                if (now() === wanted) {
                    resolve();
                    return;
                }
                var timer = setTimeout(function () {
                    document.removeEventListener("ardeno:state", listener);
                    reject(new Error("the page did not reach " + wanted + " (it is " + now() + ")"));
                }, 5000);
                function listener () {
                    if (now() === wanted) {
                        clearTimeout(timer);
                        document.removeEventListener("ardeno:state", listener);
                        resolve();
                    }
                }
                document.addEventListener("ardeno:state", listener);
            });
        },

        // Lets replies already on their way arrive.
        settle: function () {
            return new Promise(function (resolve) { setTimeout(resolve, 50); });
        },

        // Runs the test once the page has loaded and reports.
        run: function (body) {
            window.addEventListener("load", function () {
                Promise.resolve().then(body).then(function () {
                    var box = document.getElementById("errorBox");
                    if (!test.allowErrors && box && box.textContent !== "") {
                        throw new Error("the page showed errors: " + box.textContent);
                    }
                    document.title = "PASS";
                }).catch(function (error) {
                    document.title = "FAIL: " + (error && error.message !== undefined ? error.message : String(error));
                });
            });
        }
    };

    globalThis.PageTest = test;
}());
