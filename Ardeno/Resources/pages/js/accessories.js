// The accessory page: places an accessory on the selected tile object ("?mode=place",
// "dlg-acc-settings") or removes some of its accessories ("?mode=delete",
// "dlg-deleteList"). The add-on escapes the address, so "=" may arrive as %3D.
(function () {
    "use strict";

    var catalogue = globalThis.ArdenoCatalogue;
    var bridge = globalThis.ArdenoBridge;
    var ui = globalThis.ArdenoControls;
    var $ = ui.byId;

    var MAX_COUNT = 9999;

    // "place", "delete" or "" from the decoded query.
    function pageMode () {
        var query;
        try {
            query = decodeURIComponent(location.search);
        } catch (error) {
            return "";
        }
        var parts = query.replace(/^\?/, "").split("&");
        for (var i = 0; i < parts.length; ++i) {
            var pair = parts[i].split("=");
            if (pair[0] === "mode" && pair.length === 2 && (pair[1] === "place" || pair[1] === "delete")) {
                return pair[1];
            }
        }
        return "";
    }

    function familyOf (code) {
        for (var i = 0; i < catalogue.families.length; ++i) {
            if (catalogue.families[i].code === code) {
                return catalogue.families[i];
            }
        }
        return null;
    }

    // "Name (CODE)" for a code the catalogue knows, else the code as it is.
    function named (table, code) {
        var entry = Object.prototype.hasOwnProperty.call(table, code) ? table[code] : null;
        return entry ? entry.name + " (" + code + ")" : String(code);
    }

    function accessoryName (code) {
        return named(catalogue.accessories, code);
    }

    function colourName (code) {
        return named(catalogue.colours, code);
    }

    function isObject (value) {
        return value !== null && typeof value === "object" && !Array.isArray(value);
    }

    function showButtons (ids) {
        ["ok", "cancel", "close"].forEach(function (id) {
            $(id).hidden = ids.indexOf(id) < 0;
            $(id).disabled = false;
        });
        $("loading").hidden = true;
    }

    function wireClosing (buttons) {
        $("cancel").addEventListener("click", function () { ui.closePage(buttons); });
        $("close").addEventListener("click", function () { ui.closePage([$("close")]); });
    }

    // Sends a confirming command; the add-on closes the page when it takes it.
    function confirm (command) {
        var buttons = [$("ok"), $("cancel")];
        buttons.forEach(function (button) { button.disabled = true; });
        ui.setState("sending");
        bridge.request(command).then(function () {
            ui.setState("sent");
        }, function (error) {
            buttons.forEach(function (button) { button.disabled = false; });
            ui.setState("ready");
            bridge.showError(error.message);
        });
    }

    // ---- Placing ----

    function chosenAccessory (family) {
        return catalogue.accessories[family.accessories[$("accType").selectedIndex]];
    }

    function placement () {
        var checked = document.querySelector("input[name=placement]:checked");
        return checked ? checked.value : "single";
    }

    // Offers only the placements the chosen accessory allows.
    function applyAccessory (family) {
        var accessory = chosenAccessory(family);
        var single = accessory.kind === "single";
        $("single").disabled = !single;
        $("pieces").disabled = single;
        $("twoPoints").disabled = single;
        if (single) {
            $("single").checked = true;
        } else if (placement() === "single") {
            $("pieces").checked = true;
        }
        $("chessboard").disabled = single || !accessory.chessboard;
        if ($("chessboard").disabled) {
            $("chessboard").checked = false;
        }
        applyPlacement();
    }

    function applyPlacement () {
        var mode = placement();
        $("pieceCount").disabled = mode !== "pieces";
        $("tilesFactor").disabled = mode === "single";
    }

    // A whole number from 1 to MAX_COUNT, or null.
    function count (input) {
        var text = input.value.trim();
        if (!/^[0-9]+$/.test(text)) {
            return null;
        }
        var value = parseInt(text, 10);
        return value >= 1 && value <= MAX_COUNT ? value : null;
    }

    function accSettings (family) {
        var mode = placement();
        var pieces = 1;
        var byTiles = 1;
        if (mode !== "single") {
            byTiles = count($("tilesFactor"));
            if (mode === "pieces") {
                pieces = count($("pieceCount"));
            }
            if (pieces === null || byTiles === null) {
                return null;
            }
        }
        var typeIndex = $("accType").selectedIndex;
        var colourIndex = $("accColor").selectedIndex;
        return {
            command: "dlg-acc-settings",
            accFunction: 1,
            accTypeInd: typeIndex + 1,
            accTypeCode: family.accessories[typeIndex],
            accColor: colourIndex + 1,
            accColorCode: family.colours[colourIndex],
            accUnique: mode === "single" ? 1 : 0,
            accGraphical: mode === "twoPoints" ? 1 : 0,
            accPieces: pieces,
            accByTiles: byTiles,
            accChessboard: mode !== "single" && $("chessboard").checked ? 1 : 0
        };
    }

    function showPlace (answer) {
        if (!isObject(answer)) {
            throw new Error(bridge.pageText("textBadData"));
        }
        var family = familyOf(answer.tileFamily);
        $("objectFamily").textContent = family ? family.name + " (" + family.code + ")" : String(answer.tileFamily);
        $("objectColor").textContent = colourName(answer.tileColor);
        $("objectArea").textContent = typeof answer.surface === "number" ? answer.surface.toFixed(2) : "";
        $("place").hidden = false;

        if (!family || family.accessories.length === 0 || family.colours.length === 0) {
            $("placeForm").hidden = true;
            $("noAccessories").hidden = false;
            showButtons(["close"]);
            ui.setState("ready");
            return;
        }

        ui.fill($("accType"), family.accessories.map(function (code) {
            return { value: code, label: catalogue.accessories[code].name };
        }));
        ui.fill($("accColor"), ui.colourItems(family.colours));
        // The answer's choices count from 1; outside the lists the first entry stays.
        if (Number.isInteger(answer.accTypeInd) && answer.accTypeInd >= 1 && answer.accTypeInd <= family.accessories.length) {
            $("accType").selectedIndex = answer.accTypeInd - 1;
        }
        if (Number.isInteger(answer.accColor) && answer.accColor >= 1 && answer.accColor <= family.colours.length) {
            $("accColor").selectedIndex = answer.accColor - 1;
        }
        ui.paintSwatch($("accColor"), $("accColorSwatch"));
        applyAccessory(family);

        ui.onChange($("accType"), function () { applyAccessory(family); });
        ui.onChange($("accColor"), function () { ui.paintSwatch($("accColor"), $("accColorSwatch")); });
        document.querySelectorAll("input[name=placement]").forEach(function (radio) {
            ui.onChange(radio, applyPlacement);
        });
        $("ok").addEventListener("click", function () {
            var command = accSettings(family);
            $("countWarning").hidden = command !== null;
            if (command !== null) {
                confirm(command);
            }
        });
        showButtons(["ok", "cancel"]);
        ui.setState("ready");
    }

    // ---- Removing ----

    function showDelete (answer) {
        if (!Array.isArray(answer)) {
            throw new Error(bridge.pageText("textBadData"));
        }
        var list = $("deleteList");
        var entries = [];
        answer.forEach(function (entry, position) {
            if (!isObject(entry)) {
                return;
            }
            var index = Number.isInteger(entry.index) ? entry.index : position;
            var item = document.createElement("li");
            var label = document.createElement("label");
            var box = document.createElement("input");
            box.type = "checkbox";
            box.id = "entry-" + position;
            box.checked = entry.checked === true;
            var name = document.createElement("span");
            name.textContent = accessoryName(entry.code);
            label.appendChild(box);
            label.appendChild(document.createTextNode(" "));
            label.appendChild(name);
            item.appendChild(label);
            list.appendChild(item);
            entries.push({ box: box, index: index });
        });
        $("delete").hidden = false;
        if (entries.length === 0) {
            $("deleteIntro").hidden = true;
            $("deleteEmpty").hidden = false;
            showButtons(["close"]);
            ui.setState("ready");
            return;
        }
        $("ok").addEventListener("click", function () {
            confirm({
                command: "dlg-deleteList",
                items: entries.filter(function (entry) { return entry.box.checked; })
                              .map(function (entry) { return entry.index; })
            });
        });
        showButtons(["ok", "cancel"]);
        ui.setState("ready");
    }

    function start () {
        var mode = pageMode();
        wireClosing([$("ok"), $("cancel")]);
        if (mode === "") {
            ui.showFailure(bridge.pageText("textUnknownMode"));
            return;
        }
        $(mode === "place" ? "placeTitle" : "deleteTitle").hidden = false;
        var command = mode === "place" ? "get-accessoryInitData" : "get-accessoryInitDeleteData";
        bridge.request({ command: command }).then(mode === "place" ? showPlace : showDelete)
            .catch(function (error) {
                ui.showFailure(error.message);
            });
    }

    start();
}());
