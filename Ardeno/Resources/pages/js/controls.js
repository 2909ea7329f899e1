// Small helpers the pages share for their form controls and their state. Texts always go
// in as text, never as markup.
(function () {
    "use strict";

    var controls = {
        byId: function (id) {
            return document.getElementById(id);
        },

        // Replaces the options of a select by items {value, label}.
        fill: function (select, items) {
            while (select.firstChild) {
                select.removeChild(select.firstChild);
            }
            items.forEach(function (item) {
                var option = document.createElement("option");
                option.value = item.value;
                option.textContent = item.label;
                select.appendChild(option);
            });
        },

        // Selects the option of that value; false (selection unchanged) when there is none.
        choose: function (select, value) {
            if (typeof value !== "string") {
                return false;
            }
            for (var i = 0; i < select.options.length; ++i) {
                if (select.options[i].value === value) {
                    select.selectedIndex = i;
                    return true;
                }
            }
            return false;
        },

        // Items of colour codes, named by the catalogue (an unknown code as it is).
        colourItems: function (codes) {
            var colours = globalThis.ArdenoCatalogue.colours;
            return codes.map(function (code) {
                return { value: code, label: colours[code] ? colours[code].name : code };
            });
        },

        // Paints the swatch of the colour chosen in the select.
        paintSwatch: function (select, swatch) {
            var colour = globalThis.ArdenoCatalogue.colours[select.value];
            swatch.style.backgroundColor = colour ? colour.swatch : "transparent";
        },

        // Calls `handler` whenever the control changes, however it was changed.
        onChange: function (control, handler) {
            control.addEventListener("change", handler);
            control.addEventListener("input", handler);
        },

        // The page's state in <body data-state>, announced with an "ardeno:state" event:
        // loading, ready, failed, sending, sent or closing.
        setState: function (state) {
            document.body.dataset.state = state;
            document.dispatchEvent(new CustomEvent("ardeno:state", { detail: state }));
        },

        // The failure view: the fixed note, the reason when there is one, only Close.
        showFailure: function (reason) {
            ["loading", "ok", "cancel"].forEach(function (id) {
                var element = controls.byId(id);
                if (element) {
                    element.hidden = true;
                }
            });
            document.querySelectorAll("main > form, main > section").forEach(function (element) {
                element.hidden = true;
            });
            controls.byId("failureText").textContent = reason ? String(reason) : "";
            controls.byId("failure").hidden = false;
            var close = controls.byId("close");
            close.hidden = false;
            close.disabled = false;
            controls.setState("failed");
        },

        // Asks the add-on to close the page from a button; the buttons stay disabled while
        // it runs and come back when it fails.
        closePage: function (buttons) {
            var before = document.body.dataset.state;
            buttons.forEach(function (button) { button.disabled = true; });
            controls.setState("closing");
            return globalThis.ArdenoBridge.close().catch(function (error) {
                buttons.forEach(function (button) { button.disabled = false; });
                controls.setState(before);
                globalThis.ArdenoBridge.showError(error.message);
            });
        }
    };

    globalThis.ArdenoControls = controls;
}());
