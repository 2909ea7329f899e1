// The tile page: reads the tile settings of the selection, lets the person change them
// and sends them back with "dlg-tile-settings".
(function () {
    "use strict";

    var catalogue = globalThis.ArdenoCatalogue;
    var bridge = globalThis.ArdenoBridge;
    var ui = globalThis.ArdenoControls;
    var $ = ui.byId;

    // What the answer held that the page only hands back.
    var kept = { layerInd: 0, angle: -1 };

    function chosenFamily () {
        var code = $("family").value;
        for (var i = 0; i < catalogue.families.length; ++i) {
            if (catalogue.families[i].code === code) {
                return catalogue.families[i];
            }
        }
        return catalogue.families[0];
    }

    // Refills the lists that depend on the family, keeping each choice it still offers.
    function applyFamily () {
        var family = chosenFamily();
        [["color", ui.colourItems(family.colours)],
         ["surface", family.surfaces.map(function (code) {
             return { value: code, label: catalogue.surfaces[code] || code };
         })],
         ["bond", family.bonds.map(function (code) {
             return { value: code, label: catalogue.bonds[code] || code };
         })]].forEach(function (entry) {
            var select = $(entry[0]);
            var before = select.value;
            ui.fill(select, entry[1]);
            ui.choose(select, before);
        });
        $("tileWidth").textContent = String(family.tileWidth);
        $("tileHeight").textContent = String(family.tileHeight);
        $("minPitch").textContent = String(family.minPitch);
        $("solar").disabled = !family.solarLine;
        if (!family.solarLine) {
            $("solar").checked = false;
        }
        paintSwatches();
        showPitchWarning();
    }

    function paintSwatches () {
        ui.paintSwatch($("color"), $("colorSwatch"));
        ui.paintSwatch($("ridgeColor"), $("ridgeColorSwatch"));
        ui.paintSwatch($("valleyColor"), $("valleyColorSwatch"));
    }

    // A warning only: the person may still tile a roof flatter than the family allows.
    function showPitchWarning () {
        var family = chosenFamily();
        var angle = kept.angle;
        var tooFlat = typeof angle === "number" && angle > 0 && angle < family.minPitch;
        if (tooFlat) {
            $("pitchAngle").textContent = String(Math.round(angle * 10) / 10);
            $("pitchMin").textContent = String(family.minPitch);
        }
        $("pitchWarning").hidden = !tooFlat;
    }

    function fillFixedLists () {
        ui.fill($("family"), catalogue.families.map(function (family) {
            return { value: family.code, label: family.name };
        }));
        ui.fill($("ridgeType"), catalogue.ridgeTypes.map(function (type) {
            return { value: type.code, label: type.name };
        }));
        ui.fill($("ridgeColor"), ui.colourItems(catalogue.ridgeColours));
        ui.fill($("valleyColor"), ui.colourItems(catalogue.valleyColours));
        ui.fill($("foil"), catalogue.foils.map(function (foil) {
            return { value: foil.code, label: foil.name };
        }));
        ui.fill($("snowGuard"), catalogue.snowGuards.map(function (guard) {
            return { value: guard.code, label: guard.name };
        }));
    }

    // Every member of the answer the page knows is shown; the rest keep the first entry.
    function prefill (answer) {
        if (answer === null || typeof answer !== "object" || Array.isArray(answer)) {
            throw new Error(bridge.pageText("textBadData"));
        }
        ui.choose($("family"), answer.tileFamily);
        applyFamily();
        ui.choose($("color"), answer.tileColorCode);
        ui.choose($("surface"), answer.surface);
        ui.choose($("bond"), answer.bondCode);
        ui.choose($("ridgeType"), answer.ridgeTypeCode);
        ui.choose($("ridgeColor"), answer.ridgeColor);
        ui.choose($("valleyColor"), answer.valleyColor);
        ui.choose($("foil"), answer.foilCode);
        ui.choose($("snowGuard"), answer.snowProtectionCode);
        $("valley").checked = answer.isValley === true;
        $("autoAccessories").checked = answer.autoAccessories === true;
        $("solar").checked = answer.isVistal === true && chosenFamily().solarLine;
        if (Number.isInteger(answer.layerInd)) {
            kept.layerInd = answer.layerInd;
        }
        if (typeof answer.angle === "number") {
            kept.angle = answer.angle;
        }
        paintSwatches();
        showPitchWarning();
    }

    // The members of "dlg-tile-settings", in their order and JSON types.
    function settings () {
        var family = chosenFamily();
        return {
            command: "dlg-tile-settings",
            familyCode: family.code,
            colorCode: $("color").value,
            ridgeTypeCode: $("ridgeType").value,
            ridgeColor: $("ridgeColor").value,
            isValley: $("valley").checked,
            valleyColor: $("valleyColor").value,
            foilCode: $("foil").value,
            bondCode: $("bond").value,
            autoAccessories: $("autoAccessories").checked,
            layerInd: kept.layerInd,
            tileWidth: family.tileWidth,
            tileHeight: family.tileHeight,
            snowProtectionCode: $("snowGuard").value,
            isVistal: family.solarLine && $("solar").checked,
            surface: $("surface").value
        };
    }

    function showForm () {
        $("loading").hidden = true;
        $("settings").hidden = false;
        $("ok").hidden = false;
        $("cancel").hidden = false;
        ui.setState("ready");
    }

    function confirm () {
        var buttons = [$("ok"), $("cancel")];
        buttons.forEach(function (button) { button.disabled = true; });
        ui.setState("sending");
        // On success the add-on closes the page; the buttons stay disabled until then.
        bridge.request(settings()).then(function () {
            ui.setState("sent");
        }, function (error) {
            buttons.forEach(function (button) { button.disabled = false; });
            ui.setState("ready");
            bridge.showError(error.message);
        });
    }

    function start () {
        fillFixedLists();
        applyFamily();
        ui.onChange($("family"), applyFamily);
        ["color", "ridgeColor", "valleyColor"].forEach(function (id) {
            ui.onChange($(id), paintSwatches);
        });
        // The settings form is never submitted: the buttons send the command.
        $("settings").addEventListener("submit", function (event) { event.preventDefault(); });
        $("ok").addEventListener("click", confirm);
        $("cancel").addEventListener("click", function () {
            ui.closePage([$("ok"), $("cancel")]);
        });
        $("close").addEventListener("click", function () {
            ui.closePage([$("close")]);
        });

        bridge.request({ command: "get-tileInitData" }).then(function (answer) {
            prefill(answer);
            showForm();
        }).catch(function (error) {
            ui.showFailure(error.message);
        });
    }

    start();
}());
